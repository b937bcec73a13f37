// The walk over one sheet's rows under its chosen layout: each row becomes a
// proposed team or is set aside with the sentence that says why.
#pragma once

#include <optional>
#include <vector>

#include "core/import/import_review.h"
#include "core/import/sheet_layout.h"

namespace kovarra {

struct SheetReview {
  std::vector<ImportReviewRow> rows;
  SheetMapping mapping;
  std::optional<IgnoredSheet> ignoredSheet;
};

// Reviews one sheet, appending the rows it sets aside to `ignored`.
SheetReview reviewSheet(const ImportSheet& sheet, const std::vector<Division>& divisions,
                        std::size_t sheetCount, std::vector<IgnoredImportRow>& ignored);

// The three walks (sheet_walks.cc); each fills `out.rows` and `out.mapping`.
void walkHeaderRows(const ImportSheet& sheet, const HeaderRowMatch& header,
                    const std::vector<Division>& divisions, std::vector<IgnoredImportRow>& ignored,
                    SheetReview& out);
void walkDivisionColumns(const ImportSheet& sheet, const DivisionHeaderMatch& header,
                         std::vector<IgnoredImportRow>& ignored, SheetReview& out);
void walkSections(const ImportSheet& sheet, const std::vector<Division>& divisions,
                  std::vector<IgnoredImportRow>& ignored, SheetReview& out);

// Helpers the walks share (sheet_review.cc).
bool isFilledCell(const std::string& cell);
std::vector<int> filledColumns(const std::vector<std::string>& row);  // 1-based
void recordIgnored(std::vector<IgnoredImportRow>& ignored, const ImportSheet& sheet,
                   std::size_t rowIndex, std::vector<int> columns, const char* reason);
ImportReviewRow makeReviewRow(const ImportSheet& sheet, std::size_t rowIndex, std::string division,
                              std::string team, std::vector<int> columns, std::string confidence,
                              std::vector<std::string> reasons);

}  // namespace kovarra
