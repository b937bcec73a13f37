#include "core/documents/pdf_kit.h"

#include <gtest/gtest.h>

#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::testFonts;

PdfFont face(FontRole role) {
  return PdfFont{testFonts().faces[static_cast<std::size_t>(role)].get(), 0};
}

TEST(PdfKitText, NormalisesDashesQuotesSpacesAndEllipsis) {
  EXPECT_EQ(normalizePdfText("O\u2019Neil \u201cAce\u201d \u2013 Kim\u00a0\u2014 2\u22121\u2026"),
            "O'Neil \"Ace\" - Kim - 2-1...");
  EXPECT_EQ(asciiFallbackText("Zo\u00eb \u2018Z\u2019 \u65e5"), "Zo? 'Z' ?");
}

TEST(PdfKitText, PrintedCharactersKeepMarksJoinersAndPairsTogether) {
  // e + combining acute; a family joined by zero-width joiners; a flag; an
  // emoji with a skin tone.
  const std::string text =
      "e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467"
      "\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FDx";
  const std::vector<std::string_view> units = printedCharacters(text);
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
  EXPECT_DOUBLE_EQ(measurePdfText(mono, "AB", 10, -0.3), 2 * one - 0.3);
  // A face without the glyph measures the ASCII fallback instead.
  EXPECT_DOUBLE_EQ(measurePdfText(mono, "\u65e5\u672c", 10), measurePdfText(mono, "??", 10));
}

TEST(PdfKitFit, TableOfCases) {
  const PdfFont mono = face(FontRole::mono);  // every glyph 0.6 em: 6 pt at size 10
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

TEST(PdfKitFit, AnEmojiIsCutWholeAndTheRestStillDraws) {
  const PdfFont serif = face(FontRole::displayBold);
  const std::string name = "Zo\u00eb \U0001F44D\U0001F3FD Kim and partners from far away";
  const std::string fitted = fitPdfText(serif, name, 14, 70);
  ASSERT_GE(fitted.size(), 3u);
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  // No half of a surrogate pair or of a sequence is left before the ellipsis.
  EXPECT_TRUE(fitted.rfind("Zo\u00eb", 0) == 0) << fitted;
  const std::string kept = fitted.substr(0, fitted.size() - 3);
  std::size_t total = 0;
  for (std::string_view unit : printedCharacters(kept)) total += unit.size();
  EXPECT_EQ(total, kept.size());
  EXPECT_EQ(name.compare(0, kept.size(), kept), 0);
}

TEST(PdfKitDraw, AFaceWithoutTheGlyphsDrawsTheAsciiFallback) {
  PdfDocument document;
  document.setCompressContent(false);
  const KitFonts fonts = embedDocumentFonts(document, testFonts());
  PdfPage& page = document.addPage(612, 792);
  const std::string printed =
      drawPdfText(document, page, "\u4e2d\u6587 Team", 10, 10,
                  TextStyle{fonts[FontRole::displayBold], 12, {0, 0, 0}, std::nullopt, 0});
  EXPECT_EQ(printed, "\u4e2d\u6587 Team");
  // "?? Team" in glyph ids: seven glyphs.
  const std::size_t open = page.content.find('<'), close = page.content.find('>');
  EXPECT_EQ(close - open - 1, 7u * 4);
}

}  // namespace
}  // namespace kovarra
