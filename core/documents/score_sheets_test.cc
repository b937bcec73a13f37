#include "core/documents/score_sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/documents/pdf_tools_test_support.h"
#include "core/documents/test_fonts.h"

namespace kovarra {
namespace {

using testing::runTool;
using testing::testFonts;
using testing::writeArtefact;

ScoreSheet sheet(std::string court, std::string a, std::string b, std::string code = "") {
  return ScoreSheet{
      std::move(court), "9:05 AM", std::move(a), std::move(b), "Open Doubles - Pool A - Round 1",
      std::move(code)};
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

PdfFont serifBold() { return PdfFont{testFonts().faces[2].get(), 0}; }

double widthAt(std::string_view text, double size) {
  return measurePdfText(serifBold(), text, size);
}

// A name of "m"s and "i"s whose whole width crosses 376 between two sizes:
// too wide at `tooWide`, fitting at `fits`.
std::string nameBetween(double tooWide, double fits) {
  for (int m = 1; m < 80; ++m) {
    for (int i = 0; i < 12; ++i) {
      const std::string name = "Team " + std::string(m, 'm') + std::string(i, 'i');
      if (widthAt(name, tooWide) > 376 && widthAt(name, fits) <= 376) return name;
    }
  }
  return {};
}

TEST(ScoreSheetsTeamName, EachFittingRule) {
  const std::string at16_5 = nameBetween(17, 16.5);
  ASSERT_FALSE(at16_5.empty());
  TeamNameLayout layout = fitTeamName(serifBold(), at16_5);
  EXPECT_EQ(layout.lines, std::vector<std::string>{at16_5});
  EXPECT_EQ(layout.size, 16.5);

  // A pair too wide as a whole at 14 whose players each fit at 18: two lines.
  const std::string player(25, 'n');
  ASSERT_GT(widthAt(player + " / " + player, 14), 376);
  ASSERT_LE(widthAt(player, 18), 376);
  layout = fitTeamName(serifBold(), player + " / " + player);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{player, player}));
  EXPECT_EQ(layout.size, 18);
  EXPECT_EQ(layout.lineGap, 23);

  // One player too wide at 18: one line at 14 with the ellipsis.
  const std::string wide(70, 'n');
  layout = fitTeamName(serifBold(), player + " / " + wide);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.size, 14);
  EXPECT_EQ(layout.lines[0].substr(layout.lines[0].size() - 3), "...");
  EXPECT_LE(widthAt(layout.lines[0], 14), 376);

  // A name that fits at 18 stays whole, its spaces as typed.
  layout = fitTeamName(serifBold(), "Ana  Lopez");
  EXPECT_EQ(layout.lines, std::vector<std::string>{"Ana  Lopez"});
  EXPECT_EQ(layout.size, 18);
}

// Three 18-pt lines 23 pt apart ran from team A's band into team B's first
// line and across the lower rule: three lines now keep inside their band.
TEST(ScoreSheetsTeamName, ThreePlayerNamesStayInsideTheirBand) {
  const std::string player(25, 'n');
  const TeamNameLayout layout = fitTeamName(serifBold(), player + " / " + player + " / " + player);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_LT(layout.size, 18);
  EXPECT_NEAR(layout.lineGap / layout.size, 23.0 / 18.0, 1e-9);
  // The last line's descenders end before the next band's top (53 pt below).
  EXPECT_LT(2 * layout.lineGap + layout.size * 1.3, 53);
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
  // Both pages carry the cut line (its own colour, #EEF3F0), the second too
  // though it holds one sheet.
  const std::string plain = path + ".plain";
  ASSERT_EQ(runTool("qpdf --stream-data=uncompress '" + path + "' '" + plain + "'").status, 0);
  const std::string uncompressed = runTool("cat '" + plain + "'").output;
  std::size_t cuts = 0;
  for (std::size_t at = 0;
       (at = uncompressed.find("0.9333 0.9529 0.9412 RG\n0.5 w\n32 396 m\n580 396 l", at)) !=
       std::string::npos;
       ++at)
    ++cuts;
  EXPECT_EQ(cuts, 2u);
  // The pages as images, kept beside the PDF for looking at.
  const auto render = runTool("pdftoppm -r 60 -png '" + path + "' '" + path + "'");
  EXPECT_EQ(render.status, 0) << render.output;
  EXPECT_TRUE(std::filesystem::exists(path + "-1.png"));
  EXPECT_TRUE(std::filesystem::exists(path + "-2.png"));
}

TEST(ScoreSheetsPdf, TextsSitWhereTheLayoutPutsThem) {
  const std::string player(25, 'n');
  ScoreSheetsInput input{
      "Cup score sheets",
      {sheet("Court 7", "Eli", player + " / " + player, "K7QX"), sheet("Court 8", "Gus", "Hal")}};
  ScoreSheet longFooter = sheet("Court 9", "Ivo", "Jan", "M3RT");
  longFooter.footer = std::string(60, 'W') + " - Pool A - Round 1";
  input.sheets.push_back(longFooter);
  Result<std::string> pdf = buildScoreSheetsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::vector<Word> words = wordsOf(writeArtefact("positions", pdf.value()).string());
  auto find = [&](std::string_view text, std::size_t nth = 0) -> Word {
    for (const Word& w : words)
      if (w.text == text && nth-- == 0) return w;
    ADD_FAILURE() << "no word " << text;
    return {};
  };
  // The court text at x 64; its size-16 line starts at the block top 68.
  EXPECT_NEAR(find("Court").xMin, 64, 0.05);
  EXPECT_NEAR(find("Court").yMin, 68, 1);
  EXPECT_NEAR(find("Court", 1).yMin, 464, 1);
  EXPECT_NEAR(find("Court", 1).xMin, 64, 0.05);
  // The time ends at x 548.
  EXPECT_NEAR(find("AM").xMax, 548, 0.05);
  // Names start at x 92; team B's two lines are 23 pt apart, the second
  // sheet's names 396 pt below the first's.
  const Word eli = find("Eli"), gus = find("Gus");
  EXPECT_NEAR(eli.xMin, 92, 0.05);
  EXPECT_NEAR(gus.yMin - eli.yMin, 396, 0.05);
  EXPECT_NEAR(find(player, 1).yMin - find(player, 0).yMin, 23, 0.05);
  // The match code ends at x 548 on the footer's line; the footer keeps
  // its place, and a long footer is cut before the code.
  EXPECT_NEAR(find("K7QX").xMax, 548, 0.05);
  EXPECT_NEAR(find("K7QX").yMin, find("Open").yMin, 0.05);
  EXPECT_NEAR(find("Open").xMin, 64, 0.05);
  EXPECT_NEAR(find("Open").yMin, 68 + 244, 1);
  const Word cut = find("M3RT");
  EXPECT_NEAR(cut.xMax, 548, 0.05);
  for (const Word& w : words) {
    if (w.page == cut.page && std::fabs(w.yMin - cut.yMin) < 0.05 && w.text != "M3RT") {
      EXPECT_LT(w.xMax, cut.xMin - 11) << w.text;
    }
  }
}

TEST(ScoreSheetsPdf, NoSheetsGiveOnePageWithTheNoteAndNoCutLine) {
  Result<std::string> pdf =
      buildScoreSheetsPdf(testFonts(), ScoreSheetsInput{"Cup score sheets", {}});
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("no-sheets", pdf.value()).string();
  EXPECT_EQ(runTool("qpdf --check '" + path + "'").status, 0);
  const std::vector<Word> words = wordsOf(path);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].text, "No");
  EXPECT_NEAR(words[0].xMin, 64, 0.05);
  EXPECT_EQ(words[0].page, 1);
  // No line is drawn: the page holds only the text.
  EXPECT_EQ(pdf.value().find(" l\nS"), std::string::npos);
}

// Every script the five faces cover, emoji and decomposed accents: the text
// copied out is the composed text drawn, a character no face has reads "?",
// and a glyph Inter shares between two letters (ι and ɩ) copies out as the
// letter that was drawn.
TEST(ScoreSheetsPdf, NamesInEveryScriptOfTheFacesCopyOutAsDrawn) {
  ScoreSheetsInput input{
      "Scripts score sheets",
      {sheet("Court 1", "Zoë Müller / Łukasz Żak", "Σοφία / Дмитрий"),
       sheet("Court 2", "王芳 / 李娜", "O’Neil – Kim"),
       sheet("Court 3", "Zoe\u0308 Cafe\u0301 Nguye\u0302\u0303n", "Zoë 🏓 Müller"),
       sheet("Court 4", "Ιωάννης Πιερίδης ɩ Ἀθηνᾶ", "Trần Thị Ánh / Phạm Đức")}};
  Result<std::string> pdf = buildScoreSheetsPdf(testFonts(), input);
  ASSERT_TRUE(pdf.ok());
  const std::string path = writeArtefact("scripts", pdf.value()).string();
  const std::string text = runTool("pdftotext '" + path + "' -").output;
  for (std::string_view drawn :
       {"Zoë Müller / Łukasz Żak", "Σοφία / Дмитрий", "?? / ??", "O'Neil - Kim", "Zoë Café Nguyễn",
        "Zoë ? Müller", "Ιωάννης Πιερίδης ɩ Ἀθηνᾶ", "Trần Thị Ánh / Phạm Đức"})
    EXPECT_NE(text.find(drawn), std::string::npos) << drawn << "\n" << text;
}

}  // namespace
}  // namespace kovarra
