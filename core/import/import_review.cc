#include "core/import/import_review.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "core/import/import_sources.h"
#include "core/import/import_text.h"
#include "core/import/review_sentences.h"
#include "core/import/sheet_review.h"
#include "core/import/team_names.h"

namespace kovarra {
namespace {

void removeText(std::vector<std::string>& list, std::string_view text) {
  std::erase_if(list, [&](const std::string& s) { return s == text; });
}

// "A" to "Z" for 0 to 25, then "AA", "AB", … ("AA" is 26, "ZZ" 701).
std::string divisionLetters(int number) {
  std::string letters;
  int n = number;
  while (true) {
    letters.insert(letters.begin(), static_cast<char>('A' + n % 26));
    // The minus one is needed because these letters have no zero digit. For 26 the first round
    // writes "A" and leaves 26 / 26 - 1 = 0, which writes a second "A"; for 25 it leaves -1 and
    // the name stays "Z".
    n = n / 26 - 1;
    if (n < 0) break;
  }
  return letters;
}

// Gives rows that have a team and no division the division they fall back to.
void assignFallbackDivisions(std::vector<ImportReviewRow>& rows,
                             const std::vector<Division>& divisions,
                             const std::optional<Division>& preselected) {
  // A row without a team never waits, so it passes through here without a division.
  auto waiting = [](const ImportReviewRow& r) { return !r.team.empty() && r.division.empty(); };
  // Low confidence rises to medium and no further, because the division is still an assumption;
  // medium and high stay. The row becomes included, but resolveDivisions can clear that again when
  // the team is a duplicate.
  auto settle = [](ImportReviewRow& r, const std::string& name, std::string reason) {
    r.division = name;
    if (r.confidence == "low") r.confidence = "medium";
    r.included = true;
    removeText(r.reasons, kReasonNeedsDivision);
    r.reasons.push_back(std::move(reason));
    removeText(r.warnings, kWarningChooseDivision);
  };

  if (preselected) {
    // The name in the divisions list wins over the one carried by the preselected copy, which may
    // differ. The copy's own name serves only when no division has its id.
    std::string name = preselected->name.value_or("");
    for (const Division& d : divisions) {
      if (d.id == preselected->id) name = d.name.value_or("");
    }
    for (ImportReviewRow& r : rows) {
      if (!waiting(r)) continue;
      settle(r, name,
             "No division label was provided; assigned the selected division, " + name + ".");
    }
    return;
  }

  // The map sorts its keys, so the order of first appearance is kept apart. It makes the letters
  // run from the top of the source downwards.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!waiting(rows[i])) continue;
    const std::string key = rows[i].fallbackGroup.value_or(rows[i].source.sheet);
    auto [it, opened] = groups.try_emplace(key);
    if (opened) order.push_back(key);
    it->second.push_back(i);
  }
  // Taken before any group is settled, so that names given in the loop below do not count as
  // labels found in the source.
  const bool anyDivision = std::any_of(
      rows.begin(), rows.end(), [](const ImportReviewRow& r) { return !r.division.empty(); });
  std::set<std::string> used;
  for (const Division& d : divisions) used.insert(normalizeImportLabel(d.name.value_or("")));
  for (const ImportReviewRow& r : rows) used.insert(normalizeImportLabel(r.division));
  int counter = 0;
  for (const std::string& key : order) {
    const std::vector<std::size_t>& members = groups[key];
    // Where other rows carry a division, a single row without one is left for the operator to
    // decide. Without any labels even a group of one gets a name.
    if (anyDivision && members.size() < 2) continue;
    std::string name;
    // The counter lives outside the loop over groups, so letters are not tried twice. With
    // "Division A" taken, the first group gets B and the next starts its search at C.
    for (;; ++counter) {
      name = "Division " + divisionLetters(counter);
      if (!used.contains(normalizeImportLabel(name))) break;
    }
    used.insert(normalizeImportLabel(name));
    ++counter;
    for (std::size_t i : members) {
      settle(rows[i], name,
             "No division label was available; grouped this row by its position and assigned " +
                 name + ".");
    }
  }
}

// Where a team was met first: a team of the tournament, or a row of the
// source (its texts are the row's, which outlives the lookup).
struct TeamSeen {
  const std::string* team = nullptr;
  const std::string* division = nullptr;
  const ImportReviewRow* row = nullptr;  // none: a team of the tournament
};

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "row 4", with its sheet when that differs from `sheet` ("row 4 of Page 2").
std::string rowPlace(const ImportReviewRow& seen, const std::string& sheet) {
  std::string place = "row " + std::to_string(seen.source.row);
  if (seen.source.sheet != sheet) place += " of " + seen.source.sheet;
  return place;
}

std::string existingWarning(const TeamSeen& seen) {
  return std::string(kWarningExistingTeam) + " as " + *seen.team + " in " + *seen.division +
         kWarningExistingTeamEnd;
}

std::string sourceWarning(const TeamSeen& seen, const ImportReviewRow& row) {
  return std::string(kWarningSourceDuplicate) + "; it repeats " +
         rowPlace(*seen.row, row.source.sheet) + ".";
}

std::string likelyWarning(const TeamSeen& seen, const ImportReviewRow& row) {
  const std::string what =
      seen.row ? rowPlace(*seen.row, row.source.sheet) + " (" + *seen.team + ")"
               : *seen.team + " in " + *seen.division + ", already in the tournament";
  return std::string(kWarningLikelyDuplicate) + what +
         ": the names differ only by accents or case.";
}

// Gives each row's division its existing or canonical name and flags teams
// that already exist or repeat; returns the new divisions' names. Teams are
// compared within their resolved division by their set of players, so a
// pair listed once per player ("Ann Lee / Bo Ng", "Bo Ng / Ann Lee") is one
// team; names that differ only by accents are likely the same team.
std::vector<std::string> resolveDivisions(std::vector<ImportReviewRow>& rows,
                                          const std::vector<Division>& divisions,
                                          const std::vector<Team>& teams) {
  std::map<std::string, std::string> existing;
  for (const Division& d : divisions)
    existing[normalizeImportLabel(d.name.value_or(""))] = d.name.value_or("");
  // Teams by division and players; `folded` holds only the keys that
  // folding accents changes (most names have none).
  std::unordered_map<std::string, TeamSeen> exact;
  std::unordered_map<std::string, TeamSeen> folded;
  std::deque<std::string> texts;  // the tournament's names the lookups point at
  auto remember = [&](const std::string& exactKey, const std::string& foldedKey, TeamSeen seen) {
    exact.try_emplace(exactKey, seen);
    if (foldedKey != exactKey) folded.try_emplace(foldedKey, seen);
  };
  for (const Team& t : teams) {
    std::string divisionName;
    for (const Division& d : divisions) {
      if (d.id && d.id == t.divisionId) {
        divisionName = d.name.value_or("");
        break;
      }
    }
    const std::string division = normalizeImportLabel(divisionName);
    const std::string& name = texts.emplace_back(t.name.value_or(""));
    const std::string& divisionText = texts.emplace_back(divisionName);
    const std::string key = division + "|" + teamMembersKey(name);
    remember(key, isAscii(name) ? key : division + "|" + teamMembersKey(name, true),
             TeamSeen{&name, &divisionText, nullptr});
  }

  std::vector<std::string> newDivisions;
  std::set<std::string> newKeys;
  std::unordered_map<std::string, std::string> resolvedKeys;  // division name to its key
  std::map<std::string, std::string> canonical;
  for (ImportReviewRow& r : rows) {
    if (r.division.empty()) continue;
    const std::string key = normalizeImportLabel(r.division);
    if (auto it = existing.find(key); it != existing.end()) {
      r.division = it->second;
      r.reasons.emplace_back(kReasonMatchedDivision);
    } else {
      auto [it2, fresh] = canonical.try_emplace(key, "");
      if (fresh) {
        it2->second = canonicalDivisionName(r.division);
        // Two spellings with one canonical name are one new division.
        if (newKeys.insert(normalizeImportLabel(it2->second)).second)
          newDivisions.push_back(it2->second);
      }
      if (it2->second != r.division) r.reasons.emplace_back(kReasonNormalizedDivision);
      r.division = it2->second;
    }
    if (r.team.empty()) continue;
    // The division as resolved, not as written.
    auto [resolved, fresh] = resolvedKeys.try_emplace(r.division);
    if (fresh) resolved->second = normalizeImportLabel(r.division);
    const std::string& division = resolved->second;
    const std::string rowKey = division + "|" + teamMembersKey(r.team);
    const std::string foldedKey =
        isAscii(r.team) ? rowKey : division + "|" + teamMembersKey(r.team, true);
    auto seen = exact.find(rowKey);
    if (seen != exact.end()) {
      r.duplicate = seen->second.row ? "source" : "existing";
      r.included = false;
      std::string warning =
          seen->second.row ? sourceWarning(seen->second, r) : existingWarning(seen->second);
      r.notes.push_back(warning);
      r.warnings.push_back(std::move(warning));
      continue;
    }
    // Likely the same team: the names agree once accents are folded, on
    // either side.
    const TeamSeen* likely = nullptr;
    if (auto it = folded.find(foldedKey); it != folded.end()) {
      likely = &it->second;
    } else if (foldedKey != rowKey) {
      if (auto plain = exact.find(foldedKey); plain != exact.end()) likely = &plain->second;
    }
    if (likely) {
      std::string warning = likelyWarning(*likely, r);
      r.notes.push_back(warning);
      r.warnings.push_back(std::move(warning));
    }
    // A first occurrence that was not included does not make later rows
    // duplicates.
    if (r.included) remember(rowKey, foldedKey, TeamSeen{&r.team, &r.division, &r});
  }
  return newDivisions;
}

// "Sheet “Waitlist”: The sheet is hidden in the workbook." and "Column 6
// “Email” of Registrations: Contact, … is not imported." for every sheet set
// aside and every column of a header row that was not read.
std::vector<std::string> notImportedSentences(const ImportReview& review) {
  std::vector<std::string> out;
  for (const IgnoredSheet& s : review.ignoredSheets)
    out.push_back("Sheet \u201C" + s.sheet + "\u201D: " + s.reason);
  const bool severalSheets = review.mappings.size() > 1;
  for (const SheetMapping& m : review.mappings) {
    for (const IgnoredColumn& c : m.ignoredColumns) {
      out.push_back("Column " + std::to_string(c.column) + " \u201C" + c.header + "\u201D" +
                    (severalSheets ? " of " + m.sheet : "") + ": " + c.reason);
    }
  }
  return out;
}

}  // namespace

ImportReview errorReview(std::string sourceName, std::string sentence) {
  ImportReview review;
  review.sourceName = std::move(sourceName);
  review.errors.push_back(std::move(sentence));
  return review;
}

ImportReview reviewImportWorkbook(const ImportWorkbook& workbook,
                                  const std::vector<Division>& divisions,
                                  const std::vector<Team>& teams,
                                  const std::optional<Division>& preselected) {
  ImportReview review;
  review.sourceName = workbook.sourceName;
  for (const ImportSheet& sheet : workbook.sheets) {
    SheetReview s = reviewSheet(sheet, divisions, workbook.sheets.size(), review.ignoredRows);
    for (ImportReviewRow& r : s.rows) review.rows.push_back(std::move(r));
    review.mappings.push_back(std::move(s.mapping));
    if (s.ignoredSheet) review.ignoredSheets.push_back(std::move(*s.ignoredSheet));
  }
  const bool severalSheets = workbook.sheets.size() > 1;
  for (IgnoredImportRow& r : review.ignoredRows) {
    r.place =
        (severalSheets ? r.source.sheet + " \u00B7 " : "") + "row " + std::to_string(r.source.row);
  }
  review.notImported = notImportedSentences(review);
  assignFallbackDivisions(review.rows, divisions, preselected);
  review.newDivisions = resolveDivisions(review.rows, divisions, teams);
  if (!review.ignoredRows.empty()) {
    review.warnings.push_back(std::to_string(review.ignoredRows.size()) +
                              " row(s) were ignored because they look like headers, notes, "
                              "totals, or unrelated data.");
  }
  const bool anyReady = std::any_of(review.rows.begin(), review.rows.end(), [](const auto& r) {
    return r.included && !r.division.empty() && !r.team.empty();
  });
  if (!anyReady) review.warnings.emplace_back(kWarningNothingReady);
  review.errors = checkImportLimits(workbook);
  return review;
}

std::string canonicalDivisionName(std::string_view label) {
  const std::string n = stripDashNote(label);
  const std::string k = normalizeImportLabel(n);
  if (k == "beginner") return "Beginner";
  if (k == "beginner intermediate") return "Beginner/Intermediate";
  std::string s;
  int numbers = 0;
  bool bracket = false;  // an age bracket such as "50+"
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (!digit(n[i]) || (i > 0 && digit(n[i - 1]))) continue;
    std::size_t j = i;
    while (j < n.size() && digit(n[j])) ++j;
    std::string number = n.substr(i, j - i);
    if (j + 1 < n.size() && (n[j] == '.' || n[j] == ',') && digit(n[j + 1])) {
      std::size_t f = j + 1;
      while (f < n.size() && digit(n[f])) ++f;
      number += '.' + n.substr(j + 1, f - j - 1);
      j = f;
    }
    if (j < n.size() && n[j] == '+') bracket = true;
    if (++numbers == 1) s = number;
    i = j;
  }
  // The short form keeps one number: a label with a second number (a range,
  // a level and an age) or an age bracket keeps its own words.
  if (numbers > 1 || bracket) return n;
  if (!s.empty()) {
    if (k.ends_with(" men")) return "Men's " + s;
    if (k.ends_with(" women")) return "Women's " + s;
    if (k.ends_with(" mixed")) return "Mixed " + s + (s.find('.') == std::string::npos ? ".0" : "");
  }
  return n;
}

}  // namespace kovarra
