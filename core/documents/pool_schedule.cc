/*
 * Lays out pool play schedules on landscape pages and returns them as PDF bytes. Each division
 * starts a page with a header, followed by its pool cards and then its rounds of matches. The
 * drawing functions share one Layout, whose cursor is the distance from the top of the page to the
 * next free position. Sizes are computed before anything is drawn, so that page breaks can be
 * chosen first. The measuring and drawing functions therefore have to agree on fonts, paddings and
 * line heights: a change to one needs the same change in the other.
 */
#include "core/documents/pool_schedule.h"

#include <algorithm>
#include <cmath>

#include "core/documents/pdf_kit.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

constexpr Rgb kInk{24, 53, 54}, kPoolText{56, 89, 80}, kGreen{22, 106, 97};
constexpr Rgb kDarkGreen{15, 77, 72}, kMuted{110, 137, 128}, kDate{113, 135, 128};
constexpr Rgb kLightMuted{123, 147, 139}, kPoolFill{251, 253, 251}, kPoolBorder{216, 229, 221};
constexpr Rgb kPoolRule{229, 238, 232}, kMatchFill{245, 250, 247}, kMatchBorder{220, 235, 226};
constexpr Rgb kMatchRule{226, 233, 213}, kRule{223, 231, 224}, kSlotRule{237, 242, 238};
constexpr Rgb kGold{138, 110, 52}, kVs{154, 171, 165};

constexpr double kPageWidth = 792, kPageHeight = 612;
// The content width is 792 - 2 * 30.24 = 731.52.
constexpr double kMargin = 30.24, kContentWidth = 731.52;
// The same margin at the other edges: 612 - 30.24 = 581.76 and 30.24 + 731.52 = 761.76. Page
// breaks compare the cursor with kBottom.
constexpr double kBottom = 581.76, kRight = 761.76;

// Pool cards.
constexpr double kPoolPadV = 6.48, kPoolPadH = 7.92, kPoolHeadingSize = 7.875;
constexpr double kPoolNameSize = 7.125, kPoolLine = 8.625, kPoolRowGap = 3;
constexpr double kPoolNameMax = 75.6, kPoolRadius = 3.75, kPoolSpacing = -0.345;
constexpr double kPoolColumnGap = 10.5, kPoolHeadingRoom = 33.75, kBorder = 0.75;
constexpr double kPoolInset = kBorder + kPoolPadH;  // 8.67
// The width is the inset on both sides, 2 * 8.67. The height is what a card takes besides its team
// rows: 25.329975 above them and 7.479975 below.
constexpr double kPoolFixedHeight = 32.80995, kPoolFixedWidth = 17.34;
constexpr double kPoolGap = 7.2;

// Match cards.
constexpr double kCardInset = 5.07, kCardTeamSize = 6.75, kCardLine = 8.25;
constexpr double kCardMinHeight = 41.25, kCardGap = 3.6;

// Section headings and round blocks.
constexpr double kHeadingHeight = 19.515;
constexpr double kSlotPad = 5.04, kSlotHeading = 14.775;
constexpr double kBlockTop = 1.44, kBlockBottom = 0.72, kBlockMargin = 5.1;

// The state one build passes through its drawing functions. It holds references, so the document,
// fonts and input must outlive it.
struct Layout {
  PdfDocument& document;
  const KitFonts& fonts;
  const PoolScheduleInput& input;
  // Null until the first newPage(), which has to come before any drawing; measuring works without
  // a page.
  PdfPage* page = nullptr;
  double cursor = kMargin;

  // Moves the cursor back to the top margin, so a position computed from it earlier no longer
  // applies. Headings are not repeated here.
  void newPage() {
    page = &document.addPage(kPageWidth, kPageHeight);
    cursor = kMargin;
  }
  void text(std::string_view s, double x, double top, FontRole role, double size, Rgb color,
            std::optional<double> maxWidth = std::nullopt, double spacing = 0) {
    drawPdfText(document, *page, s, x, top, TextStyle{fonts[role], size, color, maxWidth, spacing});
  }
  void textRight(std::string_view s, double right, double top, FontRole role, double size,
                 Rgb color, std::optional<double> maxWidth, double spacing = 0) {
    drawPdfTextRight(document, *page, s, right, top,
                     TextStyle{fonts[role], size, color, maxWidth, spacing});
  }
  double width(std::string_view s, FontRole role, double size, double spacing = 0) const {
    return measurePdfText(fonts[role], s, size, spacing);
  }
};

// Upper-cases the letters of Latin, Greek and Cyrillic that have a simple
// capital; every other character is kept.
std::string upperCased(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = nextCodePoint(text, pos);
    // These ranges lie 0x20 above their capitals: 0xE9 becomes 0xC9. The division sign 0xF7 sits
    // among the letters but is none, and final sigma 0x3C2 has no capital at that distance.
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) ||
        (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) || (cp >= 0x430 && cp <= 0x44F)) {
      cp -= 0x20;
    } else if (cp >= 0x450 && cp <= 0x45F) {
      // This Cyrillic row lies 0x50 above its capitals: 0x451 becomes 0x401.
      cp -= 0x50;
    } else if (cp >= 0x100 && cp <= 0x17F && cp != 0x131 && cp != 0x138 && cp != 0x149 &&
               cp != 0x17F) {
      // Latin Extended-A mostly pairs an even capital with the odd small letter after it, but in
      // these two runs the small letter is even: 0x101 becomes 0x100 and 0x13A becomes 0x139. The
      // characters excluded above have no capital just before them.
      const bool oddLower = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
      if (oddLower ? (cp % 2 == 0) : (cp % 2 == 1)) cp -= 1;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// Gives at least one line, so a team without a name still takes up a row. Sizing and drawing both
// go through here, which keeps the line counts equal.
std::vector<std::string> linesOf(const ScheduleTeamLine& team) {
  if (team.nameParts.empty()) return {"TBD"};
  return team.nameParts;
}

// Gives "-" for no court, "2" for 2.0 and "2.5" for 2.5. The size check comes before the cast, so
// the value fits a long long; negative zero takes the slower path and keeps its sign.
std::string courtText(const std::optional<double>& court) {
  if (!court) return "-";
  // A whole number below 10^15 prints as its digits under %.15g.
  if (std::trunc(*court) == *court && std::fabs(*court) < 1e15 && !std::signbit(*court))
    return std::to_string(static_cast<long long>(*court));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", *court);
  return buffer;
}

// The double becomes a filled optional, so this formats the same way but cannot give "-".
std::string numberText(double value) { return courtText(value); }

// ---- header and headings ------------------------------------------------

void drawHeader(Layout& l, const DivisionScheduleModel& division) {
  // Offsets in the header are taken from e, which is 40.239975 on a fresh page; the cursor ends at
  // 101.777475.
  const double e = l.cursor + 9.999975;
  // The limit of 438.912 is 60% of the content width and the heading at the right gets 35%, so the
  // two leave a gap between them.
  l.text(upperCased(l.input.tournamentName), kMargin, e - 2.000025, FontRole::monoBold, 6.75,
         kMuted, 438.912, 0.945);
  l.text(division.divisionName, kMargin, e + 10.100025, FontRole::displayBold, 16.5, kDarkGreen,
         512.064);
  l.text(l.input.dateLine, kMargin, e + 31.5375, FontRole::body, 7.5, kDate, 512.064, -0.225);
  l.textRight("POOL PLAY SCHEDULE", kRight, e - 0.500025, FontRole::monoBold, 8.25, kGreen, 256.032,
              0.66);
  l.textRight(std::to_string(division.matchCount) + " matches · " + numberText(l.input.courtCount) +
                  " courts",
              kRight, e + 12.399975, FontRole::mono, 6.75, kLightMuted, 256.032);
  drawPdfRule(l.document, *l.page, e + 52.1775, kMargin, kContentWidth, 1.5, kGreen);
  l.cursor = e + 52.1775 + 9.36;
}

// Does not check for room: the caller must have made sure that the heading and the start of its
// content fit on the page.
void drawSectionHeading(Layout& l, std::string_view title) {
  const double t = l.cursor;
  l.text(title, kMargin, t - 0.500025, FontRole::displayBold, 8.625, kInk, kContentWidth - 15,
         -0.3);
  drawPdfRule(l.document, *l.page, t + 13.725, kMargin, kContentWidth, 0.75, kRule);
  l.cursor += kHeadingHeight;
}

// ---- pool cards -------------------------------------------------------------

struct PoolCardSize {
  std::size_t columns = 1;
  std::vector<double> columnWidths;
  // One entry per row of teams, and one even for an empty pool, so the gap count size() - 1 cannot
  // wrap around.
  std::vector<double> rowHeights;
  double width = 0;
  double height = 0;
};

std::string teamCountText(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " team" : " teams");
}

// Teams fill the card row by row. A column is as wide as its widest fitted name and a row as high
// as its team with the most lines; the heading may then widen the card.
PoolCardSize poolCardSize(const Layout& l, const SchedulePool& pool, std::size_t poolCount,
                          double widthLimit) {
  PoolCardSize s;
  // Fewer pools leave more room for each card. With three pools, 7 teams take 3 columns and 3
  // rows.
  const std::size_t most = poolCount == 1 ? 5 : poolCount == 2 ? 4 : 3;
  s.columns = std::clamp<std::size_t>(pool.teams.size(), 1, most);
  s.columnWidths.assign(s.columns, 0);
  const PdfFont font = l.fonts[FontRole::displayBold];
  for (std::size_t i = 0; i < pool.teams.size(); ++i) {
    double widest = 0;
    for (const std::string& line : linesOf(pool.teams[i])) {
      // Measures the text as shortened to the limit, since that is what gets drawn.
      const std::string fitted = fitPdfText(font, line, kPoolNameSize, kPoolNameMax, kPoolSpacing);
      widest = std::max(widest, measurePdfText(font, fitted, kPoolNameSize, kPoolSpacing));
    }
    double& column = s.columnWidths[i % s.columns];
    column = std::max(column, std::min(kPoolNameMax, std::max(widest, 1.0)));
  }
  // Counting an empty pool as one team gives it a single blank row.
  for (std::size_t row = 0; row * s.columns < std::max<std::size_t>(pool.teams.size(), 1); ++row) {
    double height = kPoolLine;
    for (std::size_t i = row * s.columns; i < std::min(pool.teams.size(), (row + 1) * s.columns);
         ++i)
      height = std::max(height, static_cast<double>(linesOf(pool.teams[i]).size()) * kPoolLine);
    s.rowHeights.push_back(height);
  }
  double columns = 0, rows = 0;
  for (double w : s.columnWidths) columns += w;
  for (double h : s.rowHeights) rows += h;
  // Three full columns give 17.34 + 226.8 + 21 = 265.14, more than the 239.04 share of a card in a
  // row of three. Team columns may exceed widthLimit; drawTeamsByPool then puts fewer cards in the
  // row.
  s.width = kPoolFixedWidth + columns + kPoolColumnGap * static_cast<double>(s.columns - 1);
  s.height = kPoolFixedHeight + rows + kPoolRowGap * static_cast<double>(s.rowHeights.size() - 1);
  // Room for the heading: the name and the count whole, side by side,
  // within the share of the row a card may take.
  const double heading =
      poolCardHeadingWidth(l.width(pool.name, FontRole::displayBold, kPoolHeadingSize),
                           l.width(teamCountText(pool.teams.size()), FontRole::mono, 6.75));
  // The heading can widen the card up to widthLimit, beyond which the name is left to be
  // shortened. The content width caps the result.
  s.width = std::min(std::max(s.width, std::min(heading, widthLimit)), kContentWidth);
  return s;
}

void drawPoolCard(Layout& l, const SchedulePool& pool, const PoolCardSize& s, double x, double t) {
  (void)drawRoundedBox(l.document, *l.page, x, t, s.width, s.height, kPoolRadius, kPoolFill,
                       kPoolBorder);
  const double left = x + kPoolInset, inner = s.width - kPoolFixedWidth;
  const std::string count = teamCountText(pool.teams.size());
  // The count is fitted first, because the name gets what it leaves over.
  const std::string fittedCount =
      fitPdfText(l.fonts[FontRole::mono], count, 6.75, inner - kPoolHeadingRoom);
  const double countWidth = l.width(fittedCount, FontRole::mono, 6.75);
  // The name never runs into the count.
  const double nameMax = std::min(inner - kPoolHeadingRoom, inner - countWidth - kPoolColumnGap);
  // The lower bound keeps the limit positive on a very narrow card.
  l.text(pool.name, left, t + kPoolPadV, FontRole::displayBold, kPoolHeadingSize, kGreen,
         std::max(nameMax, 1.0));
  l.textRight(fittedCount, x + s.width - kPoolInset, t + 7.23, FontRole::mono, 6.75, kLightMuted,
              std::nullopt);
  drawPdfRule(l.document, *l.page, t + 20.079975, left, inner, 0.75, kPoolRule);
  double rowTop = t + 25.329975;
  for (std::size_t row = 0; row < s.rowHeights.size(); ++row) {
    double columnX = left;
    for (std::size_t j = 0; j < s.columns; ++j) {
      const std::size_t i = row * s.columns + j;
      // The last row may have fewer teams than columns.
      if (i < pool.teams.size()) {
        const std::vector<std::string> lines = linesOf(pool.teams[i]);
        for (std::size_t k = 0; k < lines.size(); ++k)
          l.text(lines[k], columnX, rowTop + kPoolLine * static_cast<double>(k),
                 FontRole::displayBold, kPoolNameSize, kPoolText, s.columnWidths[j], kPoolSpacing);
      }
      columnX += s.columnWidths[j] + kPoolColumnGap;
    }
    rowTop += s.rowHeights[row] + kPoolRowGap;
  }
}

// Measures the cards, decides on a page break for the heading, groups the cards into rows and then
// draws them.
void drawTeamsByPool(Layout& l, const DivisionScheduleModel& division) {
  const std::size_t poolCount = division.pools.size();
  const std::size_t perRow = poolCount == 1 ? 1 : poolCount == 2 ? 2 : 3;
  // The share is 731.52 for one card per row, 362.16 for two and 239.04 for three.
  const double widthLimit =
      (kContentWidth - kPoolGap * static_cast<double>(perRow - 1)) / static_cast<double>(perRow);
  std::vector<PoolCardSize> sizes;
  double tallest = 0;
  for (const SchedulePool& pool : division.pools) {
    sizes.push_back(poolCardSize(l, pool, poolCount, widthLimit));
    tallest = std::max(tallest, sizes.back().height);
  }
  // Reserves room for the tallest card along with the heading, so the heading does not end up
  // alone at the foot of a page.
  if (l.cursor + kHeadingHeight + (poolCount == 0 ? 16.5 : tallest) > kBottom) l.newPage();
  drawSectionHeading(l, "Teams by pool");
  l.cursor += 0.75;
  if (poolCount == 0) {
    l.text("No teams assigned", kMargin, l.cursor, FontRole::body, 6.75, kDate);
    l.cursor += 18;
    return;
  }
  // Rows of up to perRow cards; a card that would run past the right margin
  // starts the next row.
  std::vector<std::pair<std::size_t, std::size_t>> rows;
  // Each row is a half-open range of pool indexes. It takes its first card without a width check,
  // so the loop always advances. Two cards of 265.14 fit with their gap (537.48), a third does
  // not.
  for (std::size_t p = 0; p < poolCount;) {
    std::size_t end = p + 1;
    double right = kMargin + sizes[p].width;
    // The small tolerance keeps rounding in the sums from pushing out a card that fits exactly.
    while (end < poolCount && end - p < perRow &&
           right + kPoolGap + sizes[end].width <= kMargin + kContentWidth + 1e-9) {
      right += kPoolGap + sizes[end].width;
      ++end;
    }
    rows.emplace_back(p, end);
    p = end;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto [first, end] = rows[r];
    double rowHeight = 0;
    for (std::size_t p = first; p < end; ++p) rowHeight = std::max(rowHeight, sizes[p].height);
    // The first row is left out, as its room was reserved with the heading; a break here would
    // part them.
    if (r > 0 && l.cursor + rowHeight > kBottom) l.newPage();
    double x = kMargin;
    for (std::size_t p = first; p < end; ++p) {
      // Cards in a row share their top edge but keep their own heights; the cursor moves by the
      // tallest.
      drawPoolCard(l, division.pools[p], sizes[p], x, l.cursor);
      x += sizes[p].width + kPoolGap;
    }
    l.cursor += rowHeight;
    if (r + 1 < rows.size()) l.cursor += kPoolGap;
  }
  l.cursor += 12.519975;
}

// ---- match schedule ---------------------------------------------------------

struct SlotGrid {
  // Cards in a slot share one size, so a card's position follows from its index alone.
  std::size_t columns = 1;
  double cardWidth = 0;
  double cardHeight = 0;
  std::size_t rows = 0;
};

SlotGrid slotGrid(const Layout& l, const ScheduleTimeSlot& slot) {
  SlotGrid g;
  // A court count of 2.5 gives 2 columns, 0 gives 1 and 12 gives 8. Clamping before the cast keeps
  // negative and huge values out of the conversion.
  g.columns = static_cast<std::size_t>(std::clamp(std::floor(l.input.courtCount), 1.0, 8.0));
  const double c = static_cast<double>(g.columns);
  // Four columns give (731.52 - 10.8) / 4 = 180.18.
  g.cardWidth = (kContentWidth - kCardGap * (c - 1)) / c;
  g.cardHeight = kCardMinHeight;
  for (const ScheduleEntry& e : slot.matches) {
    const double lines = static_cast<double>(linesOf(e.teamA).size() + linesOf(e.teamB).size());
    // The match with the most lines sets the height for the whole slot. One line per team gives
    // 29.49 + 16.5 = 45.99.
    g.cardHeight = std::max(g.cardHeight, 29.49 + kCardLine * lines);
  }
  // Rounds up: 5 matches in 4 columns take 2 rows, and none take 0.
  g.rows = (slot.matches.size() + g.columns - 1) / g.columns;
  return g;
}

// drawSlot moves the cursor by this same height. Two rows of 45.99 give 120.435, plus 0.75 for the
// rule when another slot follows. The max keeps an empty slot from subtracting a gap.
double slotHeight(const Layout& l, const ScheduleTimeSlot& slot, bool last) {
  const SlotGrid g = slotGrid(l, slot);
  const double rows = static_cast<double>(g.rows);
  return kSlotPad + kSlotHeading + rows * g.cardHeight + kCardGap * std::max(0.0, rows - 1) +
         kSlotPad + (last ? 0 : 0.75);
}

// Includes the margin below the block unless it is the last one, so this equals the cursor
// movement of an unbroken block in drawMatchSchedule.
double blockHeight(const Layout& l, const ScheduleRoundBlock& block, bool lastBlock) {
  double h = kBlockTop + kBlockBottom + (lastBlock ? 0 : kBlockMargin);
  for (std::size_t k = 0; k < block.timeSlots.size(); ++k)
    h += slotHeight(l, block.timeSlots[k], k + 1 == block.timeSlots.size());
  return h;
}

void drawMatchCard(Layout& l, const ScheduleEntry& e, double x, double t, double w, double h) {
  (void)drawRoundedBox(l.document, *l.page, x, t, w, h, 3, kMatchFill, kMatchBorder);
  const double left = x + kCardInset, inner = w - 10.14;
  // The whole line is upper-cased, the pool name included; a match without a court reads "COURT
  // -".
  l.text(upperCased("Court " + courtText(e.courtNumber) + " · " + e.poolName), left, t + 3.069975,
         FontRole::monoBold, 6, kGold, inner, 0.24);
  drawPdfRule(l.document, *l.page, t + 13.92, left, inner, 0.75, kMatchRule);
  const std::vector<std::string> a = linesOf(e.teamA), b = linesOf(e.teamB);
  for (std::size_t i = 0; i < a.size(); ++i)
    l.text(a[i], left, t + 14.67 + kCardLine * static_cast<double>(i), FontRole::displayBold,
           kCardTeamSize, kInk, inner);
  // "VS" and the second team move down by the height of the first team's lines. With one line
  // each, the text ends at 40.92, leaving an inset of 5.07 in a card of 45.99.
  const double shift = kCardLine * static_cast<double>(a.size());
  l.text("VS", left, t + 15.669975 + shift, FontRole::monoBold, 6, kVs, inner);
  for (std::size_t i = 0; i < b.size(); ++i)
    l.text(b[i], left, t + 24.42 + shift + kCardLine * static_cast<double>(i),
           FontRole::displayBold, kCardTeamSize, kInk, inner);
}

// Draws slot k of the block at the cursor; the first slot of a page that
// continues the round says so beside the round's label.
void drawSlot(Layout& l, const ScheduleRoundBlock& block, std::size_t k, bool continued) {
  const ScheduleTimeSlot& slot = block.timeSlots[k];
  const std::size_t count = block.timeSlots.size();
  const bool last = k + 1 == count;
  const double r = l.cursor, n = r + kSlotPad;
  const std::string round =
      "Round " + numberText(block.roundNumber) + (continued ? " (continued)" : "");
  l.text(round, kMargin, n, FontRole::displayBold, 7.875, kGreen, 182.88);
  // Measured from the label as built, so "(continued)" moves the time to the right.
  const double timeX = kMargin + l.width(round, FontRole::displayBold, 7.875) + 6;
  l.text(slot.timeLabel, timeX, n - 2.499975, FontRole::monoBold, 10.5, kGreen, 67.5);
  if (count > 1)
    l.textRight("Time slot " + std::to_string(k + 1) + "/" + std::to_string(count), kRight,
                n + 0.75, FontRole::mono, 6, kLightMuted, 219.456);
  const SlotGrid g = slotGrid(l, slot);
  const double gridTop = n + kSlotHeading;
  for (std::size_t e = 0; e < slot.matches.size(); ++e) {
    // Matches run left to right, then down: with 4 columns, match 5 is in row 1, column 1.
    const double row = static_cast<double>(e / g.columns), col = static_cast<double>(e % g.columns);
    drawMatchCard(l, slot.matches[e], kMargin + col * (g.cardWidth + kCardGap),
                  gridTop + row * (g.cardHeight + kCardGap), g.cardWidth, g.cardHeight);
  }
  const double height = slotHeight(l, slot, last);
  // The rule goes between slots, with kSlotPad left below it before the next slot begins.
  if (!last)
    drawPdfRule(l.document, *l.page, r + height - kSlotPad, kMargin, kContentWidth, 0.75,
                kSlotRule);
  // Set from the slot's top and measured height, which keeps the page break decisions in step with
  // the drawing.
  l.cursor = r + height;
}

// The height the first piece of a block needs below the section heading:
// the whole block when it fits below a heading on a fresh page, else its
// block padding and first slot (the rest continues on the next pages).
double firstPieceHeight(const Layout& l, const ScheduleRoundBlock& block, bool lastBlock) {
  const double whole = blockHeight(l, block, lastBlock);
  // A fresh page leaves 531.504975 below the heading. A block without slots returns here too,
  // since there is no first slot to look at.
  if (kMargin + kHeadingHeight + 0.500025 + whole <= kBottom || block.timeSlots.empty())
    return whole;
  // A single slot is also the last one, so it has no rule below it and needs the block's bottom
  // padding.
  const bool onlySlot = block.timeSlots.size() == 1;
  return kBlockTop + slotHeight(l, block.timeSlots[0], onlySlot) + (onlySlot ? kBlockBottom : 0);
}

void drawMatchSchedule(Layout& l, const DivisionScheduleModel& division) {
  const std::size_t blocks = division.rounds.size();
  const double first = blocks == 0 ? 18 : firstPieceHeight(l, division.rounds[0], blocks == 1);
  // Moves the heading to a new page together with the first piece of the first round.
  if (l.cursor + kHeadingHeight + first > kBottom) l.newPage();
  drawSectionHeading(l, "Match schedule");
  l.cursor += 0.500025;
  if (blocks == 0) {
    l.text("No scheduled matches", kMargin, l.cursor, FontRole::body, 6.75, kDate);
    l.cursor += 18;
    return;
  }
  for (std::size_t b = 0; b < blocks; ++b) {
    const bool lastBlock = b + 1 == blocks;
    const ScheduleRoundBlock& block = division.rounds[b];
    const double height = blockHeight(l, block, lastBlock);
    // A block that fits a page moves whole to a new page; the first block
    // stays under its heading, which was placed to keep room for it.
    if (b > 0 && l.cursor > kMargin && l.cursor + height > kBottom && kMargin + height <= kBottom)
      l.newPage();
    // Evaluated after the possible page change, so a block that was moved whole is normally not
    // split.
    const bool split = l.cursor + height > kBottom;
    l.cursor += kBlockTop;
    for (std::size_t k = 0; k < block.timeSlots.size(); ++k) {
      // A block taller than the room left breaks between its time slots.
      const bool lastSlot = k + 1 == block.timeSlots.size();
      // The last slot has to bring the block's bottom padding onto the page with it.
      const double need =
          slotHeight(l, block.timeSlots[k], lastSlot) + (lastSlot ? kBlockBottom : 0);
      // A first slot moves only in a later block and only with something above it on the page.
      // Otherwise a slot taller than a page would leave blank pages behind without gaining room.
      const bool breakHere = split && l.cursor + need > kBottom &&
                             (k > 0 || (b > 0 && l.cursor > kMargin + kBlockTop));
      if (breakHere) {
        l.newPage();
        l.cursor += kBlockTop;
      }
      // A first slot that moved to a new page begins its round there, so it is not marked as
      // continued.
      drawSlot(l, block, k, breakHere && k > 0);
    }
    l.cursor += kBlockBottom;
    if (!lastBlock) l.cursor += kBlockMargin;
  }
}

}  // namespace

// The reverse of the limits in drawPoolCard: the card width at which name and count both fit
// uncut. A name of 50 and a count of 25 need max(83.75, 58.75, 85.5) = 85.5 inside, so 102.85 in
// all.
double poolCardHeadingWidth(double nameWidth, double countWidth) {
  const double inner = std::max({nameWidth + kPoolHeadingRoom, countWidth + kPoolHeadingRoom,
                                 nameWidth + countWidth + kPoolColumnGap});
  // A hair more, so that the fit's own comparison never cuts a text that
  // was measured to fit exactly.
  return inner + kPoolFixedWidth + 0.01;
}

Result<std::string> buildSchedulePdf(const DocumentFonts& fonts, const PoolScheduleInput& input,
                                     bool compressContent) {
  PdfDocument document;
  document.setCompressContent(compressContent);
  document.setTitle(input.title);
  document.setSubject("Pool play schedule");
  // The faces are embedded once and shared by all divisions.
  const KitFonts kit = embedDocumentFonts(document, fonts);
  Layout l{document, kit, input};
  if (input.divisions.empty()) {
    // Creates the page that the message is drawn on; without it the page pointer would still be
    // null.
    l.newPage();
    l.text("No schedule selected", kMargin, kMargin, FontRole::displayBold, 15, kDarkGreen);
    return document.serialize();
  }
  for (const DivisionScheduleModel& division : input.divisions) {
    // Also resets the cursor, so a division does not depend on where the one before it ended.
    l.newPage();
    drawHeader(l, division);
    drawTeamsByPool(l, division);
    drawMatchSchedule(l, division);
  }
  return document.serialize();
}

}  // namespace kovarra
