/*
 * Follows a chosen file on its way to an ImportWorkbook: routing by name and by bytes, decoding
 * and reading text, building sheets from what the spreadsheet and PDF readers deliver, and
 * checking limits on the result. Inputs are built in memory as byte strings, reader cells and
 * positioned text items, so the tests open no files. Operator sentences are compared whole, so a
 * change of wording or of a limit has to be made here too. Two tests go further, through
 * inspectPdf and inspectImportFileStart, to cover the step from sheets to the review.
 */
#include "core/import/import_sources.h"

#include <gtest/gtest.h>

#include "core/import/import_inspect.h"

namespace kovarra {
namespace {

// A double, like ImportFile::size. Exactly 10485760 bytes must pass and one byte more must fail,
// so the limit is inclusive.
constexpr double kTenMegabytes = 10.0 * 1024 * 1024;

TEST(RouteImportFile, SizeRuleThenKindByName) {
  struct Case {
    const char* name;
    const char* type;
    double size;
    std::optional<ImportFileKind> kind;
  };
  // An empty kind means refusal. Extensions match in either case, and the media type "text/csv" is
  // enough for a .txt name. The last row pins that a .docx name is refused even when its media
  // type starts with "text/csv" but carries a parameter.
  const Case cases[] = {
      {"teams.csv", "", kTenMegabytes, ImportFileKind::DelimitedText},
      {"TEAMS.CSV", "", 10, ImportFileKind::DelimitedText},
      {"teams.txt", "text/csv", 10, ImportFileKind::DelimitedText},
      {"teams.tsv", "", 10, ImportFileKind::DelimitedText},
      {"teams.xlsx", "", 10, ImportFileKind::Spreadsheet},
      {"teams.xls", "", 10, ImportFileKind::Spreadsheet},
      {"teams.ods", "", 10, ImportFileKind::Spreadsheet},
      {"roster.PDF", "", 10, ImportFileKind::Pdf},
      {"teams.txt", "text/plain", 10, std::nullopt},
      {"teams.docx", "text/csv;charset=utf-8", 10, std::nullopt},
  };
  for (const Case& c : cases) {
    Result<ImportFileKind> kind = routeImportFile(ImportFile{c.name, c.type, c.size});
    if (c.kind) {
      ASSERT_TRUE(kind.ok()) << c.name;
      EXPECT_EQ(kind.value(), *c.kind) << c.name;
    } else {
      ASSERT_FALSE(kind.ok()) << c.name;
      EXPECT_EQ(kind.error(), "Choose a CSV, XLSX, XLS, or PDF file.");
    }
  }
  // The name alone would be accepted, so this refusal can come only from the size, and it has its
  // own sentence.
  Result<ImportFileKind> big = routeImportFile(ImportFile{"teams.csv", "", kTenMegabytes + 1});
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error(),
            "This file is larger than 10 MB. Choose a smaller workbook or paste only the "
            "registration rows.");
}

// A stored (uncompressed) zip archive of one entry claiming `unpacked` bytes.
std::string zipClaiming(std::uint32_t unpacked) {
  // Writes a number as `width` bytes, lowest byte first, the order zip fields use: le(1000, 4)
  // gives E8 03 00 00.
  auto le = [](std::uint64_t v, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  const std::string name = "xl/sharedStrings.xml";
  // The local header: 4 signature bytes, 22 zero bytes, then the name length and the extra length,
  // 30 bytes before the name. The sizes in it stay zero, so the claimed size stands only in the
  // central directory.
  std::string zip = "PK\x03\x04" + std::string(22, '\0') + le(name.size(), 2) + le(0, 2) + name;
  const std::size_t directory = zip.size();
  // The directory entry: the unpacked size sits at offset 24, after the signature and 20 zero
  // bytes. The last four of the 16 zeros are the offset of the local header, which is 0 because
  // the archive starts with it.
  zip += "PK\x01\x02" + std::string(20, '\0') + le(unpacked, 4) + le(name.size(), 2) +
         std::string(16, '\0') + name;
  // Taken before the end record is appended, so it covers the directory alone: 46 fixed bytes plus
  // the 20 of the name, 66.
  const std::size_t directorySize = zip.size() - directory;
  // The end record, by which a zip reader finds the directory: one entry on this disk and one in
  // total, then the directory's size and offset (50 here). A wrong offset would make the claimed
  // size unreachable.
  zip += "PK\x05\x06" + std::string(4, '\0') + le(1, 2) + le(1, 2) + le(directorySize, 4) +
         le(directory, 4) + le(0, 2);
  return zip;
}

TEST(RouteImportBytes, TheBytesChooseTheReaderAndGarbageIsRefused) {
  const std::string zip = zipClaiming(1000);
  const std::string cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // The length is given because the second byte is NUL. Without it the string would end after one
  // byte.
  const std::string binary("\x01\x00\x9C\x02garbage", 11);
  // The same binary bytes are accepted under a .csv name and refused under .xlsx: a text name goes
  // to the delimited reader, while a spreadsheet name needs bytes that a reader recognizes.
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<ImportFileKind> kind;  // none: refused
  } cases[] = {
      {"a.xlsx", zip, ImportFileKind::Spreadsheet},
      {"a.ods", zip, ImportFileKind::Spreadsheet},
      {"a.xls", cfb, ImportFileKind::Spreadsheet},
      {"a.pdf", "\n%PDF-1.7", ImportFileKind::Pdf},
      // Named for one format, holding another.
      {"a.xls", zip, ImportFileKind::Spreadsheet},
      {"a.xlsx", cfb, ImportFileKind::Spreadsheet},
      {"a.xls", "<html><body><table><tr><td>Team</td></tr></table>", ImportFileKind::Spreadsheet},
      {"a.xls", "Division\tTeam\nOpen\tAnn / Bo\n", ImportFileKind::DelimitedText},
      {"a.csv", zip, ImportFileKind::Spreadsheet},
      {"a.tsv", "Team\nAnn / Bo", ImportFileKind::DelimitedText},
      {"a.csv", binary, ImportFileKind::DelimitedText},
      // No reader takes these.
      {"a.xlsx", binary, std::nullopt},
      {"a.pdf", "hello", std::nullopt},
  };
  for (const Case& c : cases) {
    Result<ImportFileKind> kind = routeImportBytes({c.name, "", 10}, c.bytes);
    if (c.kind) {
      ASSERT_TRUE(kind.ok()) << c.name << ": " << kind.error();
      EXPECT_EQ(kind.value(), *c.kind) << c.name;
    } else {
      EXPECT_FALSE(kind.ok()) << c.name;
    }
  }
  // The extension is written in capitals in the sentence, though the name has it in lower case.
  EXPECT_EQ(routeImportBytes({"a.xlsx", "", 7}, binary).error(),
            "Could not read this workbook: its contents are not in the XLSX format.");
}

TEST(RouteImportBytes, AnArchiveThatUnpacksBeyondTheLimitIsRefusedUnread) {
  // 64u << 20 is 67108864 bytes, exactly 64 MB, and still passes. 400u << 20 still fits the 32-bit
  // size field. Both archives are really 138 bytes long, so the refusal rests on the size the
  // directory claims, not on unpacked data.
  EXPECT_TRUE(routeImportBytes({"a.xlsx", "", 100}, zipClaiming(64u << 20)).ok());
  Result<ImportFileKind> bomb = routeImportBytes({"a.xlsx", "", 100}, zipClaiming(400u << 20));
  ASSERT_FALSE(bomb.ok());
  EXPECT_EQ(bomb.error(),
            "This workbook unpacks to more than 64 MB. Choose a smaller workbook or paste only "
            "the registration rows.");
}

TEST(LoadImportText, QuotingFaultIsTheLineSentence) {
  Result<ImportWorkbook> wb = loadImportText("a,b\nc,d\n\"open,e\nf");
  ASSERT_FALSE(wb.ok());
  EXPECT_EQ(wb.error(), "Line 3: unterminated quoted field.");
}

TEST(LoadImportText, OneSheetNamedForTheSourceWithLineNumbers) {
  Result<ImportWorkbook> wb = loadImportText("x;\"a\nb\"\n\ny;z", "teams.csv");
  ASSERT_TRUE(wb.ok());
  const ImportSheet& s = wb.value().sheets.at(0);
  EXPECT_EQ(s.name, "teams.csv");
  EXPECT_EQ(s.rowNumbers, (std::vector<int>{1, 4}));
  EXPECT_EQ(s.rows[0][1], "a\nb");
}

TEST(LoadImportTextFile, ByteOrderMarksUtf8AndWindows1252) {
  // The letter e is written \x65 after a hex escape because such an escape takes in every hex
  // digit that follows. Byte strings holding NUL are given their length: the mark, "Team", "José"
  // and two line feeds make 2 + 8 + 8 + 4 = 22 bytes of UTF-16.
  struct Case {
    std::string bytes;
    std::string cell;
  } cases[] = {
      {"Team\nJos\xC3\xA9 N\xC3\xBA\xC3\xB1\x65z\n", "Jos\u00E9 N\u00FA\u00F1ez"},
      {"\xEF\xBB\xBFTeam\nJos\xC3\xA9\n", "Jos\u00E9"},
      // Excel's "CSV" on Windows: Windows-1252.
      {"Team\nJos\xE9 N\xFA\xF1\x65z \x96 \x80\n", "Jos\u00E9 N\u00FA\u00F1ez \u2013 \u20AC"},
      // Excel's "Unicode text": UTF-16 with its mark, little and big endian.
      {std::string("\xFF\xFET\0e\0a\0m\0\n\0J\0o\0s\0\xE9\0\n\0", 22), "Jos\u00E9"},
      {std::string("\xFE\xFF\0T\0e\0a\0m\0\n\0J\0o\0s\0\xE9\0\n", 22), "Jos\u00E9"},
      {std::string("T\0e\0a\0m\0\n\0A\0n\0n\0\n\0", 18), "Ann"},
      // A control character is never part of a name.
      {std::string("Team\nA\x01nn\0 Lee\n", 14), "Ann Lee"},
  };
  for (const Case& c : cases) {
    Result<ImportWorkbook> wb = loadImportTextFile({"t.csv", "", 8}, c.bytes);
    ASSERT_TRUE(wb.ok()) << c.cell;
    // Two rows also where the text ends in a line feed: the end of the last line does not start a
    // third row.
    ASSERT_EQ(wb.value().sheets[0].rows.size(), 2u) << c.cell;
    EXPECT_EQ(wb.value().sheets[0].rows[1][0], c.cell);
  }
}

TEST(ReadSpreadsheetWorkbook, UsedRangeGivesRowsColumnsAndNumbers) {
  // The range starts at row 3 and column 2, so the cell at (3, 2) lands in rows[0][0] and its row
  // is numbered 4. Positions in the range without a cell become empty strings.
  ReaderSheet sheet{
      "Roster", ReaderRange{3, 2, 5, 3}, {{3, 2, "Team"}, {4, 2, "Ann\nBo"}, {5, 3, "7"}}};
  ImportWorkbook wb = readSpreadsheetWorkbook("r.xlsx", {sheet, ReaderSheet{"Blank", {}, {}}});
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].rowNumbers, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(wb.sheets[0].rows,
            (std::vector<std::vector<std::string>>{{"Team", ""}, {"Ann\nBo", ""}, {"", "7"}}));
  // A sheet without a used range stays in the workbook, with no rows, so the sheet count still
  // matches the source.
  EXPECT_TRUE(wb.sheets[1].rows.empty());
}

TEST(ReadSpreadsheetWorkbook, FormattingBeyondTheValuesIsNotRows) {
  // The range claims 20000 rows by 41 columns, which would break both the row and the cell limit.
  // Values stand only in rows 0 to 40 of column 0, so 41 rows of one cell are built. The far
  // corner cell has empty text and must not stretch that area.
  ReaderSheet sheet{"Formatted", ReaderRange{0, 0, 19999, 40}, {{0, 0, "Team"}}};
  for (int r = 1; r <= 40; ++r) sheet.cells.push_back({r, 0, "Ann / Bo " + std::to_string(r)});
  sheet.cells.push_back({19999, 40, ""});
  ImportWorkbook wb = readSpreadsheetWorkbook("f.xlsx", {sheet});
  EXPECT_EQ(wb.sheets[0].rows.size(), 41u);
  EXPECT_EQ(wb.sheets[0].rows[0].size(), 1u);
  EXPECT_TRUE(checkImportLimits(wb).empty());
  // Blank rows between values are not counted either; 5001 rows of values are.
  ReaderSheet spaced{"Spaced", ReaderRange{0, 0, 9999, 0}, {}};
  // Values in rows 0, 2, up to 9998 make 5000 rows, just within the limit. The value added in row
  // 9999 makes 5001.
  for (int r = 0; r < 5000; ++r) spaced.cells.push_back({2 * r, 0, "x"});
  EXPECT_TRUE(checkImportLimits(readSpreadsheetWorkbook("s.xlsx", {spaced})).empty());
  spaced.cells.push_back({9999, 0, "x"});
  EXPECT_EQ(checkImportLimits(readSpreadsheetWorkbook("s.xlsx", {spaced})),
            (std::vector<std::string>{"Spaced has more than 5000 rows."}));
}

TEST(ReadSpreadsheetWorkbook, AHugeRangeOfValuesIsNotBuiltBeyondTheLimits) {
  // Two values in opposite corners make the whole range count as used, 1048576 rows by 16384
  // columns, over 17 billion cells. Building it in full would exhaust memory.
  ReaderSheet sheet{
      "Huge", ReaderRange{0, 0, 1048575, 16383}, {{0, 0, "Team"}, {1048575, 16383, "x"}}};
  ImportWorkbook wb = readSpreadsheetWorkbook("h.xlsx", {sheet});
  std::size_t cells = 0;
  for (const auto& row : wb.sheets[0].rows) cells += row.size();
  // Building may run on to the end of the row in which the cell limit is passed, hence one full
  // row of 16384 cells on top of 100001. Enough cells must still be built for checkImportLimits to
  // report the excess.
  EXPECT_LE(cells, 100001u + 16384u);
  EXPECT_EQ(checkImportLimits(wb),
            (std::vector<std::string>{"This workbook has more than 100,000 cells."}));
}

PdfTextItem item(std::string text, double x, double y) {
  // The first four numbers are an identity transformation, and the position comes last, as
  // readPdfWorkbook expects it.
  return {std::move(text), {1, 0, 0, 1, x, y}};
}

TEST(ReadPdfWorkbook, LinesByFirstItemYAndBlankPagesSkipped) {
  // B is 1.5 from A's 700.0 and joins its line. C is only 1.5 from B but 3.0 from A, the line's
  // first item, so it starts another. The item with two numbers has no position and appears in no
  // row.
  PdfPage page1{item("A", 10, 700.0), item("B", 50, 701.5), item("C", 10, 703.0), {"x", {1, 2}}};
  ImportWorkbook wb = readPdfWorkbook("r.pdf", {page1, {}, {item("Z", 0, 10)}});
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].name, "Page 1");
  // Sheets are named by page number, not by their place among the sheets: the blank second page is
  // left out and the third stays "Page 3".
  EXPECT_EQ(wb.sheets[1].name, "Page 3");
  // The item at 703.0 is compared with the first line's 700.0: a new line, on top.
  EXPECT_EQ(wb.sheets[0].rows, (std::vector<std::vector<std::string>>{{"C"}, {"A", "B"}}));
  EXPECT_EQ(wb.sheets[0].rowNumbers, (std::vector<int>{1, 2}));
}

TEST(ReadPdfWorkbook, UnderAHeaderItemsGoToTheColumnTheirXFallsIn) {
  // Larger y is higher on the page. "Bo Ng" at 245 lies between the headers at 200 and 400, so it
  // joins the Team cell after a space.
  PdfPage page{item("Division", 40, 700), item("Team", 200, 700), item("Phone", 400, 700),
               item("Mixed 3.5", 40, 680), item("Ann Lee /", 200, 680), item("Bo Ng", 245, 680),
               item("555", 400, 680),
               // An empty division cell: the team stays in the team column.
               item("Cy Li / Di Ko", 200, 660), item("556", 400, 660)};
  ImportWorkbook wb = readPdfWorkbook("r.pdf", {page});
  EXPECT_EQ(wb.sheets[0].rows[1],
            (std::vector<std::string>{"Mixed 3.5", "Ann Lee / Bo Ng", "555"}));
  EXPECT_EQ(wb.sheets[0].rows[2], (std::vector<std::string>{"", "Cy Li / Di Ko", "556"}));
}

TEST(ReadPdfWorkbook, ARosterLongerThanAPageKeepsItsHeaderOnLaterPages) {
  PdfPage first{item("Division", 40, 700), item("Team", 200, 700), item("Mixed 3.5", 40, 680),
                item("Ann Lee / Bo Ng", 200, 680)};
  // This page has no header line, so its items can be assigned only with the columns of the first
  // page. Its last line is a page footer, which must not become a team.
  PdfPage second{item("Mixed 3.5", 40, 760), item("Cy Li / Di Ko", 200, 760),
                 item("Women 3.0", 40, 740), item("Ed Ma / Fa Lo", 200, 740),
                 item("Page 2 of 2", 280, 60)};
  ImportReview review = inspectPdf({"r.pdf", "", 0}, {first, second}, ImportContext{});
  std::vector<std::pair<std::string, std::string>> teams;
  for (const ImportReviewRow& r : review.rows) teams.emplace_back(r.division, r.team);
  EXPECT_EQ(teams,
            (std::vector<std::pair<std::string, std::string>>{{"Mixed 3.5", "Ann Lee / Bo Ng"},
                                                              {"Mixed 3.5", "Cy Li / Di Ko"},
                                                              {"Women's 3.0", "Ed Ma / Fa Lo"}}));
  // A row set aside on a later page says which page.
  ASSERT_EQ(review.ignoredRows.size(), 1u);
  EXPECT_EQ(review.ignoredRows[0].place, "Page 2 \u00B7 row 3");
  EXPECT_EQ(review.rows[1].source.row, 1);
}

TEST(CheckImportLimits, ExactlyAtALimitIsFineOneMoreIsNot) {
  // Fills every cell with "x", so that rows and cells both count in full.
  auto workbook = [](int sheets, int rows, int width) {
    ImportWorkbook wb;
    for (int s = 0; s < sheets; ++s) {
      ImportSheet sheet;
      sheet.name = "S" + std::to_string(s + 1);
      sheet.rows.assign(rows, std::vector<std::string>(width, "x"));
      wb.sheets.push_back(std::move(sheet));
    }
    return wb;
  };
  EXPECT_TRUE(checkImportLimits(workbook(24, 1, 1)).empty());
  EXPECT_EQ(checkImportLimits(workbook(25, 1, 1)),
            (std::vector<std::string>{"This workbook has 25 sheets; Kovarra supports up to 24."}));
  // 5000 rows of 20 cells are exactly 100,000, so both limits are met at once without a sentence.
  EXPECT_TRUE(checkImportLimits(workbook(1, 5000, 20)).empty());
  EXPECT_EQ(checkImportLimits(workbook(1, 5001, 1)),
            (std::vector<std::string>{"S1 has more than 5000 rows."}));
  // Two sheets of 5000 rows by 11 columns hold 110,000 cells. Neither sheet breaks the row limit,
  // so the cell sentence stands alone.
  EXPECT_EQ(checkImportLimits(workbook(2, 5000, 11)),
            (std::vector<std::string>{"This workbook has more than 100,000 cells."}));
}

TEST(InspectImportFileStart, RoutesAndAnswersInSentences) {
  ImportContext none;
  std::optional<ImportReview> big =
      inspectImportFileStart({"a.xlsx", "", kTenMegabytes + 1}, "", none);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->errors.size(), 1u);
  std::optional<ImportReview> garbage = inspectImportFileStart({"a.pdf", "", 5}, "junk!", none);
  ASSERT_TRUE(garbage);
  EXPECT_EQ(garbage->errors[0],
            "Could not read this workbook: its contents are not in the PDF format.");
  // No review yet: the bytes are a PDF, whose pages must first go through the PDF reader.
  // Delimited text, below, gets its review at once.
  EXPECT_FALSE(inspectImportFileStart({"a.pdf", "", 8}, "%PDF-1.4", none));
  std::optional<ImportReview> text = inspectImportFileStart({"a.csv", "", 9}, "Team\nA / B", none);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rows.size(), 1u);
  EXPECT_EQ(readerFailureReview({"a.xlsx", "", 0}, "").errors[0], "Could not read this workbook.");
}

}  // namespace
}  // namespace kovarra
