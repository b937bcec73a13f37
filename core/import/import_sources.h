// Import sources: how a delimited text, a spreadsheet workbook, a PDF roster
// or pasted text becomes one ImportWorkbook, which files are refused before a
// byte is read, and the size limits of one import with their sentences.
//
// The spreadsheet and PDF readers themselves live in the interface (they are
// large and load on first use); what they deliver — cells with their text
// and the sheet's used range, page text items with their positions — is
// turned into sheets here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/import/import_workbook.h"

namespace kovarra {

// A chosen file as the platform describes it.
struct ImportFile {
  std::string name;
  std::string mediaType;
  double size = 0;  // bytes
};

enum class ImportFileKind { DelimitedText, Spreadsheet, Pdf };

// The size rule, then the kind by name: ".csv" and ".tsv" (or the media
// type "text/csv") are delimited text; ".xlsx", ".xls" and ".ods"
// spreadsheets; ".pdf" a PDF document. Fails with the operator's sentence.
Result<ImportFileKind> routeImportFile(const ImportFile& file);

// The reader the file's bytes need, whatever its name says: a zip archive or
// a compound file goes to the spreadsheet reader (after the unpacked-size
// rule for a zip), so does an HTML table; "%PDF-" near the start to the PDF
// reader; a spreadsheet name holding text (tab-separated text saved as
// ".xls") to the delimited reader. Fails with routeImportFile's sentences,
// the unpacked-size sentence, or "its contents are not in the {EXT} format."
// when no reader takes the bytes, so garbage never reaches a reader.
Result<ImportFileKind> routeImportBytes(const ImportFile& file, std::string_view bytes);

// The sentences of what a workbook may hold once unpacked (IMPORT_LIMITS).
std::string unpackedSizeSentence();
std::string cellTextSentence();
std::string workbookTextSentence();
std::string cellCountSentence();

// "Could not read this workbook: {reason}", or without a reason
// "Could not read this workbook."
std::string workbookReadFailure(std::string_view reason);

// One sheet of text: its delimiter detected, its records read, each field
// cleaned. Fails with the reader's line and message.
Result<ImportWorkbook> parseCsvWorkbook(std::string_view text, std::string name = "pasted.csv");

// parseCsvWorkbook with its failure made the operator's sentence
// ("Line {line}: {message}").
Result<ImportWorkbook> loadImportText(std::string_view text, std::string name = "pasted.csv");

// A delimited text file: its bytes decoded (decodeTextBytes: a byte-order
// mark, else UTF-8, else Windows-1252), after the size and kind rules.
Result<ImportWorkbook> loadImportTextFile(const ImportFile& file, std::string_view bytes);

// What the spreadsheet reader delivers for one sheet: its name, its used
// range (0-based, inclusive; none for a sheet without one) and the cells it
// holds, each with its displayed text (else its value written as text).
struct ReaderRange {
  int firstRow = 0;
  int firstColumn = 0;
  int lastRow = 0;
  int lastColumn = 0;
};
struct ReaderCell {
  int row = 0;     // 0-based, absolute
  int column = 0;  // 0-based, absolute
  std::string text;
};
struct ReaderSheet {
  std::string name;
  std::optional<ReaderRange> range;
  std::vector<ReaderCell> cells;
  bool hidden = false;  // hidden in its workbook
};

// The workbook of a spreadsheet: one row per row of each used range, one
// cell per column of it, numbered as the spreadsheet numbers its rows.
// Rows and cells beyond the limits are not built (the limit sentences still
// hold for what was built).
ImportWorkbook readSpreadsheetWorkbook(std::string name, const std::vector<ReaderSheet>& sheets);

// What the PDF reader delivers: each page's text items, each with its text
// and the six numbers of its transformation (x and y are the last two).
struct PdfTextItem {
  std::string text;
  std::vector<double> transform;
};
using PdfPage = std::vector<PdfTextItem>;

// The workbook of a PDF document: each page with text a sheet "Page {n}",
// its items grouped into lines by y (within 2.5 units of a line's first
// item), lines top first, items left to right. Under a line of column
// headers, each item is placed in the column its x falls in.
ImportWorkbook readPdfWorkbook(std::string name, const std::vector<PdfPage>& pages);

// The limit sentences the workbook breaks, in order; empty within limits.
std::vector<std::string> checkImportLimits(const ImportWorkbook& workbook);

}  // namespace kovarra
