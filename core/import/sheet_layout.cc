/*
 * Decides how a sheet will be read before its rows are turned into teams. The two finders scan the
 * top rows and keep the best candidate; chooseSheetLayout then weighs those results against the
 * hidden flag, the sheet's name and the known divisions. Its tests run in a fixed order and the
 * first that fits returns, so moving one changes the layout of sheets that fit several. No state
 * is shared: findings travel in the returned choice, where a header is set only for the layout
 * that uses it, and reviewSheet picks its walk from that.
 */
#include "core/import/sheet_layout.h"

#include <algorithm>

#include "core/import/import_text.h"
#include "core/import/import_words.h"
#include "core/import/label_tests.h"
#include "core/import/review_sentences.h"

namespace kovarra {
namespace {

bool filled(const std::string& cell) { return !cleanImportText(cell).empty(); }

int filledCount(const std::vector<std::string>& row) {
  return static_cast<int>(std::count_if(row.begin(), row.end(), filled));
}

// Checks both bounds, because rows differ in length and findDivisionHeaderRow asks for rows past
// the end of the sheet.
bool hasFilledAt(const ImportSheet& sheet, std::size_t rowIndex, std::size_t column) {
  return rowIndex < sheet.rows.size() && column < sheet.rows[rowIndex].size() &&
         filled(sheet.rows[rowIndex][column]);
}

// A header row that names teams: a division or team column, or columns of
// two participants (not one name, as a contact list has).
bool isTeamHeader(const ImportSheet& sheet, const std::optional<HeaderRowMatch>& header) {
  if (!header) return false;
  std::vector<int> participants;
  for (const auto& [column, role] : header->roles) {
    if (role == ColumnRole::Division || role == ColumnRole::Team) return true;
    if (role == ColumnRole::Participant) participants.push_back(column);
  }
  // Counts people, not columns: the first-name and last-name columns of one person form one group
  // and do not make a team header.
  return groupParticipantColumns(sheet.rows[header->index], participants).size() >= 2;
}

}  // namespace

// Scores each row by the roles its cells name and keeps the highest; on a tie the upper row stays.
std::optional<HeaderRowMatch> findHeaderRow(const ImportSheet& sheet) {
  std::optional<HeaderRowMatch> best;
  const std::size_t end = std::min<std::size_t>(sheet.rows.size(), 20);
  for (std::size_t r = 0; r < end; ++r) {
    HeaderRowMatch match;
    match.index = static_cast<int>(r);
    bool division = false, team = false;
    int participants = 0, ignored = 0;
    const std::vector<std::string>& row = sheet.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      std::optional<ColumnRole> role = columnRole(row[c]);
      if (!role) continue;
      // Cells without a role are left out of the map, so its size is the number of recognised
      // columns. chooseSheetLayout relies on that.
      match.roles[static_cast<int>(c)] = *role;
      division |= *role == ColumnRole::Division;
      team |= *role == ColumnRole::Team;
      participants += *role == ColumnRole::Participant;
      ignored += *role == ColumnRole::Ignored;
    }
    // A row naming only divisions or ignored columns cannot be the header, however well it would
    // score.
    if (!team && participants == 0) continue;
    // Division and team count once each, participants once per column. "Division,Team,Player
    // 1,Player 2" scores 5 + 5 + 2 * 2 = 14.
    match.score = (division ? 5 : 0) + (team ? 5 : 0) + 2 * participants + ignored;
    if (!best || match.score > best->score) best = std::move(match);
  }
  return best;
}

std::optional<DivisionHeaderMatch> findDivisionHeaderRow(const ImportSheet& sheet) {
  std::optional<DivisionHeaderMatch> best;
  // Also guards the subtraction below, which would wrap round on an empty sheet.
  if (sheet.rows.empty()) return best;
  const std::size_t last = std::min<std::size_t>(15, sheet.rows.size() - 1);
  for (std::size_t r = 0; r <= last; ++r) {
    const std::vector<std::string>& row = sheet.rows[r];
    DivisionHeaderMatch match;
    match.index = static_cast<int>(r);
    for (std::size_t c = 0; c < row.size(); ++c) {
      // A cell that is itself a column heading is not taken for a division name, even if it has
      // level words.
      if (!filled(row[c]) || columnRole(row[c]) || !hasLevelWords(row[c])) continue;
      bool below = false;
      // A division name counts only with something filled under it, in the same column, within
      // three rows.
      for (std::size_t k = 1; k <= 3 && !below; ++k) below = hasFilledAt(sheet, r + k, c);
      if (below) match.columns.push_back(static_cast<int>(c));
    }
    const int candidates = static_cast<int>(match.columns.size());
    // One filled cell besides the division names is tolerated: two names and one other cell pass,
    // two names and two others do not.
    if (candidates < 2 || filledCount(row) > candidates + 1) continue;
    if (!best || candidates > static_cast<int>(best->columns.size())) best = std::move(match);
  }
  return best;
}

bool sheetNameIsSetAside(const std::string& name) {
  static constexpr std::string_view kWords[] = {
      "instruction", "instructions", "readme",  "cover", "payment", "invoice", "score",
      "result",      "schedule",     "contact", "email", "phone",   "note",    "info"};
  const std::string lower = asciiLower(name);
  std::size_t i = 0;
  // Cuts the name into runs of letters, so digits and punctuation separate words. A name ending in
  // such characters yields one last empty word, which is skipped.
  while (i < lower.size()) {
    while (i < lower.size() && !import_words::isAsciiLetter(lower[i])) ++i;
    const std::size_t start = i;
    while (i < lower.size() && import_words::isAsciiLetter(lower[i])) ++i;
    std::string_view word = std::string_view(lower).substr(start, i - start);
    if (word.empty()) continue;
    for (std::string_view w : kWords) {
      // "scores" passes as a plural: one letter longer than "score", starting with it and ending
      // in "s".
      if (word == w || (word.size() == w.size() + 1 && word.starts_with(w) && word.back() == 's'))
        return true;
    }
  }
  return false;
}

SheetLayoutChoice chooseSheetLayout(const ImportSheet& sheet,
                                    const std::vector<Division>& divisions,
                                    std::size_t sheetCount) {
  SheetLayoutChoice choice;
  if (sheet.hidden) {
    choice.layout = kLayoutIgnored;
    choice.reason = kSheetHidden;
    return choice;
  }
  // Found before the name test because that test needs it; a sheet without rows simply gives no
  // header.
  std::optional<HeaderRowMatch> header = findHeaderRow(sheet);
  // A sheet with a real header row ("Player Info" with names and events) is
  // read whatever its name says.
  if (sheetCount > 1 && sheetNameIsSetAside(sheet.name) && !isTeamHeader(sheet, header)) {
    choice.layout = kLayoutIgnored;
    choice.reason = kSheetNameSetAside;
    return choice;
  }
  // Comes after the name test, so in a workbook of several sheets an empty one called "Notes" is
  // reported as set aside by name.
  if (sheet.rows.empty()) {
    choice.layout = kLayoutEmpty;
    choice.reason = kSheetEmpty;
    return choice;
  }
  std::optional<DivisionHeaderMatch> divisionHeader = findDivisionHeaderRow(sheet);
  const bool nameIsDivision = sheetNameIsDivision(sheet.name, divisions);

  // A lone division label above the header suggests that the header belongs to one section and not
  // to the whole sheet.
  bool labelAbove = false;
  if (header) {
    for (int r = 0; r < header->index && !labelAbove; ++r) {
      const std::vector<std::string>& row = sheet.rows[r];
      if (filledCount(row) != 1) continue;
      // The count of exactly one guarantees that find_if stops at a real cell, so it can be
      // dereferenced.
      auto cell = std::find_if(row.begin(), row.end(), filled);
      labelAbove = isDivisionLabel(*cell);
    }
  }
  if (header) {
    bool division = false, team = false, participant = false;
    for (const auto& [column, role] : header->roles) {
      division |= role == ColumnRole::Division;
      team |= role == ColumnRole::Team;
      participant |= role == ColumnRole::Participant;
    }
    // Participant headings alone are weak evidence. A single "Name" column, a row of division
    // names or a label above the header each leave the sheet to a later layout.
    const bool participantsOnly =
        participant && header->roles.size() > 1 && !divisionHeader && !labelAbove;
    if (division || team || participantsOnly || nameIsDivision) {
      choice.layout = kLayoutHeaderRow;
      choice.header = std::move(header);
      return choice;
    }
  }
  // Tested before the sheet's name: division names over columns say more about each team than one
  // name for the whole sheet.
  if (divisionHeader) {
    choice.layout = kLayoutDivisionColumns;
    choice.divisionHeader = std::move(divisionHeader);
    return choice;
  }
  if (nameIsDivision) {
    choice.layout = kLayoutSheetDivision;
    choice.startingDivision = sheet.name;
  } else {
    choice.layout = kLayoutSections;
  }
  return choice;
}

}  // namespace kovarra
