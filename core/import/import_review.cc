/*
 * Builds a review in passes over one shared list of rows: each sheet is read into rows, rows with
 * a team but no division are given one, division names are settled and duplicates flagged, and the
 * warnings and limit errors come last. The fallback pass has to run before the naming pass, which
 * skips rows without a division and reports the names that are new. Names are compared in
 * normalized form, so spellings that normalize alike count as the same division.
 */
#include "core/import/import_review.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/import/import_sources.h"
#include "core/import/import_text.h"
#include "core/import/review_sentences.h"
#include "core/import/sheet_review.h"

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

// Gives each row's division its existing or canonical name and flags teams
// that already exist or repeat; returns the new divisions' names.
std::vector<std::string> resolveDivisions(std::vector<ImportReviewRow>& rows,
                                          const std::vector<Division>& divisions,
                                          const std::vector<Team>& teams) {
  std::map<std::string, std::string> existing;
  for (const Division& d : divisions)
    existing[normalizeImportLabel(d.name.value_or(""))] = d.name.value_or("");
  std::set<std::string> teamKeys;
  for (const Team& t : teams) {
    std::string divisionName;
    for (const Division& d : divisions) {
      // A division without an id matches no team.
      if (d.id && d.id == t.divisionId) {
        divisionName = d.name.value_or("");
        break;
      }
    }
    teamKeys.insert(normalizeImportLabel(divisionName) + "|" + teamKey(t.name.value_or("")));
  }

  std::vector<std::string> newDivisions;
  std::map<std::string, std::string> canonical;
  std::set<std::string> seen;
  for (ImportReviewRow& r : rows) {
    if (r.division.empty()) continue;
    // The key comes from the label as written, before the name is replaced below, and also forms
    // the first half of the team key. The keys of existing teams are built in the same way, which
    // is what makes them comparable.
    const std::string key = normalizeImportLabel(r.division);
    if (auto it = existing.find(key); it != existing.end()) {
      r.division = it->second;
      r.reasons.emplace_back(kReasonMatchedDivision);
    } else {
      // The first spelling met decides the name for every later row with the same key, and only
      // that first one adds to the new divisions.
      auto [it2, fresh] = canonical.try_emplace(key, "");
      if (fresh) {
        it2->second = canonicalDivisionName(r.division);
        newDivisions.push_back(it2->second);
      }
      if (it2->second != r.division) r.reasons.emplace_back(kReasonNormalizedDivision);
      r.division = it2->second;
    }
    if (r.team.empty()) continue;
    const std::string rowKey = key + "|" + teamKey(r.team);
    if (teamKeys.contains(rowKey)) {
      r.duplicate = "existing";
      r.included = false;
      r.warnings.emplace_back(kWarningExistingTeam);
    } else if (seen.contains(rowKey)) {
      r.duplicate = "source";
      r.included = false;
      r.warnings.emplace_back(kWarningSourceDuplicate);
    } else if (r.included) {
      // Only an included row can make a later one a source duplicate. A row that was set aside
      // leaves the way open for a later copy, and two copies of an existing team are both marked
      // "existing".
      seen.insert(rowKey);
    }
  }
  return newDivisions;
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
  assignFallbackDivisions(review.rows, divisions, preselected);
  review.newDivisions = resolveDivisions(review.rows, divisions, teams);
  if (!review.ignoredRows.empty()) {
    review.warnings.push_back(std::to_string(review.ignoredRows.size()) +
                              " row(s) were ignored because they look like headers, notes, "
                              "totals, or unrelated data.");
  }
  // Has to come after the passes, since duplicates lose their inclusion there: a source holding
  // only known teams ends up with nothing ready.
  const bool anyReady = std::any_of(review.rows.begin(), review.rows.end(), [](const auto& r) {
    return r.included && !r.division.empty() && !r.team.empty();
  });
  if (!anyReady) review.warnings.emplace_back(kWarningNothingReady);
  // A broken limit does not cut the review short; the rows are returned together with the errors.
  review.errors = checkImportLimits(workbook);
  return review;
}

// The text without its dash note supplies the number and the unchanged result, while its
// normalized form decides the kind of division.
std::string canonicalDivisionName(std::string_view label) {
  const std::string n = stripDashNote(label);
  const std::string k = normalizeImportLabel(n);
  if (k == "beginner") return "Beginner";
  if (k == "beginner intermediate") return "Beginner/Intermediate";
  std::string s;
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (n[i] < '0' || n[i] > '9') continue;
    std::size_t j = i;
    while (j < n.size() && n[j] >= '0' && n[j] <= '9') ++j;
    s = n.substr(i, j - i);
    // A point or comma counts only when a digit follows, so "4." gives "4". In "Mixed 3,5" the
    // digit run is "3", the comma is followed by "5", and the level becomes "3.5".
    if (j + 1 < n.size() && (n[j] == '.' || n[j] == ',') && n[j + 1] >= '0' && n[j + 1] <= '9') {
      std::size_t f = j + 1;
      while (f < n.size() && n[f] >= '0' && n[f] <= '9') ++f;
      s += '.' + n.substr(j + 1, f - j - 1);
    }
    break;
  }
  if (!s.empty()) {
    // The leading space keeps "women" from matching "men". The kind must be the last word of the
    // normalized label, so "3.5 Men Open" falls through and stays as written.
    if (k.ends_with(" men")) return "Men's " + s;
    if (k.ends_with(" women")) return "Women's " + s;
    // Only mixed levels gain a ".0": "MXD 3" becomes "Mixed 3.0", while "W 4" becomes "Women's 4".
    if (k.ends_with(" mixed")) return "Mixed " + s + (s.find('.') == std::string::npos ? ".0" : "");
  }
  return n;
}

}  // namespace kovarra
