// The delimited text reader: registration lists that arrive as comma, tab,
// semicolon or vertical-bar separated text. It reads the text in one pass
// into records of trimmed fields, remembers the physical line on which each
// record begins, is strict about quotes, and stops at the first fault with
// the line where it stands so that the operator can find it in the source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kovarra {

// One record of the text: its fields in source order, each trimmed, and the
// 1-based physical line on which the record's first character stands.
struct CsvRecord {
  std::vector<std::string> fields;
  int line = 1;
};

// The reader's single failure: the 1-based line and a message that begins in
// lower case and ends with a full stop (shown after "Line {line}: ").
struct CsvParseError {
  int line = 1;
  std::string message;
};

using CsvReadResult = std::variant<std::vector<CsvRecord>, CsvParseError>;

// Reads `text` with the one-character `delimiter` into records. Pure; one
// pass with one character of look-ahead.
CsvReadResult readDelimitedRecords(std::string_view text, char delimiter = ',');

// The same records packed, without a string per field: every field one
// after another in `text`, `fieldEnds` the end of each field there (bytes),
// `fieldCounts` and `lines` each record's number of fields and first line.
// For handing records across a boundary (the WebAssembly module's).
struct PackedCsvRecords {
  std::string text;
  std::vector<std::uint32_t> fieldEnds;
  std::vector<std::uint32_t> fieldCounts;
  std::vector<int> lines;
};

using PackedCsvReadResult = std::variant<PackedCsvRecords, CsvParseError>;

PackedCsvReadResult readDelimitedPacked(std::string_view text, char delimiter = ',');

// The delimiter the first line uses most (comma, tab, semicolon, vertical
// bar; the earlier wins a tie), ignoring quoted stretches; comma when none
// occurs.
char detectDelimiter(std::string_view text);

}  // namespace kovarra
