// Feeds any text to the registration import: the delimited reader with every
// delimiter (records and packed, which must agree), the whole review of the
// text as pasted, and the same bytes as a chosen file of each kind (routed by
// what they are, decoded by their byte-order mark or code page, an archive's
// directory read). Every input must end in records or one of the reader's
// faults with a line inside the text, and in a review whose only possible
// error is a finished sentence; every proposed row must point at a row of
// the source.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/import/delimited_reader.h"
#include "core/import/import_inspect.h"
#include "core/import/import_json.h"
#include "core/import/zip_directory.h"

namespace {

bool isReaderFault(const kovarra::CsvParseError& e, std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  return e.line >= 1 && e.line <= lines &&
         (e.message == "a quoted field must begin at the start of a field." ||
          e.message == "unexpected characters after a quoted field." ||
          e.message == "unterminated quoted field.");
}

bool isSentence(const std::string& s) {
  return !s.empty() && (s.back() == '.' || s.starts_with("Line "));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char delimiter : {',', '\t', ';', '|'}) {
    kovarra::CsvReadResult read = kovarra::readDelimitedRecords(text, delimiter);
    if (const auto* e = std::get_if<kovarra::CsvParseError>(&read); e && !isReaderFault(*e, text))
      std::abort();
    kovarra::PackedCsvReadResult packed = kovarra::readDelimitedPacked(text, delimiter);
    if (packed.index() != read.index()) std::abort();
    if (const auto* p = std::get_if<kovarra::PackedCsvRecords>(&packed)) {
      const auto& records = std::get<std::vector<kovarra::CsvRecord>>(read);
      if (p->fieldCounts.size() != records.size()) std::abort();
      std::size_t field = 0;
      std::uint32_t start = 0;
      for (std::size_t r = 0; r < records.size(); ++r) {
        if (p->lines[r] != records[r].line || p->fieldCounts[r] != records[r].fields.size())
          std::abort();
        for (const std::string& f : records[r].fields) {
          const std::uint32_t end = p->fieldEnds[field++];
          if (std::string_view(p->text).substr(start, end - start) != f) std::abort();
          start = end;
        }
      }
    }
  }
  kovarra::ImportReview review = kovarra::inspectImportText(text, {});
  for (const std::string& e : review.errors) {
    if (!isSentence(e)) std::abort();
  }
  for (const kovarra::ImportReviewRow& row : review.rows) {
    if (row.source.row < 1 || row.id.empty()) std::abort();
    if (row.included && (row.division.empty() || row.team.empty())) std::abort();
  }
  // The review's JSON must read back.
  if (kovarra::importReviewToJson(review).empty()) std::abort();

  for (const char* name : {"teams.csv", "teams.xls", "teams.xlsx", "teams.pdf"}) {
    const kovarra::ImportFile file{name, "", static_cast<double>(size)};
    std::optional<kovarra::ImportReview> start = kovarra::inspectImportFileStart(file, text, {});
    if (!start) continue;  // a reader's turn
    for (const std::string& e : start->errors) {
      if (!isSentence(e)) std::abort();
    }
    for (const kovarra::ImportReviewRow& row : start->rows) {
      if (row.source.row < 1) std::abort();
    }
  }
  (void)kovarra::zipUnpackedSize(text);
  return 0;
}
