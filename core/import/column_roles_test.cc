/*
 * Checks header recognition from the smallest unit up: the role of one cell, the slot and grouping
 * of participant columns, the choice of a header row, and finally the layout chosen for a whole
 * sheet. The first two tests exercise column_roles.h, the others the functions of sheet_layout.h.
 * Sheets are built in memory by sheetOf, so each case shows its full input beside the expected
 * result.
 */
#include "core/import/column_roles.h"

#include <gtest/gtest.h>

#include "core/import/sheet_layout.h"

namespace kovarra {
namespace {

// Takes its arguments by value and moves them in. The third member is left value-initialised; a
// test that needs a hidden sheet sets the flag afterwards.
ImportSheet sheetOf(std::string name, std::vector<std::vector<std::string>> rows) {
  return ImportSheet{std::move(name), std::move(rows), {}};
}

// Many of these headers fit more than one rule, so reordering the checks in columnRole or widening
// a word list shows up here.
TEST(ColumnRole, OrderDecidesOverlaps) {
  using R = ColumnRole;
  // Near misses sit beside matches: "Note" is ignored but "Notes" has no role, because a letter
  // follows the word. "Players" does pass, its "s" being read as a one-letter slot.
  const std::pair<const char*, std::optional<R>> cases[] = {
      {"Division", R::Division},
      {"Skill Level", R::Division},
      {"Event Division", R::Division},
      {"Team", R::Team},
      {"Team ID", R::Team},
      {"Team #", R::Team},
      {"Teamname", R::Team},
      {"Registration No", R::Team},
      {"Player", R::Participant},
      {"Players", R::Participant},
      {"Player 1", R::Participant},
      {"player one", R::Participant},
      {"Player A", R::Participant},
      {"Player 2 First Name", R::Participant},
      {"Partner Name", R::Participant},
      {"First Name", R::Participant},
      {"P1", R::Participant},
      {"Team Captain", R::Participant},
      {"Player 1 Email", R::Ignored},
      {"E-mail", R::Ignored},
      {"Phone #", R::Ignored},
      {"Note", R::Ignored},
      {"Notes", std::nullopt},
      {"Emails", std::nullopt},
      {"", std::nullopt},
      {"Ann Lee", std::nullopt},
      // Headers as registration exports write them.
      {"Partner's Name", R::Participant},
      {"Partner\u2019s Name", R::Participant},
      {"Partner Full Name", R::Participant},
      {"Full Name", R::Participant},
      {"Event Name", R::Division},
      {"Event", R::Division},
      {"Age Group", R::Division},
      {"Bracket", R::Division},
      {"Registration Status", R::Ignored},
  };
  // The header text is printed on failure, since the loop would otherwise not show which case
  // broke.
  for (const auto& [cell, role] : cases) EXPECT_EQ(columnRole(cell), role) << cell;
}

TEST(ParticipantSlot, GroupsColumnsBySlot) {
  // The number decides before "first" or "last" is looked at, so the slot is "1" and not the
  // header's remaining words.
  EXPECT_EQ(participantSlot("Player 1 First Name"), "1");
  EXPECT_EQ(participantSlot("player two"), "2");
  EXPECT_EQ(participantSlot("P2 Last Name"), "2");
  EXPECT_EQ(participantSlot("First Name"), "name");
  EXPECT_EQ(participantSlot("Last Name"), "name");
  // Also guards against reading "Partner" as "p" followed by slot "a".
  EXPECT_EQ(participantSlot("Partner"), std::nullopt);

  // Division and Email stand at columns 0 and 5 and are not passed for grouping; the results hold
  // column numbers of the row, not positions in the passed list.
  const std::vector<std::string> header{"Division",           "Player 1 First Name",
                                        "Player 1 Last Name", "Player 2 First Name",
                                        "Player 2 Last Name", "Email"};
  EXPECT_EQ(groupParticipantColumns(header, {1, 2, 3, 4}),
            (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
  EXPECT_EQ(groupParticipantColumns({"First Name", "Last Name"}, {0, 1}),
            (std::vector<std::vector<int>>{{0, 1}}));
  // Neither header names a slot, and two columns without one must not be joined.
  EXPECT_EQ(groupParticipantColumns({"Player", "Partner"}, {0, 1}),
            (std::vector<std::vector<int>>{{0}, {1}}));
}

TEST(FindHeaderRow, ScoresAndPicksTheEarlierOnATie) {
  ImportSheet s = sheetOf("Sheet1", {{"Division", "Player 1 First Name", "Player 1 Last Name",
                                      "Player 2 First Name", "Player 2 Last Name", "Email"}});
  // The assertion ends the test before the result is dereferenced below.
  ASSERT_TRUE(findHeaderRow(s));
  EXPECT_EQ(findHeaderRow(s)->score, 14);

  // Rows count from 0 and the empty one counts too: title 0, empty row 1, header 2.
  ImportSheet titled = sheetOf("Sheet1", {{"Spring Open"}, {}, {"Team", "Phone"}, {"A", "1"}});
  ASSERT_TRUE(findHeaderRow(titled));
  EXPECT_EQ(findHeaderRow(titled)->index, 2);
  EXPECT_EQ(findHeaderRow(titled)->score, 6);

  // Contact columns alone do not make a header row.
  EXPECT_FALSE(findHeaderRow(sheetOf("S", {{"Email", "Phone"}})));
  // Two identical rows score the same, and the upper one must win.
  ImportSheet tie = sheetOf("S", {{"Team"}, {"Team"}});
  EXPECT_EQ(findHeaderRow(tie)->index, 0);
}

TEST(FindDivisionHeaderRow, NeedsTwoLevelColumnsWithNamesBelow) {
  // Both cells of the top row carry a level and both have a name below, so columns 0 and 1 are
  // returned.
  ImportSheet grid = sheetOf("S", {{"Mixed 3.5", "Women 3.0"}, {"Ann Lee / Bo Ng", "Cy Li"}});
  ASSERT_TRUE(findDivisionHeaderRow(grid));
  EXPECT_EQ(findDivisionHeaderRow(grid)->columns, (std::vector<int>{0, 1}));
  // The same two level cells, now beside two that name no division, no longer make a division row.
  ImportSheet crowded =
      sheetOf("S", {{"Mixed 3.5", "Women 3.0", "Sat", "Sun"}, {"Ann Lee", "Cy Li", "x", "y"}});
  EXPECT_FALSE(findDivisionHeaderRow(crowded));
}

TEST(ChooseSheetLayout, FollowsTheRules) {
  const std::vector<Division> none;
  // The last argument is 1 for a file with a single sheet; the next test passes 2 to stand for a
  // workbook.
  EXPECT_EQ(chooseSheetLayout(sheetOf("S", {{"Player 1", "Player 2"}, {"a", "b"}}), none, 1).layout,
            kLayoutHeaderRow);
  // A division title above the header row turns the sheet into sections.
  EXPECT_EQ(chooseSheetLayout(sheetOf("S", {{"Mixed 3.5"}, {"Player 1", "Player 2"}, {"a", "b"}}),
                              none, 1)
                .layout,
            kLayoutSections);
  // The same title no longer starts a section when it only repeats the sheet's name.
  EXPECT_EQ(
      chooseSheetLayout(sheetOf("Mixed 3.5", {{"Mixed 3.5"}, {"Player 1", "Player 2"}}), none, 1)
          .layout,
      kLayoutHeaderRow);
  // A lone "Name" is not enough for a header row under a plain sheet name; the next case shows
  // that it is when the sheet's name gives the division.
  EXPECT_EQ(chooseSheetLayout(sheetOf("Sheet1", {{"Name"}, {"Ann"}}), none, 1).layout,
            kLayoutSections);
  EXPECT_EQ(chooseSheetLayout(sheetOf("Women 4.0", {{"Name"}, {"Ann"}}), none, 1).layout,
            kLayoutHeaderRow);
  // With no header at all, the sheet's name still supplies the division for the rows.
  EXPECT_EQ(chooseSheetLayout(sheetOf("Women 4.0", {{"Ann"}, {"Bo"}}), none, 1).layout,
            kLayoutSheetDivision);
  EXPECT_EQ(chooseSheetLayout(sheetOf("S", {}), none, 1).layout, kLayoutEmpty);
}

TEST(ChooseSheetLayout, SheetNamesAreSetAsideByWholeWordsInWorkbooksOnly) {
  const std::vector<Division> none;
  // Each name is tried with two kinds of content, free text and a contact list under a header, and
  // both must be set aside.
  for (const char* name : {"Notes", "Payments", "Schedule", "Info", "Contact Info", "Scores"}) {
    EXPECT_EQ(chooseSheetLayout(sheetOf(name, {{"Bring paddles"}, {"A"}}), none, 2).layout,
              kLayoutIgnored)
        << name;
    // One name per row is a contact list, not teams.
    EXPECT_EQ(
        chooseSheetLayout(sheetOf(name, {{"Name", "Email"}, {"Ann", "a@b.org"}}), none, 2).layout,
        kLayoutIgnored)
        << name;
  }
  // A real header row is read whatever the sheet's name.
  for (const char* name : {"Player Info", "Team Info", "Registration Info"}) {
    // These names share the word "Info" with the ignored ones above, so only the rows can make the
    // difference.
    EXPECT_EQ(chooseSheetLayout(sheetOf(name, {{"Team"}, {"A"}}), none, 2).layout, kLayoutHeaderRow)
        << name;
    EXPECT_EQ(
        chooseSheetLayout(sheetOf(name, {{"Full Name", "Partner's Name"}, {"A", "B"}}), none, 2)
            .layout,
        kLayoutHeaderRow)
        << name;
  }
  // A hidden sheet is set aside, and says why.
  ImportSheet waitlist = sheetOf("Waitlist", {{"Team"}, {"A / B"}});
  // The rows hold a valid "Team" header, so the hidden flag alone accounts for the result.
  waitlist.hidden = true;
  SheetLayoutChoice hidden = chooseSheetLayout(waitlist, none, 2);
  EXPECT_EQ(hidden.layout, kLayoutIgnored);
  // The reason is compared word for word, so rewording it means changing this line too.
  EXPECT_EQ(hidden.reason, "The sheet is hidden in the workbook.");
  // A CSV's only sheet carries the file's name; it is never set aside by it.
  for (const char* name : {"Discovery Bay Open.csv", "registration-info.csv", "league_results.csv"})
    EXPECT_EQ(chooseSheetLayout(sheetOf(name, {{"Team"}, {"A"}}), none, 1).layout, kLayoutHeaderRow)
        << name;
  // Whole words: "Discovery" holds "cover" but is a roster.
  EXPECT_EQ(chooseSheetLayout(sheetOf("Discovery", {{"Team"}, {"A"}}), none, 2).layout,
            kLayoutHeaderRow);
  // The plain case: a neutral name in a workbook leaves the header row in charge.
  EXPECT_EQ(chooseSheetLayout(sheetOf("Roster", {{"Team"}, {"A"}}), none, 2).layout,
            kLayoutHeaderRow);
}

}  // namespace
}  // namespace kovarra
