#include "core/import/delimited_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovarra {
namespace {

using Rows = std::vector<std::pair<int, std::vector<std::string>>>;

Rows read(std::string_view text, char delimiter = ',') {
  CsvReadResult result = readDelimitedRecords(text, delimiter);
  const auto* records = std::get_if<std::vector<CsvRecord>>(&result);
  if (!records) {
    ADD_FAILURE() << "unexpected error: " << std::get<CsvParseError>(result).message;
    return {};
  }
  Rows rows;
  for (const CsvRecord& r : *records) rows.emplace_back(r.line, r.fields);
  return rows;
}

CsvParseError failure(std::string_view text, char delimiter = ',') {
  CsvReadResult result = readDelimitedRecords(text, delimiter);
  if (const auto* e = std::get_if<CsvParseError>(&result)) return *e;
  ADD_FAILURE() << "expected a failure for: " << text;
  return {};
}

TEST(ReadDelimitedRecords, BlankLinesYieldNothingAndLinesKeepTheirNumbers) {
  EXPECT_EQ(read("a,b\n\n c , d \n"), (Rows{{1, {"a", "b"}}, {3, {"c", "d"}}}));
  EXPECT_EQ(read(""), Rows{});
  EXPECT_EQ(read("   \n"), Rows{});
}

TEST(ReadDelimitedRecords, QuotesProtectDelimitersQuotesAndLineBreaks) {
  EXPECT_EQ(read("\"e \"\"x\"\"\""), (Rows{{1, {"e \"x\""}}}));
  EXPECT_EQ(read("\"a\"\tb", '\t'), (Rows{{1, {"a", "b"}}}));
  // A CRLF inside quotes is one line feed; the record keeps its first line and
  // the next record counts both physical lines.
  EXPECT_EQ(read("\"x\r\ny\",z\r\nnext"), (Rows{{1, {"x\ny", "z"}}, {3, {"next"}}}));
  EXPECT_EQ(read("a\rb"), (Rows{{1, {"a"}}, {2, {"b"}}}));
  // Quoted text is trimmed like unquoted text; blanks after the quote are skipped.
  EXPECT_EQ(read(" \" a \"  ,b"), (Rows{{1, {"a", "b"}}}));
}

TEST(ReadDelimitedRecords, DelimiterOnlyLinesAndTrailingDelimitersGiveEmptyFields) {
  EXPECT_EQ(read(",,"), (Rows{{1, {"", "", ""}}}));
  EXPECT_EQ(read("a, b,"), (Rows{{1, {"a", "b", ""}}}));
  EXPECT_EQ(read("a\n"), (Rows{{1, {"a"}}}));
}

TEST(ReadDelimitedRecords, ByteOrderMarkIsDroppedOnce) {
  EXPECT_EQ(read("\xEF\xBB\xBF"
                 "a;b",
                 ';'),
            (Rows{{1, {"a", "b"}}}));
}

TEST(ReadDelimitedRecords, QuotingFaultsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"Ann \"Ace\" Lee,b", 1, "a quoted field must begin at the start of a field."},
      {"ok\n\"a\" b", 2, "unexpected characters after a quoted field."},
      {"a\n\"open\nb\nc\nd", 2, "unterminated quoted field."},
  };
  for (const Case& c : cases) {
    CsvParseError e = failure(c.text);
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.message, c.message) << c.text;
  }
}

TEST(DetectDelimiter, FirstLineCountsWithoutQuotedStretches) {
  struct Case {
    const char* text;
    char expected;
  };
  const Case cases[] = {
      {"a|b|c,d", '|'},
      {"a,b\tc", ','},
      {"abc", ','},
      {"a;\"x,y\";b", ';'},
      {"\xEF\xBB\xBF"
       "a;b",
       ';'},
      {"a\tb\nc,d,e,f", '\t'},
      {"a;b\r\nc,d,e", ';'},
      {"", ','},
  };
  for (const Case& c : cases) EXPECT_EQ(detectDelimiter(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace kovarra
