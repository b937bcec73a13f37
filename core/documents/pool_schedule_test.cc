#include "core/documents/pool_schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "core/documents/pdf_kit.h"
#include "core/documents/pdf_tools_test_support.h"
#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::runTool;
using testing::testFonts;
using testing::writeArtefact;

struct Word {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0;
  int page = 0;
};

// Relies on the tool writing one word element per line and opening a page element before that
// page's words, so counting the openings numbers pages from 1. Escaped characters in a word are
// left as written.
std::vector<Word> wordsOf(const std::string& path) {
  const std::string out = runTool("pdftotext -bbox '" + path + "' -").output;
  std::vector<Word> words;
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  int page = 0;
  std::size_t pos = 0;
  while (pos < out.size()) {
    std::size_t end = out.find('\n', pos);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(pos, end - pos);
    pos = end + 1;
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (std::regex_search(line, m, word))
      words.push_back(Word{m[4], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), page});
  }
  return words;
}

ScheduleTeamLine team(std::string name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits without trimming or dropping empty parts, so names need exactly " / " between players.
  // A name without it becomes a single part.
  for (std::size_t at; (at = name.find(" / ", start)) != std::string::npos; start = at + 3)
    parts.push_back(name.substr(start, at - start));
  parts.push_back(name.substr(start));
  return ScheduleTeamLine{name, parts};
}

// Two lines against one, which makes each card 29.49 + 3 * 8.25 = 54.24 high.
ScheduleEntry entry(std::string id, double round, std::string time, double court) {
  return ScheduleEntry{id, "Pool A", round, time, court, team("Ana / Bo"), team("Cy")};
}

// A division with `rounds` rounds of one slot of `perSlot` matches each.
DivisionScheduleModel division(std::string name, int rounds, int perSlot) {
  DivisionScheduleModel d{
      std::move(name), {SchedulePool{"Pool A", {team("Ana / Bo"), team("Cy")}}}, {}, 0};
  for (int r = 1; r <= rounds; ++r) {
    ScheduleRoundBlock block{static_cast<double>(r), {}};
    const std::string time = "2025-05-03T1" + std::to_string(r % 10) + ":00:00.000Z";
    block.timeSlots.push_back(ScheduleTimeSlot{time, std::to_string(r) + ":00 PM", {}});
    // Ids stay distinct for up to 100 matches a slot: the third match of round 2 is "m202". Courts
    // count from 1, so eight matches get courts 1 to 8 whatever court count the input has.
    for (int m = 0; m < perSlot; ++m)
      block.timeSlots.back().matches.push_back(
          entry("m" + std::to_string(r * 100 + m), r, time, m + 1));
    d.matchCount += static_cast<std::size_t>(perSlot);
    d.rounds.push_back(std::move(block));
  }
  return d;
}

TEST(PoolSchedulePdf, HeaderTextsSitWhereTheLayoutPutsThem) {
  PoolScheduleInput input{"Cup schedule", "Cup", "May 3, 2025 · Gym", 1, {division("Open", 1, 1)}};
  Result<std::string> pdf = buildSchedulePdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("schedule-header", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  const std::string fonts = runTool("pdffonts '" + path + "'").output;
  // The tool prints two heading lines and then one line per font, so this expects five fonts.
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 5) << fonts;
  const std::string text = runTool("pdftotext -raw '" + path + "' -").output;
  EXPECT_NE(text.find("1 matches · 1 courts"), std::string::npos) << text;
  // Raw mode keeps the order of drawing, so the count follows the name because drawPoolCard draws
  // them one after the other.
  EXPECT_NE(text.find("Pool A 2 teams"), std::string::npos);
  const std::vector<Word> words = wordsOf(path);
  auto find = [&](std::string_view t) {
    // Takes the first match in output order. A miss fails the test but returns an empty word, so
    // the remaining checks still run.
    for (const Word& w : words)
      if (w.text == t) return w;
    ADD_FAILURE() << t;
    return Word{};
  };
  // "POOL PLAY SCHEDULE" ends at 761.76 (its last letter's spacing is not
  // added after it).
  EXPECT_NEAR(find("SCHEDULE").xMax, 761.76, 0.05);
  EXPECT_NEAR(find("courts").xMax, 761.76, 0.05);
  EXPECT_NEAR(find("Open").xMin, 30.24, 0.05);
}

TEST(PoolSchedulePdf, EmptyDivisionAndNoDivision) {
  // With neither pools nor rounds, the division still gets its page, its header and both section
  // headings, each with a short notice below.
  DivisionScheduleModel empty{"Empty", {}, {}, 0};
  Result<std::string> pdf = buildSchedulePdf(
      testFonts(), PoolScheduleInput{"Cup schedule", "Cup", "May 3, 2025", 4, {empty}});
  ASSERT_TRUE(pdf.ok());
  std::string text =
      runTool("pdftotext -raw '" + writeArtefact("schedule-empty", pdf.value()).string() + "' -")
          .output;
  EXPECT_NE(text.find("No teams assigned"), std::string::npos) << text;
  EXPECT_NE(text.find("No scheduled matches"), std::string::npos) << text;
  EXPECT_NE(text.find("0 matches · 4 courts"), std::string::npos) << text;
  pdf = buildSchedulePdf(testFonts(), PoolScheduleInput{"Cup schedule", "Cup", "", 4, {}});
  ASSERT_TRUE(pdf.ok());
  const std::vector<Word> words = wordsOf(writeArtefact("schedule-none", pdf.value()).string());
  // Without a division the page holds "No schedule selected" and nothing else, not even a header.
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, "No");
  EXPECT_NEAR(words[0].xMin, 30.24, 0.05);
}

TEST(PoolSchedulePdf, RoundBlocksMoveWholeToTheNextPage) {
  // Two-line teams in 4-court slots of 8 matches: each block is tall, so a
  // later block that would cross the bottom limit starts the next page.
  PoolScheduleInput input{
      "Cup schedule", "Cup", "May 3, 2025", 4, {division("Open", 6, 8), division("Mixed", 1, 1)}};
  // Blocks of "Open" are 144.195 high, the last 139.095. The first starts at 204.637425, below the
  // header, team card and headings, so rounds 1 and 2 fit on page 1, rounds 3 to 5 on page 2 and
  // round 6 on page 3. "Mixed" then opens page 4.
  Result<std::string> pdf = buildSchedulePdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("schedule-breaks", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  const std::vector<Word> words = wordsOf(path);
  // Every round's label and all eight of its cards are on the same page.
  std::map<std::string, int> roundPage;
  int lastPage = 0, labelPage = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i].text == "Round") {
      // emplace keeps the first page seen for a number, so Round 1 of the second division does not
      // replace the first one's, and the map ends with six keys.
      roundPage.emplace(words[i + 1].text, words[i].page);
      labelPage = words[i].page;
    }
    // Card headings are upper-cased while the header prints "courts", so this matches cards only.
    if (words[i].text == "COURT") {
      EXPECT_EQ(words[i].page, labelPage) << i;
    }
    lastPage = std::max(lastPage, words[i].page);
    EXPECT_LT(words[i].yMin, 581.76);
  }
  ASSERT_EQ(roundPage.size(), 6u);
  // Checks only that the pages render; the images themselves are not compared.
  EXPECT_EQ(runTool("pdftoppm -r 60 -png '" + path + "' '" + path + "'").status, 0);
  EXPECT_GT(roundPage["6"], roundPage["1"]);
  // The second division starts on a fresh page, its header first.
  for (const Word& w : words)
    if (w.text == "Mixed") {
      EXPECT_EQ(w.page, lastPage);
    }
}

// A one-team pool with a short name printed "P..." and "1...": the card now
// widens so that both read whole, side by side.
TEST(PoolSchedulePdf, NarrowPoolCardsKeepTheirHeadingWhole) {
  // One short name per pool makes the team columns narrower than the heading, so the heading
  // decides the card's width.
  DivisionScheduleModel d{
      "Open",
      {SchedulePool{"Pool A", {team("Ana")}}, SchedulePool{"Pool B", {team("Bo")}},
       SchedulePool{"Pool C", {team("Cy")}}},
      {},
      0};
  Result<std::string> pdf = buildSchedulePdf(
      testFonts(), PoolScheduleInput{"Cup schedule", "Cup", "May 3, 2025", 2, {d}});
  ASSERT_TRUE(pdf.ok());
  const std::string text =
      runTool("pdftotext -raw '" + writeArtefact("schedule-narrow", pdf.value()).string() + "' -")
          .output;
  EXPECT_NE(text.find("Pool A"), std::string::npos) << text;
  EXPECT_NE(text.find("1 team"), std::string::npos) << text;
  EXPECT_EQ(text.find("..."), std::string::npos) << text;
  // Cards with room keep their width: 200 pt of names already hold the heading.
  EXPECT_LT(poolCardHeadingWidth(30, 20), 17.34 + 200);
  // 30 + 33.75 is larger than both 20 + 33.75 and 30 + 20 + 10.5.
  EXPECT_NEAR(poolCardHeadingWidth(30, 20), 17.34 + 30 + 33.75 + 0.01, 1e-9);
  // Name and count side by side with a gap once the count is the wider part.
  EXPECT_NEAR(poolCardHeadingWidth(30, 30), 17.34 + 30 + 30 + 10.5 + 0.01, 1e-9);
  EXPECT_NEAR(poolCardHeadingWidth(30, 40), 17.34 + 30 + 40 + 10.5 + 0.01, 1e-9);
}

// 8 pools of 4 teams on 2 courts: 8 time slots of 2 matches a round, so a
// round is taller than a page. Every match's card reaches paper, a round
// continues on the next page under "Round N (continued)", and the section
// heading stays with the first slot.
TEST(PoolSchedulePdf, ARoundTallerThanAPageBreaksBetweenItsTimeSlots) {
  DivisionScheduleModel d{"Open", {}, {}, 0};
  for (int p = 0; p < 8; ++p) {
    SchedulePool pool{"Pool " + std::string(1, static_cast<char>('A' + p)), {}};
    for (int t = 0; t < 4; ++t) pool.teams.push_back(team("Team " + std::to_string(p * 4 + t)));
    d.pools.push_back(pool);
  }
  for (int r = 1; r <= 3; ++r) {
    ScheduleRoundBlock block{static_cast<double>(r), {}};
    for (int k = 0; k < 8; ++k) {
      const std::string time =
          "2025-05-03T" + std::to_string(10 + r) + ":" + std::to_string(10 + k * 5) + ":00.000Z";
      ScheduleTimeSlot slot{time, std::to_string(r) + ":" + std::to_string(10 + k * 5) + " PM", {}};
      for (int c = 1; c <= 2; ++c) {
        ScheduleEntry e{"m" + std::to_string(r * 100 + k * 2 + c),
                        d.pools[k].name,
                        1.0 * r,
                        time,
                        1.0 * c,
                        team("Team " + std::to_string(k * 4 + c - 1)),
                        team("Team " + std::to_string(k * 4 + c + 1))};
        slot.matches.push_back(e);
      }
      block.timeSlots.push_back(slot);
      d.matchCount += 2;
    }
    d.rounds.push_back(block);
  }
  ASSERT_EQ(d.matchCount, 48u);
  Result<std::string> pdf = buildSchedulePdf(
      testFonts(), PoolScheduleInput{"Cup schedule", "Cup", "May 3, 2025", 2, {d}});
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("schedule-tall-rounds", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  EXPECT_EQ(runTool("pdftoppm -r 60 -png '" + path + "' '" + path + "'").status, 0);
  const std::vector<Word> words = wordsOf(path);
  // Every card's court label, each with its slot's time, inside the page.
  std::map<std::string, int> courtsAtTime;
  int cards = 0, continued = 0, headingPage = 0;
  std::map<int, int> cardsOnPage;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    EXPECT_LT(words[i].yMin, 581.76) << words[i].text;
    if (words[i].text == "COURT") {
      ++cards;
      ++cardsOnPage[words[i].page];
    }
    if (words[i].text == "(continued)") ++continued;
    if (words[i].text == "Match" && words[i + 1].text == "schedule") headingPage = words[i].page;
    if (words[i].text == "PM" && i > 0) ++courtsAtTime[words[i - 1].text];
  }
  EXPECT_EQ(cards, 48);
  EXPECT_GE(continued, 3);  // every round continues on a second page
  EXPECT_GT(cardsOnPage[headingPage], 0) << "the heading stands alone";
  // Each of the 24 slot times is printed once.
  EXPECT_EQ(courtsAtTime.size(), 24u);
}

// Nine teams in three pools with long names: the widest card of three name
// columns and the gaps would run past the right margin, so cards that do not
// fit beside each other start the next row.
TEST(PoolSchedulePdf, PoolCardsThatDoNotFitSideBySideStartTheNextRow) {
  DivisionScheduleModel d{"Open", {}, {}, 0};
  for (int p = 0; p < 3; ++p) {
    SchedulePool pool{"Pool " + std::string(1, static_cast<char>('A' + p)), {}};
    for (int t = 0; t < 3; ++t)
      pool.teams.push_back(team("Longname Partnership " + std::to_string(p * 3 + t)));
    d.pools.push_back(pool);
  }
  Result<std::string> pdf = buildSchedulePdf(
      testFonts(), PoolScheduleInput{"Cup schedule", "Cup", "May 3, 2025", 2, {d}});
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("schedule-wide-pools", pdf.value()).string();
  EXPECT_EQ(runTool("pdftoppm -r 60 -png '" + path + "' '" + path + "'").status, 0);
  const std::vector<Word> words = wordsOf(path);
  int counts = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    EXPECT_LE(words[i].xMax, 761.76 + 0.05) << words[i].text;
    if (words[i].text == "3" && words[i + 1].text == "teams") ++counts;
  }
  EXPECT_EQ(counts, 3);
}

}  // namespace
}  // namespace kovarra
