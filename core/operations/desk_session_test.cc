/*
 * Drives a DeskSession both directly and through its text commands, which take JSON arguments and
 * answer JSON. The shared environment is deterministic, so identifiers and draws repeat from run
 * to run. The tests cover the filter and section rules, score drafts, a whole day from pools to a
 * playoff result, the cached snapshot against a fresh writing of the record, and the refusal of
 * bad commands. Steps within a test build on each other: pools come before the schedule, and
 * results before standings and brackets.
 */
#include "core/operations/desk_session.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <random>

#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/operations/operations_test_kit.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// The lambdas are copied along with the environment, so the counter and the engine sit behind
// shared pointers; copies then continue one sequence instead of each restarting it. The fixed seed
// keeps the draws repeatable.
DeskEnvironment environment() {
  auto counter = std::make_shared<int>(0);
  auto engine = std::make_shared<std::mt19937_64>(7);
  DeskEnvironment env;
  env.ids.nowMillis = 1746280800000.0;
  env.ids.random = [counter] { return ++*counter / 1000.0; };
  env.ids.bytes = [counter](std::span<std::uint8_t> out) {
    ++*counter;
    // Each call raises the counter first, so successive calls fill different bytes: the first
    // gives 1, 8, 15 and so on, the second 2, 9, 16.
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<std::uint8_t>(*counter + i * 7);
    return true;
  };
  env.random = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
  return env;
}

// Open and Senior, both starting at 9:00, nothing generated yet.
Tournament day() { return operations_test::record(operations_test::openAndSenior()); }

// The "open" command's arguments for that day.
std::string openDayArgs() {
  return json::serialize(json::object{{"tournament", operations_test::openAndSenior()}});
}

// Arguments default to an empty object for commands that need none. Exceptions from the command
// pass through, which the tests for unknown names rely on.
json::object run(DeskSession& s, std::string_view name, std::string_view args = "{}") {
  return json::parse(runSessionCommand(s, name, args)).as_object();
}

TEST(DeskSession, OpeningCompletesBaselinesSelectsTheFirstDivisionAndShowsTheOverview) {
  DeskSession s(environment());
  EXPECT_TRUE(s.open(day()));  // no generation yet: saved once
  EXPECT_EQ(s.section(), "overview");
  EXPECT_EQ(s.divisionFilter(), "open");
  // open takes its tournament by value, so the session's own record is copied before it is
  // replaced.
  EXPECT_FALSE(s.open(s.tournament()));  // complete now: nothing to save
}

TEST(DeskSession, NavigationFollowsTheDivisionFilterRules) {
  DeskSession s(environment());
  s.open(day());
  // Senior is chosen first so that the steps below can show the choice being lost: entering teams
  // sets "all", and leaving for the overview gives the first division, open, rather than senior.
  s.selectDivision("senior");
  s.navigateTo("teams");
  EXPECT_EQ(s.divisionFilter(), "all");
  EXPECT_TRUE(s.allDivisionsMode());
  EXPECT_EQ(s.divisionScope().divisionIds, (std::vector<std::string>{"open", "senior"}));
  s.navigateTo("overview");
  EXPECT_EQ(s.divisionFilter(), "open");
  EXPECT_FALSE(s.allDivisionsMode());
  s.navigateTo("pools");
  s.selectDivision("senior");
  EXPECT_EQ(s.divisionScope().divisionIds, (std::vector<std::string>{"senior"}));
  // An identifier that matches no division must not empty the scope; the first division stands in
  // for it.
  s.selectDivision("deleted-division");
  EXPECT_EQ(s.divisionScope().divisionIds, (std::vector<std::string>{"open"}));
  // "all" on a section that does not follow the filter is not all-divisions mode.
  s.navigateTo("divisions");
  s.selectDivision("all");
  EXPECT_FALSE(s.allDivisionsMode());
  EXPECT_EQ(s.divisionScope().divisionIds, (std::vector<std::string>{"open"}));
}

TEST(DeskSession, ClosingStartsTheFilterDisplayAndEveryDraftAfresh) {
  DeskSession s(environment());
  s.open(day());
  run(s, "navigateTo", R"({"section":"pools"})");
  run(s, "generatePools");
  run(s, "navigateTo", R"({"section":"schedule"})");
  ASSERT_EQ(run(s, "generateSchedule").at("error").as_string(), "");
  run(s, "selectDivision", R"({"divisionId":"senior"})");
  run(s, "setScheduleDisplay", R"({"display":"all"})");
  // The pool draft is typed against a real match, which exists only because pools and a schedule
  // were generated above.
  const std::string match = *s.tournament().matches.front().id;
  run(s, "savePoolScore", R"({"matchId":")" + match + R"(","side":"A","text":"7"})");
  run(s, "playoffScoreInput", R"({"matchId":"p1","side":"B","text":"4"})");
  // Both kinds of draft must exist before closing, or finding them empty afterwards would prove
  // nothing.
  ASSERT_EQ(s.poolDrafts().size(), 1u);
  ASSERT_EQ(s.drafts().size(), 1u);

  const json::object closed = run(s, "close");
  EXPECT_EQ(closed.at("view").at("divisionFilter").as_string(), "");
  EXPECT_EQ(closed.at("view").at("scheduleDisplay").as_string(), "scheduled");
  EXPECT_TRUE(s.poolDrafts().empty());
  EXPECT_TRUE(s.drafts().empty());
  // Asks through the command as well, which also shows that it can be run on a closed session.
  EXPECT_TRUE(run(s, "poolDrafts").at("data").as_object().empty());
}

TEST(SessionCommands, PoolAndPlayoffBoxesShareOneSideConvention) {
  DeskSession s(environment());
  s.open(day());
  run(s, "navigateTo", R"({"section":"pools"})");
  run(s, "generatePools");
  run(s, "navigateTo", R"({"section":"schedule"})");
  ASSERT_EQ(run(s, "generateSchedule").at("error").as_string(), "");
  const std::string match = *s.tournament().matches.front().id;
  run(s, "savePoolScore", R"({"matchId":")" + match + R"(","side":"B","text":"3"})");
  run(s, "playoffScoreInput", R"({"matchId":"p1","side":"B","text":"4"})");
  // Typing on side B must fill B and leave A empty for both kinds of draft; a swapped side in
  // either command would fail here.
  EXPECT_EQ(s.poolDrafts().at(match).scoreB, "3");
  EXPECT_EQ(s.poolDrafts().at(match).scoreA, "");
  EXPECT_EQ(s.drafts().at("p1").scoreB, "4");
  EXPECT_EQ(s.drafts().at("p1").scoreA, "");
}

TEST(SessionCommands, AWholeDayRunsThroughTheCommands) {
  DeskSession s(environment());
  json::object a = run(s, "open", openDayArgs());
  EXPECT_TRUE(a.at("changed").as_bool());

  run(s, "navigateTo", R"({"section":"pools"})");
  // With no pools generated yet, the command is expected to run without asking the operator first.
  EXPECT_EQ(sessionQuestion(s, "generatePools", "{}"), std::nullopt);
  a = run(s, "generatePools");
  EXPECT_EQ(a.at("notice").as_string(), "Pools generated. (2 divisions.)");
  EXPECT_EQ(s.tournament().pools.size(), 2u);

  run(s, "navigateTo", R"({"section":"schedule"})");
  a = run(s, "generateSchedule");
  ASSERT_EQ(a.at("error").as_string(), "");
  EXPECT_EQ(a.at("notice").as_string(), "Pool schedule generated.");
  EXPECT_EQ(a.at("view").at("section").as_string(), "schedule");
  // Open plays 2 matches a round, Senior 1: 3 rounds each.
  ASSERT_EQ(s.tournament().matches.size(), 9u);
  for (const Match& m : s.tournament().matches) {
    EXPECT_TRUE(m.scheduledStartTime.has_value());
    EXPECT_GE(*m.courtNumber, 1);
    EXPECT_LE(*m.courtNumber, 4);
  }

  // Enter every pool result: side A wins 11-5.
  Tournament withResults = s.tournament();
  // tournament() is read-only, so the results go into a copy that replace then puts back, without
  // passing through the score commands.
  for (Match& m : withResults.matches) {
    m.scoreA = 11;
    m.scoreB = 5;
    m.status = "completed";
  }
  s.replace(withResults);

  run(s, "navigateTo", R"({"section":"standings"})");
  a = run(s, "standingsView");
  std::vector<json::value> cards;
  for (const json::value& block : a.at("data").at("blocks").as_array()) {
    for (const json::value& card : block.at("cards").as_array()) cards.push_back(card);
  }
  ASSERT_EQ(cards.size(), 2u);
  for (const json::value& card : cards) {
    std::vector<double> ranks;
    for (const json::value& row : card.at("rows").as_array())
      ranks.push_back(row.at("rank").to_number<double>());
    // Ranks must run 1, 2, 3 down the card, with none shared or skipped, even where equal scores
    // leave teams level.
    for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], static_cast<double>(i + 1));
  }
  // Reading the standings again records no new draw.
  EXPECT_FALSE(run(s, "standingsView").at("changed").as_bool());

  run(s, "navigateTo", R"({"section":"playoffs"})");
  a = run(s, "generateBrackets");
  // Four matches for Open and one for Senior make the five counted below.
  EXPECT_EQ(a.at("notice").as_string(), "Playoff brackets created (2 divisions).");
  // Open: 4 teams → two semifinals, a final and a third-place match; Senior: a final.
  EXPECT_EQ(s.tournament().playoffMatches.size(), 5u);

  std::string semi;
  for (const PlayoffMatch& m : s.tournament().playoffMatches) {
    // Only Open has semifinals, so stage and position together pick a single match; the assertion
    // after the loop stops the test if none was found.
    if (m.stage == "Semifinals" && m.bracketPosition == 0) semi = *m.id;
  }
  ASSERT_FALSE(semi.empty());
  // The stray letter must be dropped from the typed text, so "1x1" is kept as 11 and, with 9 on
  // the other side, forms a result that can be saved.
  run(s, "playoffScoreInput", R"({"matchId":")" + semi + R"(","side":"A","text":"1x1"})");
  a = run(s, "playoffScoreInput", R"({"matchId":")" + semi + R"(","side":"B","text":"9"})");
  EXPECT_EQ(a.at("data").at(semi).at("scoreA").as_string(), "11");
  a = run(s, "savePlayoff", R"({"matchId":")" + semi + R"("})");
  EXPECT_EQ(a.at("notice").as_string(), "Playoff result saved and bracket advanced.");
  EXPECT_TRUE(a.at("changed").as_bool());
  // Saving moves the scores into the record, so the draft for that match must be gone from the
  // answer.
  EXPECT_FALSE(a.at("data").as_object().contains(semi));

  const std::string snapshot = sessionSnapshot(s);
  EXPECT_TRUE(validateTournament(json::parse(snapshot)).ok());
}

// The snapshot is written through the session's text cache: after every
// command, and across opening another tournament and closing, it is the
// writer's text of the open record.
TEST(SessionCommands, SnapshotIsTheWritersTextAfterEveryCommand) {
  struct Step {
    const char* name;
    std::string args;
  };
  // The order matters: each step needs what earlier ones made. The first renaming puts quotes, a
  // backslash and characters beyond ASCII through the writer, and the second "open" checks that
  // texts cached for the former record are not reused.
  const std::vector<Step> steps = {
      {"open", openDayArgs()},
      {"navigateTo", R"({"section":"pools"})"},
      {"generatePools", "{}"},
      {"navigateTo", R"({"section":"schedule"})"},
      {"generateSchedule", "{}"},
      {"changeDivisionSetting", R"({"field":"gameMinutes","value":"14"})"},
      {"renameTeam", R"({"teamId":"o2","name":"Bírdies \"B\" \\ 𝄞"})"},
      {"selectDivision", R"({"divisionId":"open"})"},
      {"addTeam", R"({"name":"Hawks"})"},
      {"removeTeam", R"({"teamId":"o3"})"},
      {"stamp", R"({"now":1746282600000})"},
      {"navigateTo", R"({"section":"standings"})"},
      {"open", openDayArgs()},
      {"renameTeam", R"({"teamId":"s1","name":"Eagles"})"},
      {"deleteDivision", R"({"divisionId":"senior"})"},
  };
  DeskSession s(environment());
  for (const Step& step : steps) {
    const json::object a = run(s, step.name, step.args);
    EXPECT_EQ(a.at("error").as_string(), "") << step.name;
    // Fatal, because the next line dereferences the open record.
    ASSERT_TRUE(s.isOpen());
    // The right side is written afresh from the record, so a stale cached part shows up as a
    // difference, labelled with the step that caused it.
    EXPECT_EQ(sessionSnapshot(s), tournamentToJson(s.tournament())) << step.name;
  }
  run(s, "close");
  EXPECT_EQ(sessionSnapshot(s), "");
  s.open(day());
  EXPECT_EQ(sessionSnapshot(s), tournamentToJson(s.tournament()));
}

TEST(SessionCommands, RefusesUnknownCommandsAndBadArguments) {
  DeskSession s(environment());
  // An unknown name is a fault in the calling code: it throws, whether run or
  // asked about, and leaves the session as it was.
  EXPECT_FALSE(isSessionCommand("launchRocket"));
  EXPECT_TRUE(isSessionCommand("generatePools"));
  EXPECT_THROW(run(s, "launchRocket"), UnknownSessionCommand);
  EXPECT_THROW((void)sessionQuestion(s, "launchRocket", "{}"), std::logic_error);
  // The arguments are wrong here too, yet the unknown name is what gets reported.
  EXPECT_THROW(run(s, "", "[1,2]"), UnknownSessionCommand);
  // Caught by hand because the message is checked as well as the type; the added failure covers
  // the case where nothing is thrown.
  try {
    run(s, "launchRocket");
    ADD_FAILURE() << "an unknown command answered";
  } catch (const UnknownSessionCommand& e) {
    EXPECT_STREQ(e.what(), "Unknown desk command: launchRocket");
  }
  // A known command with bad arguments answers with an error sentence instead of throwing.
  EXPECT_EQ(run(s, "open", "[1,2]").at("error").as_string(),
            "Command arguments must be a JSON object.");
  EXPECT_EQ(run(s, "open", R"({"tournament":[]})").at("error").as_string(),
            "Tournament export must contain a tournament object.");
  // Commands on a closed session change nothing.
  EXPECT_FALSE(run(s, "generatePools").at("changed").as_bool());
  EXPECT_EQ(sessionSnapshot(s), "");
}

TEST(SessionCommands, StampSetsUpdatedAtFromTheInterfacesInstant) {
  DeskSession s(environment());
  s.open(day());
  // The environment's own instant is 1,800,000 ms earlier, so a stamp taken from there would read
  // 14:00 instead of 14:30 and fail.
  run(s, "stamp", R"({"now":1746282600000})");
  EXPECT_EQ(s.tournament().updatedAt, "2025-05-03T14:30:00.000Z");
}

}  // namespace
}  // namespace kovarra
