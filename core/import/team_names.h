// Team-name assembly: how the cells that carry the players become one team
// name with " / " between participants, and how a label becomes a division.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/import_workbook.h"
#include "core/model/records.h"

namespace kovarra {

// The cleaned text without parenthesised notes ("John Smith (captain)" gives
// "John Smith"); when nothing else is left, the notes themselves ("(TBD)"
// gives "TBD").
std::string stripParentheses(std::string_view text);

// A team name with " / " between participants: "/", "+", "&", the word
// "and" and a line break inside the cell separate partners. A comma separates
// partners only when the text has no other separator, so "Lee, Ann & Ng, Bo"
// stays two people.
std::string joinParticipants(std::string_view text);

// The key of a team by its players, whatever their order: each participant's
// teamKey, sorted ("Ann Lee / Bo Ng" and "Bo Ng & Ann Lee" share a key).
// With `foldAccents`, names that differ only by accents share it too.
std::string teamMembersKey(std::string_view team, bool foldAccents = false);

struct RowTeam {
  std::string team;
  std::vector<int> columns;  // 1-based source columns
  bool joined = false;
};

// The team of a row from column groups (each group one participant, its
// columns joined with spaces).
RowTeam teamFromGroups(const std::vector<std::string>& row,
                       const std::vector<std::vector<int>>& groups);

// The team of a row from the given columns (every column when empty), each
// filled cell that is not noise a participant.
RowTeam teamFromColumns(const std::vector<std::string>& row, const std::vector<int>& columns = {});

struct LabelDivision {
  std::string division;
  std::string reason;
};

// The division a label names (its text before a dash note), else the sheet's
// name when that is a division, else none.
std::optional<LabelDivision> divisionFromLabel(std::string_view label, const std::string& sheetName,
                                               const std::vector<Division>& divisions);

}  // namespace kovarra
