// Inspections: a source read and reviewed in one step. An inspection never
// fails: a source that cannot be read becomes a review that carries its one
// sentence in `errors`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/import_review.h"
#include "core/import/import_sources.h"

namespace kovarra {

// What a review is made against: the open tournament's divisions and teams,
// and the division the operator was viewing, if any.
struct ImportContext {
  std::vector<Division> divisions;
  std::vector<Team> teams;
  std::optional<Division> preselected;
};

// Pasted text (or any text) under `name`.
ImportReview inspectImportText(std::string_view text, const ImportContext& context,
                               std::string name = "pasted.csv");

// A chosen file up to the point where a reader is needed: the size rule, the
// kind by its bytes (routeImportBytes), and for delimited text the whole
// inspection. Returns the review when it is finished (an error, or the
// text's review), else none: the file goes to the spreadsheet or PDF reader.
std::optional<ImportReview> inspectImportFileStart(const ImportFile& file, std::string_view bytes,
                                                   const ImportContext& context);

// The review of what the spreadsheet reader delivered.
ImportReview inspectSpreadsheet(const ImportFile& file, const std::vector<ReaderSheet>& sheets,
                                const ImportContext& context);

// The review of what the PDF reader delivered.
ImportReview inspectPdf(const ImportFile& file, const std::vector<PdfPage>& pages,
                        const ImportContext& context);

// The review of a file whose reader failed (or was stopped) with `reason`.
ImportReview readerFailureReview(const ImportFile& file, std::string_view reason);

// What the spreadsheet reader stopped at before building a workbook too large
// to hold: a cell's text, all cell texts together, or the number of cells
// (IMPORT_LIMITS).
enum class ReaderLimit { CellText, WorkbookText, Cells };

// The review of a file whose reader stopped at `limit`: its limit sentence.
ImportReview readerLimitReview(const ImportFile& file, ReaderLimit limit);

}  // namespace kovarra
