// The divisions screen as the "divisions" command answers it.
// These tests run with TZ=America/Chicago (set by the test runner).
#include "core/operations/divisions_view.h"

#include <gtest/gtest.h>

#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

using namespace setup_fixture;

TEST(DivisionsView, DivisionCardsRunInStartTimeOrderWithTheCurrentOnesSettings) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "divisions"}});
  json::array cards = run(s, "divisions").at("data").at("cards").as_array();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].at("id"), "d2");
  EXPECT_EQ(cards[1].at("id"), "d1");
  EXPECT_EQ(cards[2].at("id"), "d3");  // blank start time last
  EXPECT_EQ(cards[0].at("teamCountText"), "1 teams");
  EXPECT_EQ(cards[1].at("teamCountText"), "3 teams");
  EXPECT_TRUE(cards[0].at("settings").is_null());
  EXPECT_TRUE(cards[1].at("current").as_bool());  // the first stored division
  EXPECT_EQ(cards[1].at("settings"), json::parse(R"({
    "startTime": "2025-05-03T10:00", "warmupMinutes": 2, "gameMinutes": 13,
    "minimumRestMinutes": 15, "poolCount": 1, "poolCountMax": 3, "poolRoundCount": 3,
    "poolRoundHint": "", "playoffTeamCount": 2})"));
  // With Eve / Flo in Pool A too, a pool of three with four rounds: one team
  // plays a game more.
  Tournament three = s.tournament();
  PoolMembership eve;
  eve.poolId = "pw";
  eve.teamId = "w3";
  three.poolMemberships.push_back(eve);
  s.replace(three);
  run(s, "changeDivisionSetting", {{"field", "poolRoundCount"}, {"value", 4}});
  EXPECT_EQ(run(s, "divisions").at("data").at("cards").at(1).at("settings").at("poolRoundHint"),
            "With pools of 3, 4 rounds give some teams more games than others; 3 or 6 rounds "
            "give every team the same number.");
  run(s, "changeDivisionSetting", {{"field", "poolRoundCount"}, {"value", 3}});

  run(s, "selectDivision", {{"divisionId", "d3"}});
  cards = run(s, "divisions").at("data").at("cards").as_array();
  EXPECT_FALSE(cards[1].at("current").as_bool());
  EXPECT_EQ(cards[2].at("settings").at("poolCountMax"), 1);  // no teams: at most 1 suggested
  EXPECT_TRUE(cards[2].at("settings").at("poolCount").is_null());
}

}  // namespace
}  // namespace kovarra
