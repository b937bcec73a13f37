/*
 * Draws playoff brackets as landscape PDF pages, one tree after another, with blanks and boxes
 * where names and scores are still to be written by hand. Each tree is first cut into page plans;
 * a plan fixes the geometry, and every line, name and connector on that page is placed from the
 * geometry alone. Distances are counted downward from the top of the page, and text is placed
 * relative to the line it stands on. The geometry keeps each side of a later round level with the
 * middle of the match that feeds it, so the connectors meet without any search for neighbours.
 */
#include "core/documents/bracket_sheet.h"

#include <algorithm>
#include <cmath>

#include "core/documents/pdf_kit.h"
#include "core/documents/shrink_fit.h"

namespace kovarra {
namespace {

constexpr Rgb kInk{24, 53, 54};
constexpr Rgb kGreen{22, 106, 97};
constexpr Rgb kMuted{66, 99, 92};
constexpr Rgb kLight{113, 135, 128};
constexpr Rgb kLine{150, 168, 160};
constexpr Rgb kBox{190, 203, 197};
constexpr Rgb kWhite{255, 255, 255};

// US Letter on its side, in points. The content width leaves the same 30 on the right: 792 - 30 -
// 732 = 30.
constexpr double kPageWidth = 792, kPageHeight = 612;
constexpr double kMargin = 30, kContentWidth = 732, kRight = kMargin + kContentWidth;
// The header's rule is at 74 and the column titles at 84, so the tree must start below both.
constexpr double kTreeTop = 104, kTreeBottom = 586, kTreeHeight = kTreeBottom - kTreeTop;
// The first column is wider: it holds the seed labels too.
constexpr double kFirstColumnWeight = 1.45;
// Both are taken out of a column's width: the connector fills the gap up to the next column's
// lines, and the score width is kept free at the end of every line.
constexpr double kConnector = 6, kScoreWidth = 16;

// One page of a bracket: `depth` rounds from round `firstRound`, whose
// first match is at `firstPosition`; the page with the final also shows the
// champion and the third-place match.
struct PagePlan {
  std::size_t firstRound = 0;
  std::size_t depth = 0;
  std::size_t firstPosition = 0;
  bool withFinal = false;
  std::string part;  // "Part 1 of 3", or empty for a bracket on one page
};

// A tree too deep for one page is cut into equal parts by first-round matches, and a last page
// carries on from the parts' winners. With 4 rounds to a page, 6 rounds would give 4 parts of 8
// first-round matches, then a fifth page with the last 2 rounds, whose 4 sides are the 4 part
// winners.
std::vector<PagePlan> pagesOf(const BracketTree& tree) {
  const std::size_t rounds = tree.rounds.size();
  if (rounds <= kRoundsPerPage) return {PagePlan{0, rounds, 0, true, ""}};
  // This relies on each round having half the matches of the one before, so that every part ends
  // in exactly one match.
  const std::size_t parts = std::size_t{1} << (rounds - kRoundsPerPage);
  const std::size_t perPart = std::size_t{1} << (kRoundsPerPage - 1);
  std::vector<PagePlan> pages;
  const std::string total = std::to_string(parts + 1);
  for (std::size_t k = 0; k < parts; ++k) {
    pages.push_back(PagePlan{0, kRoundsPerPage, k * perPart, false,
                             "Part " + std::to_string(k + 1) + " of " + total});
  }
  pages.push_back(
      PagePlan{kRoundsPerPage, rounds - kRoundsPerPage, 0, true, "Part " + total + " of " + total});
  return pages;
}

struct Geometry {
  double unit = 0;  // the distance between two first-column sides
  double size = 0;  // the text size
  double width = 0;
  double firstWidth = 0;

  double x(std::size_t column) const {
    return kMargin + (column == 0 ? 0 : firstWidth + width * static_cast<double>(column - 1));
  }
  double columnWidth(std::size_t column) const { return column == 0 ? firstWidth : width; }
  // Side `side` (0 or 1) of match `i` of column `c`: the middle of the band
  // of first-column slots it stands for.
  double sideY(std::size_t c, std::size_t i, int side) const {
    // A side in column c stands for 2^c slots. In column 1, side 0 of match 0 lies 1 unit down,
    // which is also the middle of column 0's match 0, whose sides lie at 0.5 and 1.5.
    const double band = std::ldexp(1.0, static_cast<int>(c));
    return kTreeTop + ((2.0 * static_cast<double>(i) + side) * band + band / 2) * unit;
  }
  double centreY(std::size_t c, std::size_t i) const {
    return (sideY(c, i, 0) + sideY(c, i, 1)) / 2;
  }
};

// The players of a team name written "A / B".
std::vector<std::string> splitPlayers(std::string_view name) {
  // Only a slash with a space on each side separates players, so "A/B" stays one name. Empty
  // pieces are dropped, and an empty name gives an empty list.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = name.find(" / ", start);
    const std::string_view part =
        name.substr(start, at == std::string_view::npos ? at : at - start);
    if (!part.empty()) parts.emplace_back(part);
    if (at == std::string_view::npos) return parts;
    start = at + 3;
  }
}

Geometry geometryOf(const PagePlan& plan) {
  Geometry g;
  // The page with the final needs one more column, for the champion.
  const std::size_t columns = plan.depth + (plan.withFinal ? 1 : 0);
  g.width =
      std::min(190.0, kContentWidth / (static_cast<double>(columns) - 1 + kFirstColumnWeight));
  g.firstWidth = g.width * kFirstColumnWeight;
  // The first column has 2^(depth - 1) matches of two sides each. A depth of 5 gives 32 slots of
  // about 15.06 points and text of about 7.5.
  const double slots = std::ldexp(1.0, static_cast<int>(plan.depth));
  g.unit = kTreeHeight / slots;
  // The lower limit of 6.5 also matters to drawName, which clamps between 5.5 and this size less
  // 1; a smaller size would turn those bounds around.
  g.size = std::clamp(g.unit * 0.5, 6.5, 10.0);
  return g;
}

// What the drawing helpers share for one page. It holds references only, so it must not outlive
// the drawPage call that makes it.
struct Drawing {
  PdfDocument& document;
  PdfPage& page;
  const KitFonts& fonts;
  const Geometry& g;
};

// A team's name above its line: on one line, a little smaller when it must
// be; else, for a team of players, one player to a line, smaller still.
void drawName(const Drawing& d, const std::string& text, Rgb color, double x, double width,
              double y) {
  const PdfFont font = d.fonts[FontRole::displayBold];
  const double s = d.g.size;
  const ShrunkText whole = shrinkToFit(font, text, s, std::max(5.5, s - 2.5), width);
  const std::vector<std::string> players = splitPlayers(text);
  if (players.size() < 2 || whole.whole) {
    drawPdfText(d.document, d.page, whole.text, x, y - whole.size - 1.8,
                TextStyle{font, whole.size, color, width, 0});
    return;
  }
  // The two lines keep within the room above the line.
  const double size = std::clamp(d.g.unit * 0.4, 5.5, s - 1);
  // Starts high enough for the last line to end 1.8 above the rule. With a unit of 15.06 the size
  // is about 6.02, and two lines start about 14.45 above the rule, still within one unit.
  double top = y - 1.8 - size * 1.1 * static_cast<double>(players.size() - 1) - size;
  for (std::size_t i = 0; i < players.size(); ++i) {
    // Every line but the last keeps the slash, so the lines read as one team.
    const std::string player = i + 1 < players.size() ? players[i] + " /" : players[i];
    const ShrunkText line = shrinkToFit(font, player, size, 5, width);
    drawPdfText(d.document, d.page, line.text, x, top, TextStyle{font, line.size, color, width, 0});
    top += size * 1.1;
  }
}

// One side: its line from x to `end`, with the seed label, the name or the
// blank to write it on, and the score or the box to write it in.
void drawSide(const Drawing& d, const BracketSide& side, const BracketMatchBox& match, double x,
              double end, double y, double seedWidth) {
  const double s = d.g.size;
  drawPdfRule(d.document, d.page, y, x, end - x, 0.75, kLine);
  double nameX = x + 2;
  if (seedWidth > 0) {
    if (!side.seed.empty()) {
      drawPdfText(d.document, d.page, side.seed, nameX, y - s * 0.78 - 2.2,
                  TextStyle{d.fonts[FontRole::mono], s * 0.78, kLight, seedWidth, 0});
    }
    // The name moves over even when this side has no seed, so that it lines up with the others in
    // the column.
    nameX += seedWidth + 4;
  }
  // The score's room is kept free whether or not there is a score, so a long name cannot run into
  // the box.
  const double nameEnd = end - kScoreWidth - 8;
  if (side.bye) {
    drawPdfText(d.document, d.page, "BYE", nameX, y - s * 0.85 - 2,
                TextStyle{d.fonts[FontRole::mono], s * 0.85, kLight, nameEnd - nameX, 0});
  } else if (!side.name.empty()) {
    drawName(d, side.name, match.played && !side.winner ? kMuted : kInk, nameX, nameEnd - nameX, y);
  }
  // A played match without a score text falls through to the next test and gets a box only if it
  // is also marked as to be played.
  if (match.played && !side.score.empty()) {
    drawPdfTextRight(
        d.document, d.page, side.score, end - 2, y - s - 1.8,
        TextStyle{d.fonts[FontRole::monoBold], s, side.winner ? kInk : kMuted, kScoreWidth, 0});
  } else if (match.toPlay) {
    (void)drawRoundedBox(d.document, d.page, end - 2 - kScoreWidth, y - s - 3.5, kScoreWidth,
                         s + 2.5, 1.5, kWhite, kBox);
  }
}

// A match: its two sides and the connector from them to the next round.
void drawMatch(const Drawing& d, const BracketMatchBox& match, double x, double width, double yA,
               double yB, double seedWidth, bool leadsOn = true) {
  const double end = x + width - kConnector;
  drawSide(d, match.a, match, x, end, yA, seedWidth);
  drawSide(d, match.b, match, x, end, yB, seedWidth);
  // drawLine measures from the bottom of the page and takes colours from 0 to 1, hence the flipped
  // heights and the division by 255.
  d.document.drawLine(d.page, end, kPageHeight - yA, end, kPageHeight - yB, 0.75,
                      PdfColor{kLine.r / 255.0, kLine.g / 255.0, kLine.b / 255.0});
  // The midpoint is the height of the side this match leads to in the next column.
  if (leadsOn) drawPdfRule(d.document, d.page, (yA + yB) / 2, end, kConnector, 0.75, kLine);
}

// The left texts are held to at most 65% of the content width and the right ones to 33%, so the
// two sides cannot meet.
void drawHeader(PdfDocument& document, PdfPage& page, const KitFonts& fonts,
                const BracketSheetInput& input, const BracketTree& tree, const PagePlan& plan) {
  drawPdfText(document, page, upperAscii(input.tournamentName), kMargin, 26,
              TextStyle{fonts[FontRole::monoBold], 7, kMuted, kContentWidth * 0.6, 0.9});
  const ShrunkText name =
      shrinkToFit(fonts[FontRole::displayBold], tree.divisionName, 17, 11, kContentWidth * 0.65);
  drawPdfText(document, page, name.text, kMargin, 38,
              TextStyle{fonts[FontRole::displayBold], name.size, kInk, kContentWidth * 0.65, 0});
  if (!input.dateLine.empty()) {
    drawPdfText(document, page, input.dateLine, kMargin, 60,
                TextStyle{fonts[FontRole::body], 8, kMuted, kContentWidth * 0.65, 0});
  }
  const TextStyle right{fonts[FontRole::mono], 7.5, kMuted, kContentWidth * 0.33, 0};
  drawPdfTextRight(document, page, "PLAYOFF BRACKET", kRight, 26,
                   TextStyle{fonts[FontRole::monoBold], 9, kGreen, kContentWidth * 0.33, 0.7});
  if (!tree.countsLine.empty())
    drawPdfTextRight(document, page, tree.countsLine, kRight, 42, right);
  if (!plan.part.empty()) drawPdfTextRight(document, page, plan.part, kRight, 54, right);
  drawPdfRule(document, page, 74, kMargin, kContentWidth, 1.5, kGreen);
}

void drawPage(PdfDocument& document, PdfPage& page, const KitFonts& fonts, const BracketTree& tree,
              const PagePlan& plan) {
  const Geometry g = geometryOf(plan);
  const Drawing d{document, page, fonts, g};
  const TextStyle title{fonts[FontRole::monoBold], 7, kGreen, {}, 0.6};
  for (std::size_t c = 0; c < plan.depth; ++c) {
    const std::size_t round = plan.firstRound + c;
    const std::vector<BracketMatchBox>& matches = tree.rounds[round];
    // The page's first match halves with each round: a part starting at match 8 of its first round
    // starts at match 4 of the next. tree.stages needs an entry for each round drawn.
    const std::size_t first = plan.firstPosition >> c;
    const std::size_t count = std::size_t{1} << (plan.depth - 1 - c);
    TextStyle columnTitle = title;
    columnTitle.maxWidth = g.columnWidth(c) - kConnector;
    drawPdfText(document, page, upperAscii(tree.stages[round]), g.x(c) + 2, 84, columnTitle);
    // The first round's seed labels share one width, so the names line up.
    double seedWidth = 0;
    if (round == 0) {
      for (std::size_t i = 0; i < count && first + i < matches.size(); ++i) {
        for (const BracketSide* side : {&matches[first + i].a, &matches[first + i].b}) {
          seedWidth =
              std::max(seedWidth, measurePdfText(fonts[FontRole::mono], side->seed, g.size * 0.78));
        }
      }
      // Long seed labels may take at most 40% of the column, which leaves the rest for the names.
      seedWidth = std::min(seedWidth, g.firstWidth * 0.4);
    }
    for (std::size_t i = 0; i < count && first + i < matches.size(); ++i) {
      drawMatch(d, matches[first + i], g.x(c), g.columnWidth(c), g.sideY(c, i, 0), g.sideY(c, i, 1),
                seedWidth);
    }
  }
  if (!plan.withFinal) return;
  const std::size_t last = plan.depth - 1;
  const double x = g.x(plan.depth);
  // The middle of the final is the middle of the tree at any depth, 241 below its top.
  const double y = g.centreY(last, 0);
  const double end = x + g.width - kConnector;
  drawPdfText(document, page, "CHAMPION", x + 2, 84, title);
  // Drawn even without a champion, as the line to write the name on.
  drawPdfRule(document, page, y, x, end - x, 1.2, kGreen);
  if (!tree.champion.empty()) {
    const ShrunkText name =
        shrinkToFit(fonts[FontRole::displayBold], tree.champion, g.size + 1, 5.5, end - x - 4);
    drawPdfText(document, page, name.text, x + 2, y - name.size - 2,
                TextStyle{fonts[FontRole::displayBold], name.size, kInk, end - x - 4, 0});
  }
  if (tree.thirdPlace) {
    // The final's lower side lies at 75% of the tree's height at any depth, so the third-place
    // match, from 80% down, fits beneath it in the same column.
    const double lastX = g.x(last);
    drawPdfText(document, page, "THIRD PLACE", lastX + 2, kTreeTop + kTreeHeight * 0.8, title);
    drawMatch(d, *tree.thirdPlace, lastX, g.columnWidth(last), kTreeTop + kTreeHeight * 0.88,
              kTreeTop + kTreeHeight * 0.97, 0, false);
  }
}

}  // namespace

Result<std::string> buildBracketsPdf(const DocumentFonts& fonts, const BracketSheetInput& input,
                                     bool compressContent) {
  PdfDocument document;
  document.setCompressContent(compressContent);
  document.setTitle(input.title);
  document.setSubject("Playoff brackets");
  const KitFonts kit = embedDocumentFonts(document, fonts);
  bool drawn = false;
  for (const BracketTree& tree : input.trees) {
    // A tree without rounds gets no page; the page plan and the geometry count on at least one
    // round.
    if (tree.rounds.empty()) continue;
    for (const PagePlan& plan : pagesOf(tree)) {
      PdfPage& page = document.addPage(kPageWidth, kPageHeight);
      drawHeader(document, page, kit, input, tree, plan);
      drawPage(document, page, kit, tree, plan);
      drawn = true;
    }
  }
  // With nothing to draw, the document still gets one page that says so.
  if (!drawn) {
    PdfPage& page = document.addPage(kPageWidth, kPageHeight);
    drawPdfText(document, page, "No brackets to print", kMargin, kMargin,
                TextStyle{kit[FontRole::displayBold], 15, kInk, kContentWidth, 0});
  }
  return document.serialize();
}

}  // namespace kovarra
