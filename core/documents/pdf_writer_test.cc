/*
 * Checks the PDF writer by its output: number formatting, text width, the operators written into a
 * page's content, and the cross-reference table of a serialised document. Most tests build a small
 * document in memory, draw on one page and compare strings, so a change in operator order or
 * number rounding shows up here. Failing input is tested beside working input, for text as well as
 * for path data.
 */
#include "core/documents/pdf_writer.h"

#include <gtest/gtest.h>

#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::testFonts;

TEST(PdfNumber, WritesShortestFormToFourDecimals) {
  // Rounding comes before trimming: 40.239975 becomes 40.2400 and prints as "40.24", while 0.00004
  // rounds to zero and prints as "0".
  const std::pair<double, std::string_view> cases[] = {
      {12, "12"},     {0.5, "0.5"},       {-3.25, "-3.25"}, {40.239975, "40.24"},
      {0.00004, "0"}, {761.76, "761.76"}, {-0.3, "-0.3"},   {0.0863, "0.0863"}};
  for (const auto& [value, text] : cases) {
    std::string out;
    appendPdfNumber(out, value);
    EXPECT_EQ(out, text) << value;
  }
}

TEST(PdfWriter, MeasuresFromTheFacesOwnAdvances) {
  const PdfFontProgram& mono = testFonts()[FontRole::monoBold];
  PdfFont font{&mono, 0};
  // IBM Plex Mono advances every glyph 600 units of 1000.
  Result<double> width = PdfDocument::measureText(font, "Court 12", 16);
  ASSERT_TRUE(width.ok());
  // Eight characters, the space included, at 0.6 of 16 points give 76.8.
  EXPECT_DOUBLE_EQ(width.value(), 8 * 0.6 * 16);
  EXPECT_FALSE(PdfDocument::measureText(font, "日本", 16).ok());
}

TEST(PdfWriter, TextWithACharacterTheFaceLacksDrawsNothing) {
  PdfDocument document;
  PdfFont font =
      document.embedFont(testFonts().faces[static_cast<std::size_t>(FontRole::monoBold)]);
  PdfPage& page = document.addPage(612, 792);
  ASSERT_TRUE(document.drawText(page, "Court", 10, 10, font, 12, {}).ok());
  const std::string before = page.content;
  EXPECT_FALSE(document.drawText(page, "Court \u65e5", 10, 30, font, 12, {}).ok());
  EXPECT_EQ(page.content, before);
  // The codes run from 1 to 5 because the five letters differ and are numbered in order of first
  // use.
  EXPECT_EQ(before, "BT\n/F1 12 Tf\n0 0 0 rg\n10 10 Td\n<00010002000300040005> Tj\nET\n");
}

TEST(PdfWriter, PathDataOtherThanMoveLineCurveCloseFails) {
  PdfDocument document;
  PdfPage& page = document.addPage(100, 100);
  EXPECT_TRUE(document.drawPath(page, "M 1 2 L 3 4 C 1 2 3 4 5 6 Z", 0, 100, {}, {}, 1).ok());
  EXPECT_FALSE(document.drawPath(page, "M 1 2 Q 3 4 5 6", 0, 100, {}, {}, 1).ok());
  EXPECT_FALSE(document.drawPath(page, "M 1", 0, 100, {}, {}, 1).ok());
}

TEST(PdfWriter, PathNumbersReadInEveryFormStrtodReads) {
  // Plain decimals, and the forms only strtod reads: exponents, a bare
  // fraction, a trailing point, hexadecimal, more digits than a double holds.
  PdfDocument document;
  PdfPage& page = document.addPage(100, 100);
  // The origin (10, 100) is added to x and path y is subtracted from 100, so "0x10" (16) lands at
  // y 84 and -2 at 102.
  ASSERT_TRUE(document
                  .drawPath(page, "M 1.25 -2 L 1e1 .5 L 3. 0x10 L 0.1234567890123456789 -0 Z", 10,
                            100, {}, {}, 1)
                  .ok());
  // Skips the colour and line width set-up, leaving the path operators up to the closing "B".
  const std::size_t ops = page.content.find(" w\n") + 3;
  EXPECT_EQ(page.content.substr(ops, page.content.find("B\n") - ops),
            "11.25 102 m\n20 99.5 l\n13 84 l\n10.1235 100 l\nh\n");
}

TEST(PdfWriter, CrossReferenceOffsetsPointAtTheirObjects) {
  PdfDocument document;
  document.setTitle("Spring Open score sheets");
  PdfFont font = document.embedFont(testFonts().faces[0]);
  PdfPage& page = document.addPage(612, 792);
  ASSERT_TRUE(document.drawText(page, "Hello", 10, 10, font, 12, {}).ok());
  const std::string pdf = document.serialize();
  const std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  // Skips the subsection line and the entry of object 0, the head of the free list.
  std::size_t line = pdf.find('\n', pdf.find('\n', xref + 5) + 1) + 1;  // object 1
  // Entries have a fixed length of 20 bytes, so adding 20 reaches the next object until the
  // trailer begins.
  for (int id = 1; pdf.compare(line, 7, "trailer") != 0; ++id, line += 20) {
    const std::size_t offset = std::stoul(pdf.substr(line, 10));
    // The 6 counts the characters of " 0 obj" after the object number.
    EXPECT_EQ(pdf.compare(offset, std::to_string(id).size() + 6, std::to_string(id) + " 0 obj"), 0)
        << id;
  }
}

}  // namespace
}  // namespace kovarra
