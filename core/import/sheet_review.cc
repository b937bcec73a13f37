/*
 * Turns one sheet into proposed teams and a list of what was set aside. reviewSheet gets a layout
 * from chooseSheetLayout, hands the sheet to one of three walks, and then sums up what the walk
 * left in the result. The walks build their output through the helpers here, so row ids, warnings
 * and the rule for inclusion are the same in each layout. Rows set aside go to the caller's list,
 * which is only appended to.
 */
#include "core/import/sheet_review.h"

#include "core/import/import_text.h"
#include "core/import/review_sentences.h"
#include "core/model/name_length.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// Gives the last part of a row's id: {2, 3, 4, 5} becomes "2-3-4-5".
std::string joinColumns(const std::vector<int>& columns) {
  std::string out;
  for (int c : columns) out += (out.empty() ? "" : "-") + std::to_string(c);
  return out;
}

}  // namespace

bool isFilledCell(const std::string& cell) { return !cleanImportText(cell).empty(); }

// The numbers are 1-based and ascending; subtract one before indexing the row with them.
std::vector<int> filledColumns(const std::vector<std::string>& row) {
  std::vector<int> columns;
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (isFilledCell(row[c])) columns.push_back(static_cast<int>(c) + 1);
  }
  return columns;
}

// The preview shows the whole row, while columns may point at just the cell that caused the
// decision.
void recordIgnored(std::vector<IgnoredImportRow>& ignored, const ImportSheet& sheet,
                   std::size_t rowIndex, std::vector<int> columns, const char* reason) {
  std::string preview;
  for (const std::string& cell : sheet.rows[rowIndex]) {
    const std::string clean = cleanImportText(cell);
    if (clean.empty()) continue;
    if (!preview.empty()) preview += " \u00B7 ";
    preview += clean;
  }
  ignored.push_back(
      IgnoredImportRow{ImportSource{sheet.name, sheet.rowNumber(rowIndex), std::move(columns)},
                       std::string(firstUtf16Units(preview, 180)), reason, ""});
}

ImportReviewRow makeReviewRow(const ImportSheet& sheet, std::size_t rowIndex, std::string division,
                              std::string team, std::vector<int> columns, std::string confidence,
                              std::vector<std::string> reasons) {
  ImportReviewRow row;
  const int number = sheet.rowNumber(rowIndex);
  // The id must be built before columns is moved into the source further down.
  row.id = sheet.name + ":" + std::to_string(number) + ":" + joinColumns(columns);
  if (division.empty()) row.warnings.emplace_back(kWarningChooseDivision);
  if (team.empty()) row.warnings.emplace_back(kWarningChooseTeam);
  const bool tooLong = isNameTooLong(division) || isNameTooLong(team);
  if (tooLong) row.warnings.emplace_back(kWarningNameTooLong);
  // A row starts included only with both names present, neither too long, and confidence above
  // "low".
  row.included = !division.empty() && !team.empty() && !tooLong && confidence != "low";
  row.division = std::move(division);
  row.team = std::move(team);
  row.source = ImportSource{sheet.name, number, std::move(columns)};
  row.confidence = std::move(confidence);
  row.reasons = std::move(reasons);
  return row;
}

SheetReview reviewSheet(const ImportSheet& sheet, const std::vector<Division>& divisions,
                        std::size_t sheetCount, std::vector<IgnoredImportRow>& ignored) {
  SheetReview out;
  out.mapping.sheet = sheet.name;
  SheetLayoutChoice choice = chooseSheetLayout(sheet, divisions, sheetCount);
  out.mapping.layout = choice.layout;
  if (choice.layout == kLayoutIgnored || choice.layout == kLayoutEmpty) {
    out.mapping.reason = choice.reason;
    out.ignoredSheet = IgnoredSheet{sheet.name, choice.reason};
    return out;
  }
  // chooseSheetLayout sets at most one of the two headers; with neither set, the sheet is read as
  // sections.
  if (choice.header) {
    walkHeaderRows(sheet, *choice.header, divisions, ignored, out);
  } else if (choice.divisionHeader) {
    walkDivisionColumns(sheet, *choice.divisionHeader, ignored, out);
  } else {
    walkSections(sheet, divisions, ignored, out);
  }
  out.mapping.foundRows = static_cast<int>(out.rows.size());
  out.mapping.selected = out.mapping.foundRows > 0;
  // A sheet that was walked without finding a team is also listed as ignored, and the rows
  // recorded on the way stay in the list.
  if (!out.mapping.selected) {
    out.mapping.reason = kSheetNoTeams;
    out.ignoredSheet = IgnoredSheet{sheet.name, kSheetNoTeams};
  }
  return out;
}

}  // namespace kovarra
