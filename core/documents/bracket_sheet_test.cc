/*
 * Builds PDFs from made-up brackets and checks what ends up on their pages. playedTree supplies
 * the matches by a fixed rule, so the expected names, scores and page numbers can be worked out
 * from it; changing its pairing or scores changes the numbers the tests expect. Each test writes
 * the bytes to a file, because qpdf and pdftotext read them from there. Word counts and pages come
 * from placedText, while phrases and line breaks are looked up in the pdftotext output.
 */
#include "core/documents/bracket_sheet.h"

#include <gtest/gtest.h>

#include "core/documents/pdf_words_test_support.h"
#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::embeddedFaces;
using testing::placedText;
using testing::runTool;
using testing::testFonts;
using testing::writeArtefact;

const char* kStages[] = {"Opening Round", "Round of 16", "Quarterfinals", "Semifinals", "Finals"};

// A bracket of 2^rounds places whose first `playedRounds` rounds are played:
// team "T{n}" is seed n, side A always wins 11 to a score that tells the
// match apart (the match's number within its round, from 0).
BracketTree playedTree(std::size_t rounds, std::size_t playedRounds) {
  BracketTree tree;
  tree.divisionName = "Open";
  tree.countsLine = "teams";
  const std::size_t places = std::size_t{1} << rounds;
  std::vector<std::string> winners;
  for (std::size_t r = 0; r < rounds; ++r) {
    // Names are aligned to the end of the list, so two rounds give "Semifinals" and "Finals". With
    // seven rounds, 4 - 6 wraps to a huge unsigned value and the minimum brings it back to 4,
    // inside the array.
    tree.stages.push_back(kStages[std::min<std::size_t>(4, 4 - (rounds - 1 - r))]);
    const std::size_t count = places >> (r + 1);
    std::vector<std::string> next;
    tree.rounds.emplace_back();
    for (std::size_t i = 0; i < count; ++i) {
      BracketMatchBox box;
      if (r == 0) {
        box.a.name = "T" + std::to_string(i + 1);
        // The two seeds of a match add up to places + 1: with 32 places, match 0 is T1 against T32
        // and match 15 is T16 against T17.
        box.b.name = "T" + std::to_string(places - i);
        box.a.seed = "Pool A #" + std::to_string(i + 1);
        box.b.seed = "Pool B #" + std::to_string(places - i);
      } else if (r <= playedRounds) {
        // The first unplayed round still gets names, from the last played one. Later rounds stay
        // nameless, and must not read `winners`, which is empty by then.
        box.a.name = winners[2 * i];
        box.b.name = winners[2 * i + 1];
      }
      if (r < playedRounds) {
        box.played = true;
        box.a.winner = true;
        box.a.score = "11";
        // The remainder keeps a loser's score to one digit, so "11" on a page can only be a
        // winner's score.
        box.b.score = std::to_string(i % 10);
        next.push_back(box.a.name);
      } else {
        box.toPlay = true;
      }
      tree.rounds.back().push_back(box);
    }
    winners = next;
  }
  return tree;
}

TEST(BracketsPdf, ThirtyTwoTeamsFitOneLandscapePageWithEveryNameAndScore) {
  BracketTree tree = playedTree(5, 2);
  // A third-place match with no teams yet must still print its heading, which is looked for below.
  tree.thirdPlace = BracketMatchBox{};
  tree.thirdPlace->toPlay = true;
  BracketSheetInput input{"Cup brackets", "Cup", "May 3, 2025 · Gym", {tree, playedTree(2, 2)}};
  input.trees[1].divisionName = "Senior";
  input.trees[1].champion = "T1";
  Result<std::string> pdf = buildBracketsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("brackets-32", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  EXPECT_EQ(embeddedFaces(path), 5);
  const testing::PlacedText placed = placedText(path);
  ASSERT_EQ(placed.pages.size(), 2u);  // one division per page
  EXPECT_EQ(placed.pages[0].width, 792);
  EXPECT_EQ(placed.pages[0].height, 612);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(placed.offPage().empty()) << placed.offPage().front().text;
  // Every team of the first page: its name once in each round it reached
  // (T1 to T16 won the first round, the odd ones of them the second).
  for (int n = 1; n <= 32; ++n) {
    const std::string name = "T" + std::to_string(n);
    const std::size_t reached = n > 16 ? 1 : n % 2 == 1 ? 3 : 2;
    const std::vector<std::size_t> pages = placed.pagesOf(name);
    // There is one entry per occurrence, and only page 0 is counted because the second division
    // also has T1 to T4. For example, T5 beats T28, then T6, and waits in the quarterfinals: three
    // times.
    EXPECT_EQ(std::count(pages.begin(), pages.end(), 0u), static_cast<long>(reached)) << name;
  }
  // Every played score: 16 + 8 winners' 11s, and each loser's score.
  const std::vector<std::size_t> elevens = placed.pagesOf("11");
  EXPECT_EQ(std::count(elevens.begin(), elevens.end(), 0u), 24);
  EXPECT_EQ(placed.pagesOf("7"), (std::vector<std::size_t>{0, 0}));  // match 7 of each round
  const std::string text = runTool("pdftotext -raw '" + path + "' -").output;
  // Round names are mixed case in kStages but expected in capitals here, while seed labels keep
  // their case.
  for (const char* expected :
       {"OPENING ROUND", "ROUND OF 16", "QUARTERFINALS", "SEMIFINALS", "FINALS", "CHAMPION",
        "THIRD PLACE", "Pool A #1", "Pool B #32", "PLAYOFF BRACKET", "May 3, 2025 · Gym"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

TEST(BracketsPdf, ANameTooLongForItsLinePutsEachPlayerOnALineOfTheirOwn) {
  const std::string a = "Alexandra Montgomery", b = "Bartholomew Vanderbilt";
  BracketTree tree = playedTree(5, 0);
  tree.rounds[0][3].b.name = a + " / " + b;
  Result<std::string> pdf =
      buildBracketsPdf(testFonts(), BracketSheetInput{"Cup brackets", "Cup", "", {tree}});
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("brackets-long-name", pdf.value()).string();
  const std::string text = runTool("pdftotext -raw '" + path + "' -").output;
  // The slash stays at the end of the first player's line.
  EXPECT_NE(text.find(a + " /\n" + b), std::string::npos) << text;
  // fitPdfText turns empty text into "TBD", so empty dates and the unknown names of later rounds
  // must not reach the page through it.
  EXPECT_EQ(text.find("TBD"), std::string::npos) << "an empty date line prints nothing";
  EXPECT_TRUE(placedText(path).offPage().empty());
}

TEST(BracketsPdf, LargerBracketsPrintInPartsOfThirtyTwo) {
  // 128 places make 64 first-round matches, 16 to a part.
  BracketSheetInput input{"Cup brackets", "Cup", "May 3, 2025", {playedTree(7, 1)}};
  Result<std::string> pdf = buildBracketsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("brackets-128", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  const testing::PlacedText placed = placedText(path);
  // Four parts of 32 places, then the last two rounds.
  ASSERT_EQ(placed.pages.size(), 5u);
  EXPECT_TRUE(placed.offPage().empty());
  const std::string text = runTool("pdftotext -raw '" + path + "' -").output;
  EXPECT_NE(text.find("Part 1 of 5"), std::string::npos);
  EXPECT_NE(text.find("Part 5 of 5"), std::string::npos);
  for (int n = 1; n <= 128; ++n) {
    const std::string name = "T" + std::to_string(n);
    const std::vector<std::size_t> pages = placed.pagesOf(name);
    ASSERT_FALSE(pages.empty()) << name;
    // Seeds n and 129 − n meet in the first round: on part (n − 1) / 16.
    const std::size_t part = static_cast<std::size_t>(std::min(n, 129 - n) - 1) / 16;
    // Seed 100 meets seed 29 in match 28, and 28 / 16 puts both on page 1, counted from 0.
    EXPECT_EQ(pages.front(), part) << name;
  }
}

TEST(BracketsPdf, ByesPrintAsByesAndNoBracketPrintsANote) {
  BracketTree tree = playedTree(2, 0);
  tree.rounds[0][0].b = BracketSide{"", "", "", false, true};
  // A match against a bye is never played, so it is not marked for scores to be written in.
  tree.rounds[0][0].toPlay = false;
  Result<std::string> pdf =
      buildBracketsPdf(testFonts(), BracketSheetInput{"Cup brackets", "Cup", "", {tree}});
  ASSERT_TRUE(pdf.ok());
  std::string path = writeArtefact("brackets-bye", pdf.value()).string();
  EXPECT_EQ(placedText(path).pagesOf("BYE").size(), 1u);

  // A sheet without divisions is a success with a note on it, not a failure.
  pdf = buildBracketsPdf(testFonts(), BracketSheetInput{"Cup brackets", "Cup", "", {}});
  ASSERT_TRUE(pdf.ok());
  path = writeArtefact("brackets-none", pdf.value()).string();
  EXPECT_NE(runTool("pdftotext '" + path + "' -").output.find("No brackets to print"),
            std::string::npos);
}

}  // namespace
}  // namespace kovarra
