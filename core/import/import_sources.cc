/*
 * Brings delimited text and spreadsheet cells into one workbook form: named sheets of cleaned text
 * rows, each row with its number in the source. A chosen file is routed by size and name, and its
 * first bytes can then be checked against the kind that was found. Failures are returned as
 * finished sentences, not thrown. The limits are checked on the built workbook, so the spreadsheet
 * builder stops early but still lets an oversized source exceed them.
 */
#include "core/import/import_sources.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/import/delimited_reader.h"
#include "core/import/import_text.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// Gives the extension in capitals for a message, "XLSX" for "teams.xlsx". A name without a dot is
// used whole.
std::string extensionWord(std::string_view lowerName) {
  const std::size_t dot = lowerName.rfind('.');
  std::string ext = asciiLower(lowerName.substr(dot == std::string_view::npos ? 0 : dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return ext;
}

}  // namespace

// The size is tested first, so a file that is too large is refused whatever its kind. One of
// exactly the limit passes.
Result<ImportFileKind> routeImportFile(const ImportFile& file) {
  if (file.size > IMPORT_LIMITS.fileBytes) {
    const long megabytes = std::lround(IMPORT_LIMITS.fileBytes / (1024.0 * 1024.0));
    return Failure{"This file is larger than " + std::to_string(megabytes) +
                   " MB. Choose a smaller workbook or paste only the registration rows."};
  }
  const std::string lower = asciiLower(file.name);
  // The media type counts as much as the name and is tested before the other endings, so a file
  // sent as text/csv is read as text even if its name ends in ".pdf".
  if (endsWith(lower, ".csv") || endsWith(lower, ".tsv") || file.mediaType == "text/csv")
    return ImportFileKind::DelimitedText;
  if (endsWith(lower, ".pdf")) return ImportFileKind::Pdf;
  if (endsWith(lower, ".xlsx") || endsWith(lower, ".xls") || endsWith(lower, ".ods"))
    return ImportFileKind::Spreadsheet;
  return Failure{"Choose a CSV, XLSX, XLS, or PDF file."};
}

// Delimited text has no signature to test and passes.
Status checkImportSignature(const ImportFile& file, ImportFileKind kind, std::string_view head) {
  const std::string lower = asciiLower(file.name);
  bool ok = true;
  if (kind == ImportFileKind::Pdf) {
    // The marker may stand anywhere in the first 1024 bytes, because PDF files can carry other
    // bytes before their header.
    ok = head.substr(0, 1024).find("%PDF-") != std::string_view::npos;
  } else if (kind == ImportFileKind::Spreadsheet) {
    // Only the older binary format ends in exactly ".xls"; ".xlsx" and ".ods" files are ZIP
    // archives and share the other test.
    if (endsWith(lower, ".xls")) {
      ok = head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    } else {
      ok = head.starts_with("PK\x03\x04");
    }
  }
  if (ok) return {};
  return Failure{
      workbookReadFailure("its contents are not in the " + extensionWord(lower) + " format.")};
}

// A reason of nothing but blanks gives the short sentence, so no colon is left hanging.
std::string workbookReadFailure(std::string_view reason) {
  const std::string_view r = trim(reason);
  if (r.empty()) return "Could not read this workbook.";
  return "Could not read this workbook: " + std::string(r);
}

// The text becomes a single sheet that carries the source's name. One parse error refuses the
// whole text, with no partial workbook.
Result<ImportWorkbook> parseCsvWorkbook(std::string_view text, std::string name) {
  CsvReadResult read = readDelimitedRecords(text, detectDelimiter(text));
  if (const CsvParseError* error = std::get_if<CsvParseError>(&read)) {
    return Failure{"Line " + std::to_string(error->line) + ": " + error->message};
  }
  ImportWorkbook workbook;
  // Copied here because the sheet takes over the string itself two lines below.
  workbook.sourceName = name;
  ImportSheet sheet;
  sheet.name = std::move(name);
  for (CsvRecord& record : std::get<std::vector<CsvRecord>>(read)) {
    std::vector<std::string> row;
    row.reserve(record.fields.size());
    // Rows keep as many cells as their record had; short ones are not padded.
    for (const std::string& field : record.fields) row.push_back(cleanCellKeepingBreaks(field));
    sheet.rows.push_back(std::move(row));
    sheet.rowNumbers.push_back(record.line);
  }
  workbook.sheets.push_back(std::move(sheet));
  return workbook;
}

Result<ImportWorkbook> loadImportText(std::string_view text, std::string name) {
  // The reader's failure already reads "Line {line}: {message}".
  return parseCsvWorkbook(text, std::move(name));
}

// Routes the file again, so the size and kind rules hold for a direct caller too.
Result<ImportWorkbook> loadImportTextFile(const ImportFile& file, std::string_view bytes) {
  Result<ImportFileKind> kind = routeImportFile(file);
  if (!kind.ok()) return kind.failure();
  if (kind.value() != ImportFileKind::DelimitedText) return Failure{"CSV could not be parsed."};
  return loadImportText(decodeUtf8(bytes), file.name);
}

// A sheet is added even when its range is missing, reversed or negative; it then has no rows but
// still counts towards the sheet limit.
ImportWorkbook readSpreadsheetWorkbook(std::string name, const std::vector<ReaderSheet>& sheets) {
  ImportWorkbook workbook;
  workbook.sourceName = std::move(name);
  long long cellsBuilt = 0;
  for (const ReaderSheet& source : sheets) {
    ImportSheet sheet;
    sheet.name = source.name;
    if (source.range && source.range->lastRow >= source.range->firstRow &&
        source.range->lastColumn >= source.range->firstColumn && source.range->firstRow >= 0 &&
        source.range->firstColumn >= 0) {
      const ReaderRange& range = *source.range;
      // Both ends of the range belong to it, hence the plus one: columns 0 to 2 are three wide.
      // Widening before the subtraction keeps extreme bounds from overflowing an int.
      const long long width = static_cast<long long>(range.lastColumn) - range.firstColumn + 1;
      const long long height = static_cast<long long>(range.lastRow) - range.firstRow + 1;
      // Past a limit the import is refused anyway: build one row beyond the
      // row limit and one row beyond the cell limit, no more.
      long long rows = std::min<long long>(height, IMPORT_LIMITS.rowsPerSheet + 1);
      // Rounding up makes sure the limit is really passed. With a limit of 10, 6 cells built and a
      // width of 4, the room is 5 and (5 + 3) / 4 = 2 rows, for 14 cells in all. The next sheet
      // then finds negative room and gets no rows.
      const long long cellRoom = IMPORT_LIMITS.cells + 1 - cellsBuilt;
      rows = std::max<long long>(0, std::min(rows, (cellRoom + width - 1) / width));
      // Caps a single very wide row too: one cell more than the limit is enough for the check to
      // fail.
      const int columns = static_cast<int>(std::min<long long>(width, IMPORT_LIMITS.cells + 1));
      sheet.rows.assign(static_cast<std::size_t>(rows),
                        std::vector<std::string>(static_cast<std::size_t>(columns)));
      // The reader counts rows from 0 and the review from 1, so a range starting at row 2 begins
      // with number 3.
      for (long long r = 0; r < rows; ++r)
        sheet.rowNumbers.push_back(static_cast<int>(range.firstRow + r + 1));
      for (const ReaderCell& cell : source.cells) {
        const long long r = static_cast<long long>(cell.row) - range.firstRow;
        const long long c = static_cast<long long>(cell.column) - range.firstColumn;
        // Drops cells outside the range or in rows that were cut off, which also keeps the
        // indexing below within the grid. If two cells name the same place, the later one stands.
        if (r < 0 || r >= rows || c < 0 || c >= columns) continue;
        sheet.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
            cleanCellKeepingBreaks(cell.text);
      }
      cellsBuilt += rows * columns;
    }
    workbook.sheets.push_back(std::move(sheet));
  }
  return workbook;
}

// Collects every broken limit instead of stopping at the first, so the operator sees them
// together. A count equal to its limit is allowed.
std::vector<std::string> checkImportLimits(const ImportWorkbook& workbook) {
  std::vector<std::string> broken;
  if (workbook.sheets.size() > static_cast<std::size_t>(IMPORT_LIMITS.sheets)) {
    broken.push_back("This workbook has " + std::to_string(workbook.sheets.size()) +
                     " sheets; Kovarra supports up to " + std::to_string(IMPORT_LIMITS.sheets) +
                     ".");
  }
  std::size_t cells = 0;
  for (const ImportSheet& sheet : workbook.sheets) {
    if (sheet.rows.size() > static_cast<std::size_t>(IMPORT_LIMITS.rowsPerSheet)) {
      broken.push_back(sheet.name + " has more than " + std::to_string(IMPORT_LIMITS.rowsPerSheet) +
                       " rows.");
    }
    // Empty cells count as well, so a sparse spreadsheet is measured by the grid built for it and
    // not by its filled cells.
    for (const std::vector<std::string>& row : sheet.rows) cells += row.size();
  }
  if (cells > static_cast<std::size_t>(IMPORT_LIMITS.cells)) {
    broken.emplace_back("This workbook has more than 100,000 cells.");
  }
  return broken;
}

}  // namespace kovarra
