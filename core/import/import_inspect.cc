/*
 * Every entry point here ends in a review: it reads its source into a workbook and reviews that
 * against the context, or wraps a failure sentence in an error review. A chosen file goes first
 * through inspectImportFileStart; when that gives no review, the outcome of its reader comes back
 * through one of the functions below it.
 */
#include "core/import/import_inspect.h"

namespace kovarra {
namespace {

// Shared by the text paths, whose loading can fail. The spreadsheet and PDF readings return a
// plain workbook, so they go straight to the review.
ImportReview reviewOf(const Result<ImportWorkbook>& workbook, const std::string& name,
                      const ImportContext& context) {
  if (!workbook.ok()) return errorReview(name, workbook.error());
  return reviewImportWorkbook(workbook.value(), context.divisions, context.teams,
                              context.preselected);
}

}  // namespace

ImportReview inspectImportText(std::string_view text, const ImportContext& context,
                               std::string name) {
  return reviewOf(loadImportText(text, name), name, context);
}

std::optional<ImportReview> inspectImportFileStart(const ImportFile& file, std::string_view bytes,
                                                   const ImportContext& context) {
  Result<ImportFileKind> kind = routeImportBytes(file, bytes);
  if (!kind.ok()) return errorReview(file.name, kind.error());
  if (kind.value() == ImportFileKind::DelimitedText)
    return reviewOf(loadImportTextFile(file, bytes), file.name, context);
  // Neither an error nor delimited text, so there is nothing to review until a reader has run.
  return std::nullopt;
}

ImportReview inspectSpreadsheet(const ImportFile& file, const std::vector<ReaderSheet>& sheets,
                                const ImportContext& context) {
  return reviewImportWorkbook(readSpreadsheetWorkbook(file.name, sheets), context.divisions,
                              context.teams, context.preselected);
}

ImportReview inspectPdf(const ImportFile& file, const std::vector<PdfPage>& pages,
                        const ImportContext& context) {
  return reviewImportWorkbook(readPdfWorkbook(file.name, pages), context.divisions, context.teams,
                              context.preselected);
}

ImportReview readerFailureReview(const ImportFile& file, std::string_view reason) {
  return errorReview(file.name, workbookReadFailure(reason));
}

ImportReview readerLimitReview(const ImportFile& file, ReaderLimit limit) {
  switch (limit) {
    case ReaderLimit::CellText:
      return errorReview(file.name, cellTextSentence());
    case ReaderLimit::WorkbookText:
      return errorReview(file.name, workbookTextSentence());
    // Leaves the switch for the final return, which also gives any value outside the enumerators a
    // review.
    case ReaderLimit::Cells:
      break;
  }
  return errorReview(file.name, cellCountSentence());
}

}  // namespace kovarra
