// The division-columns walk: a row of division names heads columns of teams,
// so one source row gives one team per division column that holds one.
#include <optional>

#include "core/import/import_text.h"
#include "core/import/label_tests.h"
#include "core/import/review_sentences.h"
#include "core/import/sheet_review.h"
#include "core/import/team_names.h"

namespace kovarra {
namespace {

bool hasRoleCell(const std::vector<std::string>& row) {
  for (const std::string& cell : row) {
    std::optional<ColumnRole> role = columnRole(cell);
    // An Ignored cell such as "Phone" counts too; only a division header does not.
    if (role && *role != ColumnRole::Division) return true;
  }
  return false;
}

}  // namespace

// header.index must be a row of the sheet, and header.columns must be ascending zero-based columns
// of that row, since each span ends just before the next start.
void walkDivisionColumns(const ImportSheet& sheet, const DivisionHeaderMatch& header,
                         std::vector<IgnoredImportRow>& ignored, SheetReview& out) {
  const std::size_t d = static_cast<std::size_t>(header.index);
  // With no row beneath the names, below falls back to d so the lookup stays in range; the below
  // != d test further down then keeps the names row from being recorded as a repeated header.
  const std::size_t below = d + 1 < sheet.rows.size() ? d + 1 : d;
  const bool subHeader = hasRoleCell(sheet.rows[below]);
  const std::size_t roleRowIndex = subHeader ? below : d;
  const std::vector<std::string>& roleRow = sheet.rows[roleRowIndex];
  const std::vector<std::string>& names = sheet.rows[d];

  out.mapping.headerRow = sheet.rowNumber(d);
  // The mapping counts columns from 1, header.columns from 0.
  for (int c : header.columns) out.mapping.participantColumns.push_back(c + 1);

  for (std::size_t r = 0; r < d; ++r) {
    std::vector<int> filled = filledColumns(sheet.rows[r]);
    if (!filled.empty()) recordIgnored(ignored, sheet, r, std::move(filled), kIgnoredTitle);
  }
  if (subHeader && below != d) {
    recordIgnored(ignored, sheet, below, filledColumns(sheet.rows[below]), kIgnoredRepeatedHeader);
  }

  auto roleAt = [&](int column) -> std::optional<ColumnRole> {
    // Data rows can be wider than the role row; the extra columns have no role.
    if (column >= static_cast<int>(roleRow.size())) return std::nullopt;
    return columnRole(roleRow[column]);
  };

  for (std::size_t r = roleRowIndex + 1; r < sheet.rows.size(); ++r) {
    const std::vector<std::string>& row = sheet.rows[r];
    std::vector<int> filled = filledColumns(row);
    if (filled.empty()) continue;
    if (isHeaderRow(row)) {
      recordIgnored(ignored, sheet, r, std::move(filled), kIgnoredRepeatedHeader);
      continue;
    }
    // filledColumns counts from 1, hence the - 1; the empty check above makes filled[0] valid.
    if (isInstructionText(row[filled[0] - 1])) {
      recordIgnored(ignored, sheet, r, std::move(filled), kIgnoredNoise);
      continue;
    }
    for (std::size_t i = 0; i < header.columns.size(); ++i) {
      const int start = header.columns[i];
      // With starts 0 and 3, a sub-header and a row of 6 cells, the spans are 0 to 2 and 3 to 5.
      // Without a sub-header the last span is column 3 alone. A row of 2 cells still gives 3 to 3,
      // because of the max.
      int end = start;
      if (i + 1 < header.columns.size()) {
        end = header.columns[i + 1] - 1;
      } else if (subHeader) {
        end = std::max(start, static_cast<int>(row.size()) - 1);
      }
      std::vector<int> span, participants;
      for (int c = start; c <= end; ++c) {
        span.push_back(c);
        std::optional<ColumnRole> role = roleAt(c);
        if (role && *role == ColumnRole::Participant) participants.push_back(c);
      }
      // Participant sub-headers narrow the span and decide the grouping; without them the whole
      // span is read.
      RowTeam team = participants.empty()
                         ? teamFromColumns(row, span)
                         : teamFromGroups(row, groupParticipantColumns(roleRow, participants));
      // An empty team skips just this division; the row's other division columns are still read.
      if (team.team.empty()) continue;
      std::optional<LabelDivision> division = divisionFromLabel(names[start], sheet.name, {});
      if (!division) continue;
      std::vector<std::string> reasons{kReasonColumnHeaderDivision};
      if (team.joined) reasons.emplace_back(kReasonJoinedColumns);
      out.rows.push_back(makeReviewRow(sheet, r, division->division, std::move(team.team),
                                       std::move(team.columns), "high", std::move(reasons)));
    }
  }
}

}  // namespace kovarra
