/*
 * Builds one team name with " / " between participants from the cells of a row, and derives from
 * such a name a key that ignores the order of the players. Both row builders end in
 * joinParticipants, which takes out parenthesised notes, then marks the separators, then tidies
 * the slashes. The notes go first so that a slash or an "and" inside a closed note splits nothing
 * as long as other text remains. teamMembersKey takes the same path unless its text already has
 * the joined form.
 */
#include "core/import/team_names.h"

#include <algorithm>

#include "core/import/import_text.h"
#include "core/import/import_words.h"
#include "core/import/label_tests.h"
#include "core/import/review_sentences.h"

namespace kovarra {
using namespace import_words;

namespace {

// The text with every separator and the white space around it made " / ".
// `commas` says whether commas separate too.
std::string markSeparators(std::string_view text, bool commas) {
  std::string out;
  // Drops the white space already written before the separator. Two separators in a row leave an
  // empty part, which tidySlashes removes: "Ann &/ Bo" becomes "Ann / / Bo" here and "Ann / Bo"
  // there.
  auto separator = [&] {
    while (!out.empty() && isAsciiSpace(out.back())) out.pop_back();
    out += " / ";
  };
  // The word test reads this copy at indexes of `text`, so both must keep the same length. Output
  // is copied from `text`, which preserves the case of the names.
  const std::string lower = asciiLower(text);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool sep = c == '/' || c == '+' || c == '&' || c == '\n' || (commas && c == ',');
    const bool andWord = wordAt(lower, i, "and");
    if (sep || andWord) {
      separator();
      i = skipSpaces(text, i + (andWord ? 3 : 1));
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Commas do not count here: the answer decides whether joinParticipants lets them separate.
bool hasJoiningSeparator(std::string_view text) {
  return text.find_first_of("/+&\n") != std::string_view::npos ||
         containsWord(asciiLower(text), "and");
}

// Runs of slashes separated only by white space become one " / "; slashes at
// either end go; white space collapses.
std::string tidySlashes(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The text after the last slash is a part too; without this push a name with no slash would come
  // out empty.
  parts.push_back(current);
  std::string out;
  for (const std::string& part : parts) {
    const std::string clean = cleanImportText(part);
    if (clean.empty()) continue;
    if (!out.empty()) out += " / ";
    out += clean;
  }
  return out;
}

// Cleaned text that keeps line breaks as "\n".
std::string keepBreaks(std::string_view text) { return cleanCellKeepingBreaks(text); }

}  // namespace

std::string stripParentheses(std::string_view input) {
  std::string text = keepBreaks(input);
  if (text.empty()) return text;
  std::string stripped;
  std::vector<std::string> notes;
  // Position of the "(" still waiting for its ")", npos outside a note. Text after it is held back
  // until it is known whether the note closes.
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      // A second "(" shows that the first opened no closed note, so its text goes back: in "A (b
      // (c) d" only "c" becomes a note.
      if (open != std::string::npos) stripped += text.substr(open, i - open);
      open = i;
    } else if (c == ')' && open != std::string::npos) {
      notes.push_back(text.substr(open + 1, i - open - 1));
      // The space keeps the words on either side apart: "Ann(c)Lee" must not become "AnnLee".
      stripped += ' ';
      open = std::string::npos;
    } else if (open == std::string::npos) {
      stripped += c;
    }
  }
  // A parenthesis that never closes is kept with what follows it, so "Ann (capt" loses nothing.
  if (open != std::string::npos) stripped += text.substr(open);
  std::string result = keepBreaks(stripped);
  if (!cleanImportText(result).empty()) return result;
  std::string joined;
  for (const std::string& note : notes) joined += note + ' ';
  return keepBreaks(joined);
}

std::string joinParticipants(std::string_view text) {
  const std::string stripped = stripParentheses(text);
  // The choice is made on the text without its notes: in "Ann, Bo (A&B)" the "&" is gone by now,
  // so the comma still separates.
  const std::string marked = markSeparators(stripped, !hasJoiningSeparator(stripped));
  return tidySlashes(marked);
}

std::string teamMembersKey(std::string_view team, bool foldAccents) {
  // Most names are ASCII: nothing to fold, and the key is the same.
  const bool ascii = std::all_of(team.begin(), team.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::string folded = foldAccents && !ascii ? foldLatinAccents(team) : std::string(team);
  // A review's team is already joined ("Ann Lee / Bo Ng"); anything else (a
  // team of the tournament, a name the operator typed) is joined first.
  bool joinedAlready = folded.find_first_of("&+,\n()") == std::string::npos &&
                       !containsWord(asciiLower(folded), "and");
  // Each slash must have exactly one space on both sides. "Ann / Bo" passes; "Ann/Bo" and "Ann  /
  // Bo" fail, which ends the loop and sends the name through joinParticipants.
  for (std::size_t at = folded.find('/'); joinedAlready && at != std::string::npos;
       at = folded.find('/', at + 1)) {
    joinedAlready = at > 0 && folded[at - 1] == ' ' && at + 1 < folded.size() &&
                    folded[at + 1] == ' ' && (at < 2 || folded[at - 2] != ' ') &&
                    (at + 2 >= folded.size() || folded[at + 2] != ' ');
  }
  const std::string joined = joinedAlready ? cleanImportText(folded) : joinParticipants(folded);
  std::vector<std::string> members;
  std::size_t start = 0;
  // The last participant ends at the length of the text, so the next start lies beyond it and the
  // loop stops.
  while (start <= joined.size()) {
    std::size_t end = joined.find(" / ", start);
    if (end == std::string::npos) end = joined.size();
    std::string key = teamKey(std::string_view(joined).substr(start, end - start));
    if (!key.empty()) members.push_back(std::move(key));
    start = end + 3;
  }
  // Sorting is what makes the order of players irrelevant. Repeated members stay, so a name listed
  // twice keys differently from the same name once.
  std::sort(members.begin(), members.end());
  std::string out;
  for (const std::string& m : members) out += (out.empty() ? "" : "|") + m;
  // A name of punctuation alone keys as its own text.
  return out.empty() ? teamKey(team) : out;
}

RowTeam teamFromGroups(const std::vector<std::string>& row,
                       const std::vector<std::vector<int>>& groups) {
  RowTeam result;
  std::vector<std::string> parts;
  for (const std::vector<int>& group : groups) {
    std::string joined;
    for (int column : group) {
      if (column < 0 || column >= static_cast<int>(row.size())) continue;
      const std::string& cell = row[column];
      if (cleanImportText(cell).empty()) continue;
      // Recorded before the noise test: a noise cell counts as a source column here although it
      // adds nothing to the name. teamFromColumns tests first and lists only the cells it uses.
      result.columns.push_back(column + 1);
      if (isNoiseText(cell)) continue;
      if (!joined.empty()) joined += ' ';
      joined += cell;
    }
    // Each group is joined by itself, so whether its commas separate does not depend on separators
    // in other groups.
    std::string part = joinParticipants(joined);
    if (!part.empty()) parts.push_back(std::move(part));
  }
  std::sort(result.columns.begin(), result.columns.end());
  std::string all;
  for (const std::string& p : parts) all += (all.empty() ? "" : " / ") + p;
  result.team = joinParticipants(all);
  // Counts groups that gave a name, not participants: a single group holding "Ann / Bo" leaves
  // this false.
  result.joined = parts.size() > 1;
  return result;
}

RowTeam teamFromColumns(const std::vector<std::string>& row, const std::vector<int>& columns) {
  RowTeam result;
  std::vector<int> chosen = columns;
  if (chosen.empty()) {
    for (int c = 0; c < static_cast<int>(row.size()); ++c) chosen.push_back(c);
  }
  std::string all;
  int used = 0;
  for (int column : chosen) {
    if (column < 0 || column >= static_cast<int>(row.size())) continue;
    const std::string& cell = row[column];
    if (cleanImportText(cell).empty() || isNoiseText(cell)) continue;
    result.columns.push_back(column + 1);
    all += (all.empty() ? "" : " / ") + cell;
    ++used;
  }
  // With two or more cells the added " / " stops commas from separating: "Lee, Ann" and "Ng, Bo"
  // stay two participants, while a lone cell "Ann, Bo" is split in two.
  result.team = joinParticipants(all);
  result.joined = used > 1;
  return result;
}

std::optional<LabelDivision> divisionFromLabel(std::string_view label, const std::string& sheetName,
                                               const std::vector<Division>& divisions) {
  std::string stripped = stripDashNote(label);
  // A label that strips to nothing is no answer, so the sheet's name gets its turn; the reason
  // records which of the two was used.
  if (!stripped.empty()) return LabelDivision{std::move(stripped), kReasonLabelDivision};
  if (sheetNameIsDivision(sheetName, divisions))
    return LabelDivision{sheetName, kReasonSheetDivision};
  return std::nullopt;
}

}  // namespace kovarra
