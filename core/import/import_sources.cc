/*
 * Decides from a file's name, size and bytes how it is to be read, builds a workbook from
 * delimited text or from a spreadsheet reader's cells, and checks the result against
 * IMPORT_LIMITS. Text files pass through routeImportBytes, are decoded and then parsed into one
 * sheet. The spreadsheet builder stops just past the row and cell limits instead of at them, so
 * that checkImportLimits, run later on the built workbook, still finds the breach. Failures carry
 * complete sentences for the operator.
 */
#include "core/import/import_sources.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/import/delimited_reader.h"
#include "core/import/import_text.h"
#include "core/import/text_decoding.h"
#include "core/import/zip_directory.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// 100000 as "100,000".
std::string groupedDigits(long long n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right so that earlier positions stay valid: 100000 has six digits, gets
  // one at 3 and stops at 0. The number must not be negative, as the sign would count as a digit.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

std::string extensionWord(std::string_view lowerName) {
  const std::size_t dot = lowerName.rfind('.');
  // A name without a dot is used whole, so "teams.xls" gives "XLS" and "teams" gives "TEAMS".
  std::string ext = asciiLower(lowerName.substr(dot == std::string_view::npos ? 0 : dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return ext;
}

}  // namespace

Result<ImportFileKind> routeImportFile(const ImportFile& file) {
  if (file.size > IMPORT_LIMITS.fileBytes) {
    const long megabytes = std::lround(IMPORT_LIMITS.fileBytes / (1024.0 * 1024.0));
    return Failure{"This file is larger than " + std::to_string(megabytes) +
                   " MB. Choose a smaller workbook or paste only the registration rows."};
  }
  const std::string lower = asciiLower(file.name);
  // The media type alone is enough, so a text/csv file is delimited text whatever its name ends
  // with.
  if (endsWith(lower, ".csv") || endsWith(lower, ".tsv") || file.mediaType == "text/csv")
    return ImportFileKind::DelimitedText;
  if (endsWith(lower, ".pdf")) return ImportFileKind::Pdf;
  if (endsWith(lower, ".xlsx") || endsWith(lower, ".xls") || endsWith(lower, ".ods"))
    return ImportFileKind::Spreadsheet;
  return Failure{"Choose a CSV, XLSX, XLS, or PDF file."};
}

namespace {

// An HTML table as spreadsheet programs save one (often named ".xls").
bool isHtml(std::string_view head) {
  // `rest` is a view into this lowered copy, which therefore has to live until the return. The
  // byte order mark is removed before trimming so that "<" can be the first character tested.
  std::string lower = asciiLower(head);
  std::string_view rest = lower;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  rest = trim(rest);
  return rest.starts_with("<") && (rest.find("<table") != std::string_view::npos ||
                                   rest.find("<html") != std::string_view::npos);
}

}  // namespace

Result<ImportFileKind> routeImportBytes(const ImportFile& file, std::string_view bytes) {
  // The name and size are checked first, so an unsupported extension is refused even when the
  // bytes are readable. After that the contents outrank the name: a PDF named ".xls" is routed as
  // a PDF.
  Result<ImportFileKind> named = routeImportFile(file);
  if (!named.ok()) return named;
  const std::string_view head = bytes.substr(0, 1024);
  if (head.starts_with("PK\x03\x04")) {
    // The size is judged before anything is unpacked for reading. When no total can be determined,
    // the file is still routed as a spreadsheet.
    std::optional<std::uint64_t> unpacked = zipUnpackedSize(bytes);
    if (unpacked && static_cast<double>(*unpacked) > IMPORT_LIMITS.unpackedBytes)
      return Failure{unpackedSizeSentence()};
    return ImportFileKind::Spreadsheet;
  }
  // These eight bytes open a compound file, the container of the older binary .xls format.
  if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return ImportFileKind::Spreadsheet;
  // The marker is searched for within the first 1024 bytes because other bytes may precede it.
  if (head.find("%PDF-") != std::string_view::npos) return ImportFileKind::Pdf;
  // This comes before the HTML test so that a file named as CSV stays delimited text even if it
  // begins with markup.
  if (named.value() == ImportFileKind::DelimitedText) return ImportFileKind::DelimitedText;
  if (isHtml(head)) return ImportFileKind::Spreadsheet;
  // Some files named as workbooks hold plain text; they are read as delimited text. A file named
  // ".pdf" gets no such second chance and falls through to the failure.
  if (named.value() == ImportFileKind::Spreadsheet && looksLikeText(bytes))
    return ImportFileKind::DelimitedText;
  return Failure{workbookReadFailure("its contents are not in the " +
                                     extensionWord(asciiLower(file.name)) + " format.")};
}

namespace {

std::string megabytes(double bytes) {
  return std::to_string(std::lround(bytes / (1024.0 * 1024.0)));
}

}  // namespace

std::string unpackedSizeSentence() {
  return "This workbook unpacks to more than " + megabytes(IMPORT_LIMITS.unpackedBytes) +
         " MB. Choose a smaller workbook or paste only the registration rows.";
}

std::string cellTextSentence() {
  return "A cell of this workbook has more than " + groupedDigits(IMPORT_LIMITS.cellCharacters) +
         " characters.";
}

std::string workbookTextSentence() {
  return "This workbook has more than " + megabytes(IMPORT_LIMITS.textCharacters) + " MB of text.";
}

std::string cellCountSentence() {
  return "This workbook has more than " + groupedDigits(IMPORT_LIMITS.cells) + " cells.";
}

std::string workbookReadFailure(std::string_view reason) {
  const std::string_view r = trim(reason);
  // A blank reason would leave the sentence ending in a colon.
  if (r.empty()) return "Could not read this workbook.";
  return "Could not read this workbook: " + std::string(r);
}

Result<ImportWorkbook> parseCsvWorkbook(std::string_view text, std::string name) {
  CsvReadResult read = readDelimitedRecords(text, detectDelimiter(text));
  if (const CsvParseError* error = std::get_if<CsvParseError>(&read)) {
    return Failure{"Line " + std::to_string(error->line) + ": " + error->message};
  }
  ImportWorkbook workbook;
  // The name serves both workbook and sheet: it is copied here and moved only afterwards.
  workbook.sourceName = name;
  ImportSheet sheet;
  sheet.name = std::move(name);
  for (CsvRecord& record : std::get<std::vector<CsvRecord>>(read)) {
    std::vector<std::string> row;
    row.reserve(record.fields.size());
    for (const std::string& field : record.fields) row.push_back(cleanCellKeepingBreaks(field));
    sheet.rows.push_back(std::move(row));
    // rows and rowNumbers run in parallel. The reader's line is stored instead of a running index,
    // so a place such as "row 3" points at the source text.
    sheet.rowNumbers.push_back(record.line);
  }
  workbook.sheets.push_back(std::move(sheet));
  return workbook;
}

Result<ImportWorkbook> loadImportText(std::string_view text, std::string name) {
  // The reader's failure already reads "Line {line}: {message}".
  return parseCsvWorkbook(text, std::move(name));
}

Result<ImportWorkbook> loadImportTextFile(const ImportFile& file, std::string_view bytes) {
  Result<ImportFileKind> kind = routeImportBytes(file, bytes);
  if (!kind.ok()) return kind.failure();
  // A file whose contents turn out to be a PDF or a workbook is refused here, whatever its name
  // promised.
  if (kind.value() != ImportFileKind::DelimitedText) return Failure{"CSV could not be parsed."};
  return loadImportText(decodeTextBytes(bytes), file.name);
}

ImportWorkbook readSpreadsheetWorkbook(std::string name, const std::vector<ReaderSheet>& sheets) {
  ImportWorkbook workbook;
  workbook.sourceName = std::move(name);
  long long cellsBuilt = 0;
  for (const ReaderSheet& source : sheets) {
    ImportSheet sheet;
    sheet.name = source.name;
    sheet.hidden = source.hidden;
    // A sheet with a missing, reversed or negative range is still added, without rows, so it
    // counts towards the sheet limit.
    if (source.range && source.range->lastRow >= source.range->firstRow &&
        source.range->lastColumn >= source.range->firstColumn && source.range->firstRow >= 0 &&
        source.range->firstColumn >= 0) {
      // A range formatted far beyond its values ends at the last row and
      // column that hold one.
      ReaderRange range = *source.range;
      // Both ends start one before the range, so a sheet without any value is recognised below by
      // lastRow < firstRow.
      int lastRow = range.firstRow - 1;
      int lastColumn = range.firstColumn - 1;
      std::vector<int> valuedRows;
      for (const ReaderCell& cell : source.cells) {
        if (cell.row < range.firstRow || cell.row > range.lastRow ||
            cell.column < range.firstColumn || cell.column > range.lastColumn || isBlank(cell.text))
          continue;
        lastRow = std::max(lastRow, cell.row);
        lastColumn = std::max(lastColumn, cell.column);
        valuedRows.push_back(cell.row);
      }
      // Past the row limit the import is refused anyway: build up to the
      // first row with a value beyond it, no further.
      std::sort(valuedRows.begin(), valuedRows.end());
      // Several cells of one row list it repeatedly; without this the index below would count
      // cells instead of rows.
      valuedRows.erase(std::unique(valuedRows.begin(), valuedRows.end()), valuedRows.end());
      // The index is zero-based, so it picks the first valued row over the limit. With a limit of
      // 3 and values in rows 0, 2, 5, 9 and 12, building ends at row 9 and leaves four valued
      // rows, enough for the check to report.
      if (valuedRows.size() > static_cast<std::size_t>(IMPORT_LIMITS.rowsPerSheet))
        lastRow = valuedRows[static_cast<std::size_t>(IMPORT_LIMITS.rowsPerSheet)];
      if (lastRow < range.firstRow) {
        workbook.sheets.push_back(std::move(sheet));
        continue;
      }
      range.lastRow = lastRow;
      range.lastColumn = lastColumn;
      // Widening before the subtraction keeps extreme ranges from overflowing int. At least one
      // value was found, so width is 1 or more and can be divided by.
      const long long width = static_cast<long long>(range.lastColumn) - range.firstColumn + 1;
      const long long height = static_cast<long long>(range.lastRow) - range.firstRow + 1;
      // Nor beyond the cell limit: one row past it at most.
      long long rows = height;
      const long long cellRoom = IMPORT_LIMITS.cells + 1 - cellsBuilt;
      // Rounds up to whole rows: with a limit of 10 cells and width 4, the room of 11 gives 3
      // rows, and their 12 cells exceed the limit. The next sheet then has negative room and gets
      // no rows.
      rows = std::max<long long>(0, std::min(rows, (cellRoom + width - 1) / width));
      // A single row wider than the whole limit is cut to one cell over it, which still breaks the
      // limit.
      const int columns = static_cast<int>(std::min<long long>(width, IMPORT_LIMITS.cells + 1));
      sheet.rows.assign(static_cast<std::size_t>(rows),
                        std::vector<std::string>(static_cast<std::size_t>(columns)));
      for (long long r = 0; r < rows; ++r)
        sheet.rowNumbers.push_back(static_cast<int>(range.firstRow + r + 1));
      for (const ReaderCell& cell : source.cells) {
        const long long r = static_cast<long long>(cell.row) - range.firstRow;
        const long long c = static_cast<long long>(cell.column) - range.firstColumn;
        // Cells outside the range or past a cut made above have no slot in the grid.
        if (r < 0 || r >= rows || c < 0 || c >= columns) continue;
        sheet.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
            cleanCellKeepingBreaks(cell.text);
      }
      // Blank cells of the rectangle count too, as they do in checkImportLimits, so both reach the
      // same total.
      cellsBuilt += rows * columns;
    }
    workbook.sheets.push_back(std::move(sheet));
  }
  return workbook;
}

std::vector<std::string> checkImportLimits(const ImportWorkbook& workbook) {
  // Each broken limit is collected rather than just the first; an empty list means the workbook is
  // within all of them.
  std::vector<std::string> broken;
  if (workbook.sheets.size() > static_cast<std::size_t>(IMPORT_LIMITS.sheets)) {
    broken.push_back("This workbook has " + std::to_string(workbook.sheets.size()) +
                     " sheets; Kovarra supports up to " + std::to_string(IMPORT_LIMITS.sheets) +
                     ".");
  }
  std::size_t cells = 0;
  for (const ImportSheet& sheet : workbook.sheets) {
    // Rows that hold values count; blank rows (formatting, spacing) do not.
    const auto valued = std::count_if(sheet.rows.begin(), sheet.rows.end(), [](const auto& row) {
      return std::any_of(row.begin(), row.end(), [](const std::string& c) { return !isBlank(c); });
    });
    if (valued > IMPORT_LIMITS.rowsPerSheet) {
      broken.push_back(sheet.name + " has more than " + std::to_string(IMPORT_LIMITS.rowsPerSheet) +
                       " rows.");
    }
    // Unlike the row count, this includes blank cells, since it adds up the full width of every
    // row.
    for (const std::vector<std::string>& row : sheet.rows) cells += row.size();
  }
  if (cells > static_cast<std::size_t>(IMPORT_LIMITS.cells)) {
    broken.push_back(cellCountSentence());
  }
  return broken;
}

}  // namespace kovarra
