/*
 * Checks the drawing kit on real faces: how text is normalised and split, measured, fitted to a
 * width and drawn. Tests of one lone face take it from face(). Tests of fallback or drawing first
 * embed the faces in a PdfDocument, because fallback lists and the font numbers used in page
 * content belong to a document. Widths in proportional faces are checked against sums of smaller
 * measurements, so no glyph width is written down here. The last test reads the page's own
 * operators to see where each run was set.
 */
#include "core/documents/pdf_kit.h"

#include <gtest/gtest.h>

#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::testFonts;

// A face outside any document: it has no fallbacks and its index 0 was not given out by embedFont,
// so it serves for measuring and fitting, not for drawing.
PdfFont face(FontRole role) {
  return PdfFont{testFonts().faces[static_cast<std::size_t>(role)].get(), 0};
}

TEST(PdfKitText, NormalisesDashesQuotesSpacesAndEllipsis) {
  EXPECT_EQ(normalizePdfText("O\u2019Neil \u201cAce\u201d \u2013 Kim\u00a0\u2014 2\u22121\u2026"),
            "O'Neil \"Ace\" - Kim - 2-1...");
  // Each character gives one "?", not each byte: the last one here is three bytes in UTF-8.
  EXPECT_EQ(asciiFallbackText("Zo\u00eb \u2018Z\u2019 \u65e5"), "Zo? 'Z' ?");
}

TEST(PdfKitText, PrintedCharactersKeepMarksJoinersAndPairsTogether) {
  // e + combining acute; a family joined by zero-width joiners; a flag; an
  // emoji with a skin tone.
  const std::string text =
      "e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467"
      "\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FDx";
  const std::vector<std::string_view> units = printedCharacters(text);
  // Twelve code points make five units; the test stops here on another count, since the lines
  // below index the list.
  ASSERT_EQ(units.size(), 5u);
  EXPECT_EQ(units[0], "e\u0301");
  EXPECT_EQ(units[1], "\U0001F468\u200D\U0001F469\u200D\U0001F467");
  EXPECT_EQ(units[2], "\U0001F1EB\U0001F1F7");
  EXPECT_EQ(units[3], "\U0001F44D\U0001F3FD");
  EXPECT_EQ(units[4], "x");
}

TEST(PdfKitMeasure, LetterSpacingFollowsEveryCharacterButTheLast) {
  const PdfFont mono = face(FontRole::mono);
  const double one = measurePdfText(mono, "A", 10);
  EXPECT_DOUBLE_EQ(measurePdfText(mono, "A", 10, -0.3), one);
  // Two characters have one gap between them: 6 + 6 - 0.3 = 11.7 pt.
  EXPECT_DOUBLE_EQ(measurePdfText(mono, "AB", 10, -0.3), 2 * one - 0.3);
  // A face without the glyph measures the ASCII fallback instead.
  EXPECT_DOUBLE_EQ(measurePdfText(mono, "\u65e5\u672c", 10), measurePdfText(mono, "??", 10));
}

TEST(PdfKitFit, TableOfCases) {
  const PdfFont mono = face(FontRole::mono);  // every glyph 0.6 em: 6 pt at size 10
  // "Ana Lopez" is nine characters, 54 pt, so a text exactly as wide as the limit is kept whole.
  // At 53.9 the ellipsis takes 18 pt and leaves 35.9, room for five characters.
  struct Case {
    std::string_view text;
    double maxWidth;
    std::string_view printed;
  } cases[] = {
      {"", 100, "TBD"},
      {" \t\u00a0 ", 100, "TBD"},
      {"Ana  Bo", 100, "Ana Bo"},
      {"Ana Lopez", 54, "Ana Lopez"},
      {"Ana Lopez", 53.9, "Ana L..."},  // 5 + 3 characters: 48 pt
      {"Ana Lopez", 42, "Ana..."},      // the cut after "Ana " drops the space
      {"Ana Lopez", 5, "A..."},         // never fewer than one character
      {"O\u2019Neil \u2013 Kim", 200, "O'Neil - Kim"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitPdfText(mono, c.text, 10, c.maxWidth), c.printed) << c.text;
}

TEST(PdfKitFit, AnEmojiNoFaceHasIsOneQuestionMarkAndTheRestStillDraws) {
  PdfDocument document;
  const KitFonts fonts = embedDocumentFonts(document, testFonts());
  const PdfFont serif = fonts[FontRole::displayBold];
  const std::string name = "Zo\u00eb \U0001F44D\U0001F3FD Kim and partners from far away";
  const std::string fitted = fitPdfText(serif, name, 14, 70);
  // Without three characters the subtraction below would wrap round and substr would throw.
  ASSERT_GE(fitted.size(), 3u);
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  const std::string whole = "Zo\u00eb ? Kim and partners from far away";
  EXPECT_EQ(fitPdfText(serif, name, 14, 1000), whole);
  const std::string kept = fitted.substr(0, fitted.size() - 3);
  // Being longer than the part up to the "?" shows that the text goes on after the emoji instead
  // of stopping there.
  EXPECT_GT(kept.size(), std::string("Zo\u00eb ?").size()) << fitted;
  EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << fitted;
}

TEST(PdfKitFit, ALongTextCutsWhereItsBeginningCuts) {
  PdfDocument document;
  const KitFonts fonts = embedDocumentFonts(document, testFonts());
  const PdfFont serif = fonts[FontRole::displayBold];
  std::string name;
  while (name.size() < 100000) name += "Nguy\u1ec5n Zo\u00eb / \u03a3\u03bf\u03c6\u03af\u03b1 ";
  // The name repeats every 27 bytes, so 400 bytes are 14 repeats and 22 bytes more, which ends
  // between two characters and leaves no broken one.
  const std::string head = name.substr(0, 400);
  // Negative spacing lets more characters fit than their plain widths suggest, so a reading that
  // stops early must allow for it or the two cuts would differ.
  for (double spacing : {0.0, -0.345, 0.5})
    EXPECT_EQ(fitPdfText(serif, name, 14, 376, spacing), fitPdfText(serif, head, 14, 376, spacing));
}

// The fallback faces: a character the chosen face lacks is drawn, and
// measured, with the first face that has it; only what no face has is "?".
TEST(PdfKitFallback, EachCharacterTakesTheFirstFaceThatHasIt) {
  PdfDocument document;
  document.setCompressContent(false);
  const KitFonts fonts = embedDocumentFonts(document, testFonts());
  const PdfFont serif = fonts[FontRole::displayBold], inter = fonts[FontRole::body];
  // Libre Baskerville has no "ễ"; Inter has it.
  EXPECT_DOUBLE_EQ(measurePdfText(serif, "Nguy\u1ec5n", 12),
                   measurePdfText(serif, "Nguy", 12) + measurePdfText(inter, "\u1ec5", 12) +
                       measurePdfText(serif, "n", 12));
  // No letter here is in the chosen face, so the width is the fallback's alone.
  EXPECT_DOUBLE_EQ(measurePdfText(serif, "\u03a3\u03bf\u03c6\u03af\u03b1", 12),
                   measurePdfText(inter, "\u03a3\u03bf\u03c6\u03af\u03b1", 12));
  struct Case {
    std::string_view text;
    std::string_view printed;
  } cases[] = {
      {"Zo\u00eb Nguy\u1ec5n", "Zo\u00eb Nguy\u1ec5n"},
      {"Zo\u00eb \U0001F3D3 M\u00fcller", "Zo\u00eb ? M\u00fcller"},
      {"\u4e2d\u6587 Team", "?? Team"},
      // Decomposed accents are composed first.
      {"Zoe\u0308 Cafe\u0301", "Zo\u00eb Caf\u00e9"},
      // A selector no face has is left out; the heart is Inter's.
      {"\u2764\ufe0f", "\u2764"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitPdfText(serif, c.text, 12, 500), c.printed) << c.text;
    PdfPage& page = document.addPage(612, 792);
    EXPECT_EQ(drawPdfText(document, page, c.text, 10, 10, TextStyle{serif, 12, {}, {}, 0}),
              c.printed);
  }
}

TEST(PdfKitDraw, ARunInAnotherFaceIsSetWhereTheFirstRunEnds) {
  PdfDocument document;
  document.setCompressContent(false);
  const KitFonts fonts = embedDocumentFonts(document, testFonts());
  PdfPage& page = document.addPage(612, 792);
  const PdfFont serif = fonts[FontRole::displayBold];
  drawPdfText(document, page, "Nguy\u1ec5n", 10, 10, TextStyle{serif, 12, {}, {}, 0});
  // Three pieces: Baskerville Bold (F3), Inter (F1), Baskerville Bold.
  std::vector<std::string> setAt;
  for (std::size_t at = page.content.find(" Td"); at != std::string::npos;
       at = page.content.find(" Td", at + 1)) {
    // The point is written as "x y Td" on its own line, so the text from the last line break to "
    // Td" is the two coordinates.
    const std::size_t line = page.content.rfind('\n', at) + 1;
    setAt.push_back(page.content.substr(line, at - line));
  }
  ASSERT_EQ(setAt.size(), 3u) << page.content;
  std::string x;
  // The expected x goes through the writer's own number format, so both sides are rounded to the
  // same four decimals. The y of 770 is 792 - 10 - 12.
  appendPdfNumber(x, 10 + measurePdfText(serif, "Nguy", 12));
  EXPECT_EQ(setAt[1], x + " 770");
  // Resource names count from 1 in the order of embedding, which is role order.
  EXPECT_NE(page.content.find("/F1 12 Tf"), std::string::npos);
  EXPECT_NE(page.content.find("/F3 12 Tf"), std::string::npos);
}

}  // namespace
}  // namespace kovarra
