/*
 * Checks the results sheet by building real PDFs, writing each to disk and reading it back with
 * command-line PDF tools, so the assertions are about the text and positions found in the finished
 * document. The block helper supplies divisions of three places. The cases cover a run of
 * divisions that needs a second page, a name too long for its first size, and a sheet without
 * divisions.
 */
#include "core/documents/results_sheet.h"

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

// Teams fill the places from first to third; places without a team become undecided, and teams
// beyond the third are ignored.
ResultsBlock block(std::string name, std::vector<std::string> teams) {
  ResultsBlock b{std::move(name), "Playoffs complete", {}};
  const char* labels[] = {"First", "Second", "Third"};
  for (std::size_t i = 0; i < 3; ++i) {
    const bool decided = i < teams.size();
    b.places.push_back(ResultsPlace{labels[i], decided ? teams[i] : "to be decided", decided});
  }
  return b;
}

TEST(ResultsPdf, EveryPlaceReadsOnThePageAndBlocksAreNeverSplit) {
  ResultsSheetInput input{
      "Cup results", "Cup", "May 3, 2025 · Gym", "41 matches played · 28 teams · 7 divisions", {}};
  for (int d = 0; d < 7; ++d) {
    const std::string n = std::to_string(d + 1);
    std::vector<std::string> teams = {"Gold" + n + " / Ana", "Silver" + n, "Bronze" + n};
    // Leaves second and third undecided, which is also what puts "to be decided" in the text
    // looked for below.
    if (d == 6) teams.resize(1);  // the last division is still playing
    input.blocks.push_back(block("Division" + n, teams));
  }
  Result<std::string> pdf = buildResultsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("results", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  // The sheet's drawing code names only four font roles, so this count does not follow from what
  // is drawn.
  EXPECT_EQ(embeddedFaces(path), 5);
  const std::string text = runTool("pdftotext -raw '" + path + "' -").output;
  for (const char* expected : {"FINAL RESULTS", "41 matches played · 28 teams · 7 divisions",
                               "May 3, 2025 · Gym", "Gold1 / Ana", "to be decided"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  const testing::PlacedText placed = placedText(path);
  // Three blocks fit under the header and four on the page after it, so seven divisions fill
  // exactly two pages.
  ASSERT_EQ(placed.pages.size(), 2u);
  EXPECT_EQ(placed.pages[0].width, 612);
  EXPECT_EQ(placed.pages[0].height, 792);
  EXPECT_TRUE(placed.offPage().empty());
  for (int d = 0; d < 7; ++d) {
    const std::string n = std::to_string(d + 1);
    // The heading must be on one page only, and the first and third places on that same page,
    // which shows the block was not split.
    const std::vector<std::size_t> heading = placed.pagesOf("Division" + n);
    ASSERT_EQ(heading.size(), 1u) << n;
    EXPECT_EQ(placed.pagesOf("Gold" + n), heading) << n;
    // The seventh division has no third team to look for.
    if (d < 6) {
      EXPECT_EQ(placed.pagesOf("Bronze" + n), heading) << n;
    }
  }
}

// Finding the whole name in the text shows that it was made smaller and not shortened. The empty
// counts line is left out of the header.
TEST(ResultsPdf, LongNamesShrinkBeforeTheyAreCut) {
  const std::string longName = "Alexandra Montgomery-Fitzgerald / Bartholomew Vanderbilt";
  ResultsSheetInput input{"Cup results", "Cup", "May 3, 2025", "", {block("Open", {longName})}};
  Result<std::string> pdf = buildResultsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("results-long-name", pdf.value()).string();
  const std::string text = runTool("pdftotext -raw '" + path + "' -").output;
  EXPECT_NE(text.find(longName), std::string::npos) << text;
  EXPECT_TRUE(placedText(path).offPage().empty());
}

// The date and counts are empty too, so the note follows a header holding just its fixed line and
// the tournament's name.
TEST(ResultsPdf, NoDivisionPrintsANote) {
  Result<std::string> pdf =
      buildResultsPdf(testFonts(), ResultsSheetInput{"Cup results", "Cup", "", "", {}});
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("results-empty", pdf.value()).string();
  EXPECT_NE(runTool("pdftotext '" + path + "' -").output.find("No divisions to place"),
            std::string::npos);
}

}  // namespace
}  // namespace kovarra
