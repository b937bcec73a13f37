// The teams screen as the "teams" command answers it.
// These tests run with TZ=America/Chicago (set by the test runner).
#include "core/operations/teams_view.h"

#include <gtest/gtest.h>

#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

using namespace setup_fixture;

// The rows as "position name pool" lines.
std::vector<std::string> rows(const json::value& list) {
  // Folds the poolVisible flag into the line, so one string comparison covers position, name, pool
  // and visibility: a team without a pool, in a division without pools, ends in "| Not assigned
  // (hidden)".
  std::vector<std::string> out;
  for (const json::value& r : list.as_array()) {
    out.push_back(text(r.at("position")) + " " + text(r.at("name")) + " | " +
                  text(r.at("poolName")) + (r.at("poolVisible").as_bool() ? "" : " (hidden)"));
  }
  return out;
}

// One session passes through the scopes in turn, so the order of steps matters: the first answer
// is read before any selectDivision and is the grouped one, and each selectDivision then sets the
// scope the next "teams" answers for.
TEST(TeamsView, TeamRowsNumberTeamsWithinTheirDivisionAndNameTheirPool) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "teams"}});
  json::object all = run(s, "teams").at("data").as_object();
  EXPECT_EQ(all.at("panel"), "groups");
  json::array groups = all.at("groups").as_array();
  // An ASSERT, because groups[0] and groups[1] are indexed below without a bounds check.
  ASSERT_EQ(groups.size(), 2u);  // Juniors has no teams
  EXPECT_EQ(groups[0].at("name"), "Mixed");
  // The group count keeps the plural for a single team, while the count of a selected division,
  // checked further down, says "1 team".
  EXPECT_EQ(groups[0].at("count"), "1 teams");
  EXPECT_EQ(rows(groups[0].at("rows")),
            std::vector<std::string>{"01 Marta / Lee | Not assigned (hidden)"});
  EXPECT_EQ(groups[1].at("name"), "Women");
  // Numbering starts again at 01 in this group. Eve / Flo has no pool but carries no "(hidden)",
  // because the division has pools.
  EXPECT_EQ(rows(groups[1].at("rows")),
            (std::vector<std::string>{"01 Ann / Bo | Pool A", "02 Cat / Di | Pool A",
                                      "03 Eve / Flo | Not assigned"}));
  EXPECT_EQ(groups[1].at("rows").as_array()[0].at("moveLabel"), "Move Ann / Bo to division");
  EXPECT_EQ(groups[1].at("rows").as_array()[0].at("presentLabel"), "Ann / Bo is here");
  EXPECT_EQ(groups[1].at("rows").as_array()[0].at("present"), false);

  run(s, "selectDivision", {{"divisionId", "d2"}});
  json::object one = run(s, "teams").at("data").as_object();
  EXPECT_EQ(one.at("panel"), "rows");
  // The absent panel and button are written as null members, not dropped: at() throws on a missing
  // key.
  EXPECT_TRUE(one.at("emptyPanel").is_null());
  EXPECT_TRUE(one.at("toolbar").at("nextButton").is_null());
  EXPECT_EQ(one.at("count"), "1 team");
  EXPECT_EQ(one.at("toolbar").at("divisionName"), "Mixed");
  run(s, "selectDivision", {{"divisionId", "d1"}});
  EXPECT_EQ(run(s, "teams").at("data").at("count"), "3 teams");
  run(s, "selectDivision", {{"divisionId", "d3"}});
  json::object empty = run(s, "teams").at("data").as_object();
  EXPECT_EQ(empty.at("panel"), "emptyDivision");
  // The flag speaks of the whole tournament, so it stays true though d3 has no team; that
  // separates "emptyDivision" from "noTeams".
  EXPECT_TRUE(empty.at("tournamentHasTeams").as_bool());
}

TEST(TeamsView, TeamPanelsWithoutTeamsOrDivisions) {
  Tournament t = desk();
  t.teams.clear();
  DeskSession s = opened(t);
  run(s, "navigateTo", {{"section", "teams"}});
  json::object noTeams = run(s, "teams").at("data").as_object();
  EXPECT_EQ(noTeams.at("panel"), "noTeams");
  EXPECT_EQ(noTeams.at("emptyPanel").at("text"), "No teams registered yet.");
  EXPECT_EQ(noTeams.at("importLabel"), "↥ Import teams");
  run(s, "selectDivision", {{"divisionId", "d1"}});
  json::object emptyDivision = run(s, "teams").at("data").as_object();
  EXPECT_EQ(emptyDivision.at("emptyPanel").at("heading"), "No teams in this division yet.");
  EXPECT_EQ(emptyDivision.at("addFirstLabel"), "Add the first team");
  // Changing t here must not reach the session s opened earlier: the last line of this test still
  // expects s to have divisions.
  t.divisions.clear();
  DeskSession bare = opened(t);
  // The teams answer is asked for while another section is the one navigated to.
  run(bare, "navigateTo", {{"section", "divisions"}});
  json::object none = run(bare, "teams").at("data").as_object();
  EXPECT_EQ(none.at("panel"), "noDivision");
  EXPECT_EQ(none.at("toolbar").at("nextButton").at("label"), "Pools →");
  EXPECT_EQ(none.at("toolbar").at("nextButton").at("args").at("section"), "pools");
  EXPECT_EQ(none.at("emptyPanel").at("heading"), "Add a division first");
  EXPECT_EQ(none.at("emptyPanel").at("buttons").at(0).at("label"), "Go to divisions");
  // The divisions screen leads to the first division, then on to the teams.
  json::object first = run(bare, "divisions").at("data").as_object();
  EXPECT_EQ(first.at("firstDivision").at("heading"), "Add your first division");
  EXPECT_EQ(first.at("nextButton").at("label"), "Teams →");
  EXPECT_TRUE(run(s, "divisions").at("data").at("firstDivision").is_null());
}

// 9 and 10 lie on either side of the point where the leading zero stops; 100 shows that a third
// digit is kept.
TEST(TeamsView, TwoDigitPositions) {
  EXPECT_EQ(twoDigitPosition(1), "01");
  EXPECT_EQ(twoDigitPosition(9), "09");
  EXPECT_EQ(twoDigitPosition(10), "10");
  EXPECT_EQ(twoDigitPosition(100), "100");
}

}  // namespace
}  // namespace kovarra
