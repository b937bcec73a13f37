/*
 * Exercises sheet reading end to end, from CSV text through the parser, the layout choice and a
 * walk to the finished review rows. Most cases compare two reduced views, the division and team
 * pairs and the rows set aside with their reasons, and look at single fields where those are not
 * enough. The expected lists are ordered, so they pin the order of output as well as its content.
 * One test calls joinParticipants directly.
 */
#include "core/import/sheet_review.h"

#include <gtest/gtest.h>

#include "core/import/import_sources.h"
#include "core/import/review_sentences.h"
#include "core/import/team_names.h"

namespace kovarra {
namespace {

// Keeps the ignored rows beside the review, since reviewSheet returns them through a separate
// argument.
struct Walked {
  SheetReview sheet;
  std::vector<IgnoredImportRow> ignored;
};

// Passes a sheet count of 1, so no sheet here can be set aside for its name. The name still
// matters, as it may be read as a division.
Walked walk(std::string_view csv, std::string name = "Sheet1",
            const std::vector<Division>& divisions = {}) {
  Result<ImportWorkbook> wb = parseCsvWorkbook(csv, name);
  // EXPECT, not ASSERT, because the fatal macros need a function that returns void.
  EXPECT_TRUE(wb.ok());
  Walked w;
  w.sheet = reviewSheet(wb.value().sheets[0], divisions, 1, w.ignored);
  return w;
}

std::vector<std::pair<std::string, std::string>> teams(const Walked& w) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const ImportReviewRow& r : w.sheet.rows) out.emplace_back(r.division, r.team);
  return out;
}

// Rows are numbered as in the sheet, from 1 with the header included, so the first line under a
// header is row 2.
std::vector<std::pair<int, std::string>> ignoredOf(const Walked& w) {
  std::vector<std::pair<int, std::string>> out;
  for (const IgnoredImportRow& r : w.ignored) out.emplace_back(r.source.row, r.reason);
  return out;
}

using Teams = std::vector<std::pair<std::string, std::string>>;
using Ignored = std::vector<std::pair<int, std::string>>;

TEST(JoinParticipants, SeparatorsParenthesesAndCommas) {
  // A bracketed note after a name is dropped, but text that is bracketed as a whole keeps its
  // content. Empty pieces between or around separators vanish, so "/ Ann // Bo /" still gives two
  // names.
  const std::pair<const char*, const char*> cases[] = {
      {"Ann Lee and Bo Ng", "Ann Lee / Bo Ng"},
      {"Ann Lee & Bo Ng", "Ann Lee / Bo Ng"},
      {"Ann Lee+Bo Ng", "Ann Lee / Bo Ng"},
      {"Ann Lee, Bo Ng", "Ann Lee / Bo Ng"},
      {"John Smith (captain)", "John Smith"},
      {"(TBD)", "TBD"},
      {"/ Ann // Bo /", "Ann / Bo"},
      // A line break inside a cell separates partners.
      {"Cy Li\nDi Ko", "Cy Li / Di Ko"},
      // With another separator present, a comma belongs to a name.
      {"Lee, Ann & Ng, Bo", "Lee, Ann / Ng, Bo"},
      {"Andrea Sandoval", "Andrea Sandoval"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(joinParticipants(in), out) << in;
}

TEST(HeaderWalk, DivisionAndTeamColumns) {
  Walked w = walk("Division,Team\nMixed 3.5,Smith / Jones\nMixed 3.5,Davis / Chen\n");
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Smith / Jones"}, {"Mixed 3.5", "Davis / Chen"}}));
  const ImportReviewRow& r = w.sheet.rows[0];
  EXPECT_EQ(r.reasons, (std::vector<std::string>{kReasonLabelDivision, kReasonTeamColumn}));
  EXPECT_EQ(r.confidence, "high");
  EXPECT_TRUE(r.included);
  // Sheet name, row 2, column 2: the id cites the column the team came from, not the division's.
  EXPECT_EQ(r.id, "Sheet1:2:2");
  EXPECT_EQ(w.sheet.mapping.layout, kLayoutHeaderRow);
  EXPECT_EQ(w.sheet.mapping.divisionColumn, 1);
  EXPECT_EQ(w.sheet.mapping.teamColumn, 2);
}

TEST(HeaderWalk, ParticipantColumnsJoinAndMetadataIsNeverRead) {
  Walked w = walk(
      "Division,Player 1 First Name,Player 1 Last Name,Player 2 First Name,Player 2 Last "
      "Name,Email\nMens 3.5,John,Smith,Bob,Jones,john@example.org\n");
  ASSERT_EQ(w.sheet.rows.size(), 1u);
  EXPECT_EQ(w.sheet.rows[0].team, "John Smith / Bob Jones");
  EXPECT_EQ(w.sheet.rows[0].reasons.back(), kReasonJoinedColumns);
  // The four name columns pair up into two people and all four are cited as the source; the e-mail
  // column is reported in the mapping instead.
  EXPECT_EQ(w.sheet.rows[0].source.columns, (std::vector<int>{2, 3, 4, 5}));
  ASSERT_EQ(w.sheet.mapping.ignoredColumns.size(), 1u);
  EXPECT_EQ(w.sheet.mapping.ignoredColumns[0].column, 6);
  EXPECT_EQ(w.sheet.mapping.ignoredColumns[0].reason, kColumnMetadata);
}

TEST(HeaderWalk, RowsSharingAnIdentifierCombineWithinABlock) {
  // The same number 12 appears on both sides of a blank line and must give two teams, not one team
  // of four. Without a division column both stay unassigned, and only the fallback group tells the
  // blocks apart.
  Walked w = walk("Team #,First Name,Last Name\n12,Ann,Lee\n12,Sue,Kim\n\n12,Cy,Li\n12,Di,Ko\n");
  EXPECT_EQ(teams(w), (Teams{{"", "Ann Lee / Sue Kim"}, {"", "Cy Li / Di Ko"}}));
  // A combined team cites the first of its rows, here 2 of 2 and 3.
  EXPECT_EQ(w.sheet.rows[0].source.row, 2);
  EXPECT_EQ(w.sheet.rows[0].reasons[1], kReasonIdentifierTeams);
  EXPECT_NE(w.sheet.rows[0].fallbackGroup, w.sheet.rows[1].fallbackGroup);
}

TEST(HeaderWalk, SheetNameAndLabelAboveTheHeader) {
  // The header has no division or team column, so the sheet's name has to supply the division.
  Walked named = walk("Player 1,Player 2,Phone\nAnn,Bo,555\n", "Womens 4.0");
  ASSERT_EQ(named.sheet.rows.size(), 1u);
  EXPECT_EQ(named.sheet.rows[0].division, "Womens 4.0");
  EXPECT_EQ(named.sheet.rows[0].reasons[0], kReasonSheetDivision);

  // Both lines above the header are recorded as titles, yet the second still gives its division to
  // the row whose own cell is empty.
  Walked above = walk("Spring Open,\nMixed 3.5,\nDivision,Team\n,Ann / Bo\n", "S");
  EXPECT_EQ(ignoredOf(above), (Ignored{{1, kIgnoredTitle}, {2, kIgnoredTitle}}));
  EXPECT_EQ(teams(above), (Teams{{"Mixed 3.5", "Ann / Bo"}}));
}

TEST(HeaderWalk, LoneLabelsBetweenBlocksAreMarkers) {
  // Here labels stand inside the team column. Each one changes the division for the rows below it
  // and is itself recorded, unlike in the sections walk, where a label that opens a section leaves
  // no ignored entry.
  Walked w = walk("Team,Phone\nMixed 3.5\nAnn / Bo,1\nCy / Di,2\nWomen 3.0\nEd / Fa,3\n");
  EXPECT_EQ(teams(w),
            (Teams{{"Mixed 3.5", "Ann / Bo"}, {"Mixed 3.5", "Cy / Di"}, {"Women 3.0", "Ed / Fa"}}));
  EXPECT_EQ(ignoredOf(w), (Ignored{{2, kIgnoredDivisionMarker}, {5, kIgnoredDivisionMarker}}));

  // Group labels name no division, so the teams wait for one, but the two groups must keep
  // different fallback groups.
  Walked groups = walk("Team,Phone\nGroup 1\nAnn / Bo,1\nGroup 2\nEd / Fa,3\n");
  EXPECT_EQ(ignoredOf(groups), (Ignored{{2, kIgnoredGroupMarker}, {4, kIgnoredGroupMarker}}));
  EXPECT_EQ(teams(groups), (Teams{{"", "Ann / Bo"}, {"", "Ed / Fa"}}));
  EXPECT_NE(groups.sheet.rows[0].fallbackGroup, groups.sheet.rows[1].fallbackGroup);
}

TEST(HeaderWalk, ALastLoneDivisionIsARowWaitingForATeam) {
  // With no team below it, the last "Mixed 3.5" is no marker. It stays as a row of its own, not
  // included until someone supplies the team.
  Walked w = walk("Division,Team\nMixed 3.5,Ann / Bo\nMixed 3.5,\n");
  ASSERT_EQ(w.sheet.rows.size(), 2u);
  const ImportReviewRow& r = w.sheet.rows[1];
  EXPECT_EQ(r.team, "");
  EXPECT_EQ(r.confidence, "low");
  EXPECT_FALSE(r.included);
  EXPECT_EQ(r.warnings, (std::vector<std::string>{kWarningChooseTeam}));
}

TEST(HeaderWalk, TotalsInstructionsAndPageFootersNeverBecomeDivisionsOrTeams) {
  Walked w = walk(
      "Division,Team\nMixed 3.5,Ann / Bo\nTotal teams: 7,\nPlease bring paddles,\nPage 1 of "
      "2,\n,Cy / Di\n");
  EXPECT_EQ(ignoredOf(w), (Ignored{{3, kIgnoredNoise}, {4, kIgnoredNoise}, {5, kIgnoredNoise}}));
  // The unlabelled row takes the last real division, never the total line.
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Ann / Bo"}, {"Mixed 3.5", "Cy / Di"}}));
}

// Registration exports as directors receive them.
TEST(HeaderWalk, SeveralDivisionColumnsJoinInColumnOrder) {
  // Covers three things: the cells are joined from left to right, the empty age cell leaves no
  // stray space, and "Men's 3.5" does not get a second "3.5" from the level column.
  Walked w = walk(
      "Event,Skill Level,Age Group,Full Name,Partner's Name\n"
      "Mixed Doubles,3.5,50+,Ann Lee,Bo Ng\n"
      "Mixed Doubles,4.0,,Cy Li,Di Ko\n"
      "Men's 3.5,3.5,,Ed Ma,Fa Lo\n");
  EXPECT_EQ(teams(w), (Teams{{"Mixed Doubles 3.5 50+", "Ann Lee / Bo Ng"},
                             {"Mixed Doubles 4.0", "Cy Li / Di Ko"},
                             {"Men's 3.5", "Ed Ma / Fa Lo"}}));
}

TEST(HeaderWalk, AnEmptyTeamNameCellTakesThePlayers) {
  // An empty team cell falls back to the players, while a given team name wins over the players
  // beside it. The last reason tells the two apart.
  Walked w = walk(
      "Division,Team Name,Player 1,Player 2\n"
      "Open,,Ann Lee,Bo Ng\n"
      "Open,The Dinks,Cy Li,Di Ko\n");
  EXPECT_EQ(teams(w), (Teams{{"Open", "Ann Lee / Bo Ng"}, {"Open", "The Dinks"}}));
  EXPECT_TRUE(w.sheet.rows[0].included);
  EXPECT_EQ(w.sheet.rows[0].reasons.back(), kReasonJoinedColumns);
  EXPECT_EQ(w.sheet.rows[1].reasons.back(), kReasonTeamColumn);
}

TEST(HeaderWalk, TeamTextIsNeverASectionLabel) {
  // Last initials, ratings in the cell and "Open" in a title.
  Walked w = walk(
      "Summer Open 2025\n"
      "Team,Phone\n"
      "Sarah B / Tom M,1\n"
      "Ann Lee (3.5) / Bo Ng (3.5),2\n"
      "Cy Li / Di Ko,3\n");
  EXPECT_EQ(teams(w),
            (Teams{{"", "Sarah B / Tom M"}, {"", "Ann Lee / Bo Ng"}, {"", "Cy Li / Di Ko"}}));
  EXPECT_EQ(ignoredOf(w), (Ignored{{1, kIgnoredTitle}}));
}

TEST(HeaderWalk, WithdrawnRegistrationsAreSetAsideWithWhy) {
  // Matching has to cope with lower case and a hyphen. "Paid" and an empty status both leave the
  // team in.
  Walked w = walk(
      "Division,Team,Status\n"
      "Open,Ann Lee / Bo Ng,Paid\n"
      "Open,Cy Li / Di Ko,Withdrawn\n"
      "Open,Ed Ma / Fa Lo,cancelled\n"
      "Open,Gil Ho / Ida Ra,Refunded\n"
      "Open,Jo Ki / Lu Mo,Wait-listed\n"
      "Open,Ny Ok / Pe Qu,\n");
  EXPECT_EQ(teams(w), (Teams{{"Open", "Ann Lee / Bo Ng"}, {"Open", "Ny Ok / Pe Qu"}}));
  EXPECT_EQ(ignoredOf(w), (Ignored{{3, kIgnoredWithdrawn},
                                   {4, kIgnoredWithdrawn},
                                   {5, kIgnoredWithdrawn},
                                   {6, kIgnoredWithdrawn}}));
}

TEST(HeaderWalk, ACarriedDivisionSaysSoAndUnreadColumnsAreListed) {
  // Two tables stand side by side and only the left one is read, so Cy Li and Gil Ho give no rows.
  // Columns 6 and 7 are listed as lying beside the table, while the blank column 5 is not listed
  // at all.
  Walked w = walk(
      "Division,Team,Email,Club,,Division,Team\n"
      "Mixed 3.5,Ann Lee / Bo Ng,a@b.org,Elm,,Open,Cy Li / Di Ko\n"
      ",Ed Ma / Fa Lo,e@f.org,Oak,,Open,Gil Ho / Ida Ra\n");
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Ann Lee / Bo Ng"}, {"Mixed 3.5", "Ed Ma / Fa Lo"}}));
  EXPECT_TRUE(w.sheet.rows[0].notes.empty());
  // The second row has no division of its own, takes the one above and carries a note saying so;
  // the first row has no note.
  EXPECT_EQ(w.sheet.rows[1].notes, (std::vector<std::string>{kReasonCarriedDivision}));
  std::vector<std::pair<int, std::string>> columns;
  for (const IgnoredColumn& c : w.sheet.mapping.ignoredColumns)
    columns.emplace_back(c.column, c.reason);
  EXPECT_EQ(columns, (std::vector<std::pair<int, std::string>>{{3, kColumnMetadata},
                                                               {4, kColumnNoRole},
                                                               {6, kColumnBesideTable},
                                                               {7, kColumnBesideTable}}));
}

TEST(SectionsWalk, TeamTextIsNeverASectionLabel) {
  // The last row is the only one under "Women 3.0" and has ratings in it. opensSection accepts it
  // because of the partner separator; without that, the label would open no section.
  Walked w = walk(
      "Summer Open 2025\n"
      "Mixed 3.5\n"
      "Sarah B / Tom M\n"
      "Ann Lee (3.5) / Bo Ng (3.5)\n"
      "Women 3.0\n"
      "Cy Li (4.0) / Di Ko (4.0)\n");
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Sarah B / Tom M"},
                             {"Mixed 3.5", "Ann Lee / Bo Ng"},
                             {"Women 3.0", "Cy Li / Di Ko"}}));
  EXPECT_EQ(ignoredOf(w), (Ignored{{1, kIgnoredTitle}}));
}

TEST(DivisionColumnsWalk, OneTeamPerDivisionColumn) {
  // Teams come out row by row across the columns, so Ed Ma follows Cy Li. The empty cell under
  // "Women 3.0" yields nothing.
  Walked w = walk("Mixed 3.5,Women 3.0\nAnn Lee / Bo Ng,Cy Li / Di Ko\nEd Ma / Fa Lo,\n");
  EXPECT_EQ(w.sheet.mapping.layout, kLayoutDivisionColumns);
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Ann Lee / Bo Ng"},
                             {"Women 3.0", "Cy Li / Di Ko"},
                             {"Mixed 3.5", "Ed Ma / Fa Lo"}}));
  for (const ImportReviewRow& r : w.sheet.rows)
    EXPECT_EQ(r.reasons, (std::vector<std::string>{kReasonColumnHeaderDivision}));
}

TEST(DivisionColumnsWalk, SubHeaderGroupsParticipantsPerSpan) {
  Walked w =
      walk("Mixed 3.5,,Women 3.0,\nPlayer 1,Player 2,Player 1,Player 2\nAnn,Bo,Cy,Di\nTotal,,,\n");
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Ann / Bo"}, {"Women 3.0", "Cy / Di"}}));
  EXPECT_EQ(ignoredOf(w), (Ignored{{2, kIgnoredRepeatedHeader}, {4, kIgnoredNoise}}));
}

TEST(SectionsWalk, OneColumnListInTwoSections) {
  // The blank line is skipped and has no effect on the sections. The counter rises at each label,
  // which gives the groups 1 and 2.
  Walked w = walk("Mixed 3.5\nAnn / Bo\nCy / Di\n\nWomen 3.0\nEd / Fa\nGi / Ho\n");
  EXPECT_EQ(w.sheet.mapping.layout, kLayoutSections);
  ASSERT_EQ(w.sheet.rows.size(), 4u);
  EXPECT_EQ(w.sheet.rows[0].fallbackGroup, "Sheet1::1");
  EXPECT_EQ(w.sheet.rows[3].fallbackGroup, "Sheet1::2");
  EXPECT_EQ(w.sheet.rows[3].division, "Women 3.0");
  EXPECT_EQ(w.sheet.rows[3].reasons[0], kReasonSectionMarker);
  EXPECT_TRUE(w.ignored.empty());
}

TEST(SectionsWalk, SectionHeaderRowGivesTheTeamColumns) {
  // One label is too few for the column layout, and being above the header it also rules out the
  // header layout. The sections walk then takes columns 1 and 2 from the header, and the phone
  // number stays out of the team.
  Walked w = walk("Mixed 3.5,,\nPlayer 1,Player 2,Phone\nAnn,Bo,555\nCy,Di,556\n");
  EXPECT_EQ(teams(w), (Teams{{"Mixed 3.5", "Ann / Bo"}, {"Mixed 3.5", "Cy / Di"}}));
  // The section header is listed once only: openSection records it and step passes over it.
  EXPECT_EQ(ignoredOf(w), (Ignored{{2, kIgnoredSectionHeader}}));
}

TEST(SectionsWalk, NamesWithoutDivisionWaitAndFootersAreSetAside) {
  // A single recognised heading is not enough for the header layout, so the names go through the
  // sections walk, where step sets the "Name" row aside as a header.
  Walked w = walk("Name\nAnn Lee\nBo Ng\nPage 1 of 2\n");
  ASSERT_EQ(w.sheet.rows.size(), 2u);
  EXPECT_EQ(w.sheet.rows[0].reasons, (std::vector<std::string>{kReasonNeedsDivision}));
  EXPECT_EQ(w.sheet.rows[0].warnings, (std::vector<std::string>{kWarningChooseDivision}));
  EXPECT_EQ(w.sheet.rows[0].confidence, "low");
  EXPECT_FALSE(w.sheet.rows[0].included);
  EXPECT_EQ(ignoredOf(w), (Ignored{{1, kIgnoredHeaderOrInstruction}, {4, kIgnoredNoise}}));
}

TEST(SectionsWalk, ASheetOfTitlesAndTotalsYieldsNothing) {
  // "Tournament" marks the first line as preamble while no division is known. The sheet as a whole
  // is then reported as ignored, and both of its rows remain listed with their own reasons.
  Walked w = walk("Spring Tournament\nTotal: 0\n");
  EXPECT_TRUE(w.sheet.rows.empty());
  EXPECT_FALSE(w.sheet.mapping.selected);
  ASSERT_TRUE(w.sheet.ignoredSheet);
  EXPECT_EQ(w.sheet.ignoredSheet->reason, kSheetNoTeams);
  EXPECT_EQ(w.ignored.size(), 2u);
}

}  // namespace
}  // namespace kovarra
