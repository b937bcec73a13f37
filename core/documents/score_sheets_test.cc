#include "core/documents/score_sheets.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/documents/pdf_tools_test_support.h"
#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::runTool;
using testing::testFonts;
using testing::writeArtefact;

ScoreSheet sheet(std::string court, std::string a, std::string b) {
  return ScoreSheet{std::move(court), "9:05 AM", std::move(a), std::move(b),
                    "Open Doubles - Pool A - Round 1"};
}

// One word of pdftotext -bbox output: its text and position (top from the
// page's top edge).
struct Word {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int page = 0;
};

std::vector<Word> wordsOf(const std::string& path) {
  const auto run = runTool("pdftotext -bbox '" + path + "' -");
  std::vector<Word> words;
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  int page = 0;
  std::size_t pos = 0;
  const std::string& out = run.output;
  while (pos < out.size()) {
    const std::size_t end = out.find('\n', pos);
    const std::string line = out.substr(pos, end - pos);
    pos = end == std::string::npos ? out.size() : end + 1;
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (std::regex_search(line, m, word))
      words.push_back(
          Word{m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), page});
  }
  return words;
}

TEST(ScoreSheetsPdf, ThreeSheetsMakeTwoPagesThatToolsRead) {
  ScoreSheetsInput input{"Spring Open score sheets",
                         {sheet("Court 1", "Ana Lopez / Bo Kim", "Cy Diaz / Dee Park"),
                          sheet("Court 2", "Eli", "Fay"), sheet("Court -", "Gus", "Hal")}};
  Result<std::string> pdf = buildScoreSheetsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("three-sheets", pdf.value()).string();
  const auto check = runTool("qpdf --check '" + path + "'");
  EXPECT_EQ(check.status, 0) << check.output;
  const auto fonts = runTool("pdffonts '" + path + "'");
  for (std::string_view face : {"Inter-Regular", "LibreBaskerville-Regular",
                                "LibreBaskerville-Bold", "IBMPlexMono-Regular", "IBMPlexMono-Bold"})
    EXPECT_NE(fonts.output.find(face), std::string::npos) << fonts.output;
  const auto text = runTool("pdftotext -layout '" + path + "' -");
  EXPECT_NE(text.output.find("Court 1"), std::string::npos) << text.output;
  const std::vector<Word> words = wordsOf(path);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front().text, "Court");
  EXPECT_NEAR(words.front().xMin, 64, 0.01);
  EXPECT_EQ(words.back().page, 2);
}

}  // namespace
}  // namespace kovarra
