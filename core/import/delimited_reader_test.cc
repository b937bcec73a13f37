#include "core/import/delimited_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovarra {
namespace {

using Rows = std::vector<std::pair<int, std::vector<std::string>>>;

// An unexpected fault is recorded without stopping the test and yields no rows, so a comparison
// with empty Rows still matches but the test fails all the same.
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
  // Of the three closing quotes, the first two are one escaped quote and the third ends the field.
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
  // The literal is split because a hex escape swallows every hex digit after it, and the "a" would
  // become part of \xBF.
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

// The reader takes long stretches of a field at once: a field ends at its
// delimiter, quote or line break wherever that falls in the stretch, and a
// field that runs to the end of the text keeps every character.
TEST(ReadDelimitedRecords, FieldsEndWhereverTheirEndFalls) {
  for (std::size_t length = 0; length <= 19; ++length) {
    const std::string plain(length, 'x');
    // Bytes of a multi-byte character and inner white space are the field's own.
    const std::string m = length < 2 ? plain : "\xC3\xA9" + std::string(length - 2, ' ') + "z";
    EXPECT_EQ(read(plain + ",y"), (Rows{{1, {plain, "y"}}})) << length;
    EXPECT_EQ(read(plain + ";y;" + plain, ';'), (Rows{{1, {plain, "y", plain}}})) << length;
    EXPECT_EQ(read(m + "\n" + plain + "\r\nq"),
              length == 0 ? (Rows{{3, {"q"}}}) : (Rows{{1, {m}}, {2, {plain}}, {3, {"q"}}}))
        << length;
    EXPECT_EQ(read("\"" + plain + "\"\"" + m + "\",y"), (Rows{{1, {plain + "\"" + m, "y"}}}))
        << length;
    const std::string lines = "q" + plain + "\n" + plain + "q";
    EXPECT_EQ(read("\"" + lines + "\""), (Rows{{1, {lines}}})) << length;
    // White space alone on a line is no record, however long.
    EXPECT_EQ(read(std::string(length, ' ') + "\n" + plain),
              length == 0 ? Rows{} : (Rows{{2, {plain}}}))
        << length;
    const CsvParseError late = failure(plain + "a\"b");
    EXPECT_EQ(late.message, "a quoted field must begin at the start of a field.") << length;
  }
}

// The packed form holds the same records, fields and lines, and the same fault.
TEST(ReadDelimitedPacked, AgreesWithTheRecords) {
  const char* texts[] = {
      "",
      "\n\n",
      "Division,Team\r\nMixed 3.5, Ann Lee / Bo Ng \n\n,\nOpen,\"Cy, \"\"Li\"\"\nDi\"\n",
      "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9,\xE2\x80\x83x\xE2\x80\x83\n\xF0\x9F\x8F\x93",
      "a,b\n\"open",
      "a,\"b\"c\n",
      "one\ttwo\tthree",
  };
  for (const char* text : texts) {
    const char delimiter = std::string_view(text).find('\t') == std::string_view::npos ? ',' : '\t';
    CsvReadResult records = readDelimitedRecords(text, delimiter);
    PackedCsvReadResult packed = readDelimitedPacked(text, delimiter);
    if (const auto* fault = std::get_if<CsvParseError>(&records)) {
      const auto* packedFault = std::get_if<CsvParseError>(&packed);
      // Stops here on a missing fault, since the next lines dereference the pointer.
      ASSERT_NE(packedFault, nullptr) << text;
      EXPECT_EQ(packedFault->line, fault->line);
      EXPECT_EQ(packedFault->message, fault->message);
      continue;
    }
    const auto& expected = std::get<std::vector<CsvRecord>>(records);
    const auto& p = std::get<PackedCsvRecords>(packed);
    ASSERT_EQ(p.fieldCounts.size(), expected.size()) << text;
    ASSERT_EQ(p.lines.size(), expected.size()) << text;
    // Both cursors run on across records, because the ends are offsets into the whole packed text:
    // fields "a" and "bc" have ends 1 and 3, so the second is two bytes from offset 1.
    std::size_t field = 0;
    std::uint32_t start = 0;
    for (std::size_t r = 0; r < expected.size(); ++r) {
      EXPECT_EQ(p.lines[r], expected[r].line) << text;
      ASSERT_EQ(p.fieldCounts[r], expected[r].fields.size()) << text;
      for (const std::string& f : expected[r].fields) {
        const std::uint32_t end = p.fieldEnds.at(field++);
        EXPECT_EQ(p.text.substr(start, end - start), f) << text;
        start = end;
      }
    }
    // Catches surplus ends that no record accounts for.
    EXPECT_EQ(field, p.fieldEnds.size()) << text;
  }
}

TEST(DetectDelimiter, FirstLineCountsWithoutQuotedStretches) {
  struct Case {
    const char* text;
    char expected;
  };
  // In "a,b\tc" comma and tab tie at one each and comma wins. In "a\tb\nc,d,e,f" the three commas
  // stand on the second line and do not count.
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
