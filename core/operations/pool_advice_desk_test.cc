// The pool advice as the desk reads and applies it: a 4-team division left at
// the defaults (2 pools, 6 rounds) plays two pools of two whose teams meet six
// times; its card and the pools screen say so before pools are generated,
// and the suggestion's button makes it one pool of four playing 3 rounds.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/engine/pools_test_support.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

DeskEnvironment environment() { return DeskEnvironment{countingIds(), seededSource(5)}; }

// Four (at the defaults, four teams) and Eight (two pools of four, three
// rounds: one full round robin, nothing to say).
constexpr const char* kTwoDivisions = R"({
  "id": "t", "name": "Advice Open", "date": "2025-05-03", "location": "",
  "courtCount": 4, "createdAt": "2025-05-01T10:00:00.000Z",
  "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "four", "name": "Four", "startTime": "2025-05-03T09:00", "poolCount": 2,
     "poolRoundCount": 6, "warmupMinutes": 2, "gameMinutes": 13, "minimumRestMinutes": 15,
     "playoffTeamCount": 2},
    {"id": "eight", "name": "Eight", "startTime": "2025-05-03T10:00", "poolCount": 2,
     "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13, "minimumRestMinutes": 15,
     "playoffTeamCount": 2}],
  "teams": [{"id": "f1", "divisionId": "four", "name": "F1"},
            {"id": "f2", "divisionId": "four", "name": "F2"},
            {"id": "f3", "divisionId": "four", "name": "F3"},
            {"id": "f4", "divisionId": "four", "name": "F4"},
            {"id": "e1", "divisionId": "eight", "name": "E1"},
            {"id": "e2", "divisionId": "eight", "name": "E2"},
            {"id": "e3", "divisionId": "eight", "name": "E3"},
            {"id": "e4", "divisionId": "eight", "name": "E4"},
            {"id": "e5", "divisionId": "eight", "name": "E5"},
            {"id": "e6", "divisionId": "eight", "name": "E6"},
            {"id": "e7", "divisionId": "eight", "name": "E7"},
            {"id": "e8", "divisionId": "eight", "name": "E8"}],
  "pools": [], "poolMemberships": [], "matches": [], "playoffMatches": [],
  "standingsDraws": {}, "generation": {"pools": {}}
})";

json::object run(DeskSession& s, std::string_view name, const json::object& args = {}) {
  return json::parse(runSessionCommand(s, name, json::serialize(args))).as_object();
}

std::string text(const json::value& v) { return std::string(v.as_string()); }

const json::value& cardOf(const json::object& divisions, std::string_view id) {
  for (const json::value& card : divisions.at("data").at("cards").as_array()) {
    if (card.at("id").as_string() == id) return card;
  }
  throw std::runtime_error("no card");
}

TEST(PoolAdviceDesk, EveryCardAndThePoolsScreenWarnAndOneActionMends) {
  DeskSession s(environment());
  s.open(validateTournament(json::parse(kTwoDivisions)).value());
  // Eight is the current division: Four's card, not the selected one, warns too.
  run(s, "selectDivision", {{"divisionId", "eight"}});
  json::object divisions = run(s, "divisions");
  const json::value& four = cardOf(divisions, "four").at("poolAdvice");
  EXPECT_EQ(text(four.at("matches")),
            "These settings make 12 matches: 2 pools of 2 teams, 6 rounds.");
  EXPECT_EQ(text(four.at("warning")), "In pools of 2 the same teams meet 6 times.");
  EXPECT_EQ(text(four.at("suggestion").at("text")),
            "Suggested: 1 pool of 4 teams and 3 rounds, one full round robin (6 matches).");
  const json::value& button = four.at("suggestion").at("button");
  EXPECT_EQ(text(button.at("label")), "Use 1 pool and 3 rounds");
  EXPECT_EQ(text(button.at("command")), "applyPoolAdvice");
  EXPECT_EQ(text(button.at("args").at("divisionId")), "four");
  const json::value& eight = cardOf(divisions, "eight").at("poolAdvice");
  EXPECT_EQ(text(eight.at("matches")),
            "These settings make 12 matches: 2 pools of 4 teams, 3 rounds.");
  EXPECT_EQ(text(eight.at("warning")), "");
  EXPECT_TRUE(eight.at("suggestion").is_null());

  // Before generating, the pools screen lists what each division makes.
  run(s, "navigateTo", {{"section", "pools"}});
  json::array advice = run(s, "poolsView").at("data").at("advice").as_array();
  ASSERT_EQ(advice.size(), 2u);
  EXPECT_EQ(text(advice[0].at("heading")), "Four");
  EXPECT_EQ(text(advice[0].at("advice").at("warning")),
            "In pools of 2 the same teams meet 6 times.");
  EXPECT_EQ(text(advice[1].at("heading")), "Eight");

  json::object applied = run(s, "applyPoolAdvice", {{"divisionId", "four"}});
  EXPECT_TRUE(applied.at("changed").as_bool());
  EXPECT_EQ(text(applied.at("notice")), "Four now has 1 pool and 3 rounds.");
  const Division& mended = s.tournament().divisions.front();
  EXPECT_EQ(mended.poolCount, 1);
  EXPECT_EQ(mended.poolRoundCount, 3);
  advice = run(s, "poolsView").at("data").at("advice").as_array();
  EXPECT_EQ(text(advice[0].at("advice").at("matches")),
            "These settings make 6 matches: 1 pool of 4 teams, 3 rounds.");
  EXPECT_EQ(text(advice[0].at("advice").at("warning")), "");
  // Nothing left to suggest: the button does nothing.
  EXPECT_FALSE(run(s, "applyPoolAdvice", {{"divisionId", "four"}}).at("changed").as_bool());

  // Once pools exist, only divisions whose pairings repeat are listed, and
  // only until their matches are made.
  run(s, "selectDivision", {{"divisionId", "eight"}});
  run(s, "changeDivisionSetting", {{"field", "poolRoundCount"}, {"value", "6"}});
  run(s, "navigateTo", {{"section", "pools"}});
  ASSERT_EQ(text(run(s, "generatePools").at("error")), "");
  advice = run(s, "poolsView").at("data").at("advice").as_array();
  ASSERT_EQ(advice.size(), 1u);
  EXPECT_EQ(text(advice[0].at("heading")), "Eight");
  EXPECT_EQ(text(advice[0].at("advice").at("warning")),
            "In pools of 4 the same teams meet 2 times.");
  run(s, "navigateTo", {{"section", "schedule"}});
  ASSERT_EQ(text(run(s, "generateSchedule").at("error")), "");
  run(s, "navigateTo", {{"section", "pools"}});
  EXPECT_TRUE(run(s, "poolsView").at("data").at("advice").as_array().empty());
  // The card still says what the settings made.
  EXPECT_EQ(text(cardOf(run(s, "divisions"), "eight").at("poolAdvice").at("warning")),
            "In pools of 4 the same teams meet 2 times.");
}

}  // namespace
}  // namespace kovarra
