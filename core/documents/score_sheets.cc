#include "core/documents/score_sheets.h"

#include <cmath>

#include "core/text/utf8.h"

namespace kovarra {
namespace {

constexpr Rgb kInk{24, 53, 54};
constexpr Rgb kTeal{22, 106, 97};
constexpr Rgb kMeta{66, 99, 92};
constexpr Rgb kLine{223, 231, 224};
constexpr Rgb kScore{113, 135, 128};
constexpr Rgb kCut{238, 243, 240};

constexpr double kPageWidth = 612, kPageHeight = 792, kHalf = 396;
constexpr double kMargin = 64, kContentWidth = 484, kBlockTop = 68;
constexpr double kNameX = 92, kNameWidth = 376;
constexpr double kScoreX = 482, kScoreEnd = 520;
// Between the footer's end and the match code.
constexpr double kCodeGap = 12;
// A name of three or more lines keeps within this height from its first
// line's top (team A's band ends where team B's begins, 53 pt lower).
constexpr double kNameBand = 50;
// The depth of descenders below the baseline, as a share of the size.
constexpr double kDescent = 0.3;

std::vector<std::string> splitPlayers(std::string_view name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = name.find(" / ", start);
    const std::string_view part = trim(
        name.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    // Empty pieces are dropped, so "Ana / " gives one player, not a pair with a blank line.
    if (!part.empty()) parts.emplace_back(part);
    if (at == std::string_view::npos) break;
    start = at + 3;
  }
  return parts;
}

void drawTeam(PdfDocument& document, PdfPage& page, const KitFonts& fonts, std::string_view name,
              double top) {
  const TeamNameLayout layout = fitTeamName(fonts[FontRole::displayBold], name);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    drawPdfText(document, page, layout.lines[i], kNameX,
                top + static_cast<double>(i) * layout.lineGap,
                TextStyle{fonts[FontRole::displayBold], layout.size, kInk, kNameWidth, 0});
  }
  const double lines = static_cast<double>(layout.lines.size());
  // Follows the middle of the lines: one line of size 18 puts the rule 21 below the top, two lines
  // put it 32.5 below.
  const double scoreTop = top + (lines - 1) * layout.lineGap / 2 + layout.size + 3;
  drawPdfRule(document, page, scoreTop, kScoreX, kScoreEnd - kScoreX, 1.2, kScore);
}

void drawSheet(PdfDocument& document, PdfPage& page, const KitFonts& fonts, const ScoreSheet& sheet,
               double s) {
  const PdfFont mono = fonts[FontRole::monoBold];
  drawPdfText(document, page, sheet.court, kMargin, s, TextStyle{mono, 16, kTeal, {}, 0});
  drawPdfTextRight(document, page, sheet.time, kMargin + kContentWidth, s,
                   TextStyle{mono, 16, kTeal, {}, 0});
  drawPdfRule(document, page, s + 40, kMargin, kContentWidth, 1, kLine);
  drawTeam(document, page, fonts, sheet.teamA, s + 94);
  drawTeam(document, page, fonts, sheet.teamB, s + 147);
  drawPdfRule(document, page, s + 202, kMargin, kContentWidth, 1, kLine);
  // The code ends where the time above ends; the footer gives way to it.
  double footerWidth = kContentWidth;
  if (!sheet.code.empty()) {
    drawPdfTextRight(document, page, sheet.code, kMargin + kContentWidth, s + 244,
                     TextStyle{mono, 13, kMeta, {}, 0});
    footerWidth -= measurePdfText(mono, sheet.code, 13) + kCodeGap;
  }
  drawPdfText(document, page, sheet.footer, kMargin, s + 244,
              TextStyle{mono, 13, kMeta, footerWidth, 0});
}

}  // namespace

TeamNameLayout fitTeamName(PdfFont font, std::string_view name) {
  // A name wider than the column at the smallest size fits at none.
  if (const std::optional<PdfTextWidth> width = PdfTextWidth::within(font, name, 14, kNameWidth)) {
    for (double size = 18; size >= 14; size -= 0.5) {
      if (width->at(size) <= kNameWidth) return TeamNameLayout{{width->text()}, size, 23};
    }
  }
  std::vector<std::string> parts = splitPlayers(name);
  bool eachFits = parts.size() >= 2;
  for (const std::string& part : parts)
    eachFits = eachFits && measurePdfText(font, part, 18) <= kNameWidth;
  if (eachFits) {
    if (parts.size() == 2) return TeamNameLayout{std::move(parts), 18, 23};
    // Keep the proportion of size to line gap, at the largest half-point
    // size whose last line's descenders stay inside the band.
    const double n = static_cast<double>(parts.size());
    const double fit = kNameBand / ((n - 1) * 23.0 / 18.0 + 1 + kDescent);
    const double size = std::floor(fit * 2) / 2;
    return TeamNameLayout{std::move(parts), size, size * 23.0 / 18.0};
  }
  return TeamNameLayout{{fitPdfText(font, name, 14, kNameWidth)}, 14, 23};
}

Result<std::string> buildScoreSheetsPdf(const DocumentFonts& fonts, const ScoreSheetsInput& input,
                                        bool compressContent) {
  PdfDocument document;
  document.setCompressContent(compressContent);
  document.setTitle(input.title);
  document.setSubject("Score sheets");
  const KitFonts kit = embedDocumentFonts(document, fonts);
  if (input.sheets.empty()) {
    PdfPage& page = document.addPage(kPageWidth, kPageHeight);
    drawPdfText(document, page, "No score sheets selected", kMargin, kBlockTop,
                TextStyle{kit[FontRole::displayBold], 20, kInk, kContentWidth, 0});
    return document.serialize();
  }
  // An odd last sheet stands alone in the upper half, and the line across the middle is drawn all
  // the same.
  for (std::size_t i = 0; i < input.sheets.size(); i += 2) {
    PdfPage& page = document.addPage(kPageWidth, kPageHeight);
    drawSheet(document, page, kit, input.sheets[i], kBlockTop);
    if (i + 1 < input.sheets.size())
      drawSheet(document, page, kit, input.sheets[i + 1], kHalf + kBlockTop);
    drawPdfRule(document, page, kHalf, kMargin / 2, kPageWidth - kMargin, 0.5, kCut);
  }
  return document.serialize();
}

}  // namespace kovarra
