/*
 * Draws the final results as a PDF, placing everything by points measured down from the top of a
 * page. buildResultsPdf draws the header on the first page, takes from it the height where blocks
 * may start, and carries that position as a cursor through the divisions. Each block's height is
 * worked out before anything of it is drawn, so the choice of page is made while the block can
 * still move whole. The height sum and the row drawing use the same spacing constants and have to
 * change together.
 */
#include "core/documents/results_sheet.h"

#include "core/documents/pdf_kit.h"
#include "core/documents/shrink_fit.h"

namespace kovarra {
namespace {

constexpr Rgb kInk{24, 53, 54};
constexpr Rgb kGreen{22, 106, 97};
constexpr Rgb kMuted{66, 99, 92};
constexpr Rgb kLight{113, 135, 128};
constexpr Rgb kFill{246, 249, 247};
constexpr Rgb kBorder{223, 231, 224};
constexpr Rgb kWhite{255, 255, 255};
// The badges of first, second and third.
constexpr Rgb kMedals[] = {{176, 136, 20}, {112, 124, 130}, {150, 92, 52}};

// US Letter in points, 72 to the inch. The right edge is 48 + 516 = 564 and the bottom limit 792 -
// 48 = 744, so all four margins are 48.
constexpr double kPageWidth = 612, kPageHeight = 792;
constexpr double kMargin = 48, kContentWidth = 516, kRight = kMargin + kContentWidth;
constexpr double kBottom = kPageHeight - kMargin;
constexpr double kBlockGap = 14, kRowPitch = 32, kRowsTop = 50, kBlockPadding = 8;
// An offset from the block's left edge, not from the page's. The badge covers 16 to 38 of that
// distance, which leaves 10 before the text.
constexpr double kBadge = 22, kTextX = 48;

// Three places give 50 + 3 * 32 + 8 = 154; a block without places still takes 58 for its heading
// and padding.
double blockHeight(const ResultsBlock& block) {
  return kRowsTop + kRowPitch * static_cast<double>(block.places.size()) + kBlockPadding;
}

// The header; answers where the blocks start.
double drawHeader(PdfDocument& document, PdfPage& page, const KitFonts& fonts,
                  const ResultsSheetInput& input) {
  drawPdfText(document, page, "FINAL RESULTS", kMargin, kMargin,
              TextStyle{fonts[FontRole::monoBold], 9, kGreen, kContentWidth / 2, 0.7});
  const ShrunkText name =
      shrinkToFit(fonts[FontRole::displayBold], input.tournamentName, 22, 14, kContentWidth);
  drawPdfText(document, page, name.text, kMargin, kMargin + 16,
              TextStyle{fonts[FontRole::displayBold], name.size, kInk, kContentWidth, 0});
  // A fitted text prints "TBD" when empty: an empty line is left out.
  if (!input.dateLine.empty()) {
    drawPdfText(document, page, input.dateLine, kMargin, kMargin + 46,
                TextStyle{fonts[FontRole::body], 10, kMuted, kContentWidth / 2 - 8, 0});
  }
  // Both lines share one row: each may be 516 / 2 - 8 = 250 wide, which keeps at least 16 between
  // them.
  if (!input.countsLine.empty()) {
    drawPdfTextRight(document, page, input.countsLine, kRight, kMargin + 47,
                     TextStyle{fonts[FontRole::mono], 9, kMuted, kContentWidth / 2 - 8, 0});
  }
  // The rule takes its top before its left edge, the reverse of the text calls.
  drawPdfRule(document, page, kMargin + 64, kMargin, kContentWidth, 1.5, kGreen);
  return kMargin + 82;
}

// The badge's number and colour come from the place's position in the list and not from its label,
// so the places must be in finishing order.
void drawPlace(PdfDocument& document, PdfPage& page, const KitFonts& fonts,
               const ResultsPlace& place, std::size_t index, double x, double width, double top) {
  // Places after the third reuse the third colour, which also keeps the index inside the array.
  const Rgb medal = kMedals[index < 3 ? index : 2];
  (void)drawRoundedBox(document, page, x + 16, top, kBadge, kBadge, kBadge / 2,
                       place.decided ? medal : kWhite, place.decided ? medal : kBorder);
  const std::string number = std::to_string(index + 1);
  const PdfFont mono = fonts[FontRole::monoBold];
  // Measured at the size it is drawn in, 11, so that it centres: a number 7 wide starts (22 - 7) /
  // 2 = 7.5 inside the badge.
  const double numberWidth = measurePdfText(mono, number, 11);
  drawPdfText(document, page, number, x + 16 + (kBadge - numberWidth) / 2, top + 5.5,
              TextStyle{mono, 11, place.decided ? kWhite : kLight, {}, 0});
  drawPdfText(document, page, upperAscii(place.label), x + kTextX, top,
              TextStyle{mono, 7.5, kLight, width - kTextX - 16, 0.8});
  const double textWidth = width - kTextX - 16;
  if (place.decided) {
    const ShrunkText name = shrinkToFit(fonts[FontRole::displayBold], place.text, 13, 8, textWidth);
    drawPdfText(document, page, name.text, x + kTextX, top + 10,
                TextStyle{fonts[FontRole::displayBold], name.size, kInk, textWidth, 0});
  } else {
    drawPdfText(document, page, place.text, x + kTextX, top + 11,
                TextStyle{fonts[FontRole::body], 11, kLight, textWidth, 0});
  }
}

void drawBlock(PdfDocument& document, PdfPage& page, const KitFonts& fonts,
               const ResultsBlock& block, double top) {
  const double height = blockHeight(block);
  (void)drawRoundedBox(document, page, kMargin, top, kContentWidth, height, 6, kFill, kBorder);
  // The heading may take 62% of this width and the status 36%; the remaining 2%, about 10 points,
  // keeps them apart.
  const double inner = kContentWidth - 32;
  const ShrunkText heading =
      shrinkToFit(fonts[FontRole::displayBold], block.divisionName, 15, 10, inner * 0.62);
  drawPdfText(document, page, heading.text, kMargin + 16, top + 14,
              TextStyle{fonts[FontRole::displayBold], heading.size, kGreen, inner * 0.62, 0});
  if (!block.status.empty()) {
    drawPdfTextRight(document, page, block.status, kRight - 16, top + 18,
                     TextStyle{fonts[FontRole::mono], 8, kMuted, inner * 0.36, 0});
  }
  drawPdfRule(document, page, top + 38, kMargin + 16, inner, 0.75, kBorder);
  for (std::size_t i = 0; i < block.places.size(); ++i) {
    drawPlace(document, page, fonts, block.places[i], i, kMargin, kContentWidth,
              top + kRowsTop + kRowPitch * static_cast<double>(i));
  }
}

}  // namespace

Result<std::string> buildResultsPdf(const DocumentFonts& fonts, const ResultsSheetInput& input,
                                    bool compressContent) {
  PdfDocument document;
  document.setCompressContent(compressContent);
  document.setTitle(input.title);
  document.setSubject("Final results");
  const KitFonts kit = embedDocumentFonts(document, fonts);
  // A pointer, because the loop below moves it on to each new page.
  PdfPage* page = &document.addPage(kPageWidth, kPageHeight);
  double cursor = drawHeader(document, *page, kit, input);
  if (input.blocks.empty()) {
    drawPdfText(document, *page, "No divisions to place", kMargin, cursor,
                TextStyle{kit[FontRole::displayBold], 15, kInk, kContentWidth, 0});
  }
  for (const ResultsBlock& block : input.blocks) {
    // With three places a block advances the cursor by 154 + 14 = 168. The first page starts at
    // 130 and holds three, since a fourth at 634 would end at 788, past 744. Later pages have no
    // header, start at 48 and hold four.
    const double height = blockHeight(block);
    // A block moves whole to a new page unless it already starts one.
    if (cursor + height > kBottom && cursor > kMargin) {
      page = &document.addPage(kPageWidth, kPageHeight);
      cursor = kMargin;
    }
    drawBlock(document, *page, kit, block, cursor);
    cursor += height + kBlockGap;
  }
  return document.serialize();
}

}  // namespace kovarra
