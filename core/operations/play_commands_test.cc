/*
 * Plays a fixed two-division day through the desk commands by name and checks the JSON answers
 * beside the session's own tournament. The helpers build on one another: openDay loads the day,
 * scheduledDay adds pools and a schedule, and enterEveryResult types the nine pool results. What a
 * view shows depends on state kept in the session, such as the division filter, the schedule
 * display and the typed drafts, so the order of commands within a test matters. Each test opens
 * its own session with the same seed and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/engine/bracket_test_support.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/operations_test_kit.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

using operations_test::run;

// Open: the four teams of the standings' worked example, one pool, four
// playoff teams. Senior: three teams, one pool, two playoff teams; it starts
// earlier, so start-time order puts it first although it is stored second,
// and its first team's name names two players.
json::object day() {
  json::object open = operations_test::openAndSenior();
  // Senior's earlier start is what the Senior, Open order of headings and the 8:30 AM first row
  // rest on.
  operations_test::byId(open, "divisions", "senior")["startTime"] = "2025-05-03T08:30";
  operations_test::byId(open, "teams", "s1")["name"] = "Ann Lee / Bo Park";
  return open;
}

// Each call builds new id and random sources from the same starting point, so a test's draws do
// not depend on which tests ran before it.
DeskEnvironment environment() { return {testing::sequentialIds(), testing::seededRandom(11)}; }

json::object openDay(DeskSession& s) { return run(s, "open", json::object{{"tournament", day()}}); }

// as_string throws when the value is not a string, so a field that turned null or numeric fails
// the test instead of reading as blank.
std::string str(const json::value& v) { return std::string(v.as_string()); }

// The list's order is kept, so comparing the result checks order and count as well as the words.
std::vector<std::string> texts(const json::array& list, std::string_view key) {
  std::vector<std::string> out;
  for (const json::value& v : list) out.push_back(str(v.at(key)));
  return out;
}

// Opens the day and generates pools and the schedule in all-divisions mode.
void scheduledDay(DeskSession& s) {
  // A failed ASSERT leaves only this helper, not the calling test, and works here because the
  // function returns void. No division is selected on the way, so both generations cover Open and
  // Senior.
  openDay(s);
  run(s, "navigateTo", {{"section", "pools"}});
  ASSERT_EQ(str(run(s, "generatePools").at("error")), "");
  run(s, "navigateTo", {{"section", "schedule"}});
  ASSERT_EQ(str(run(s, "generateSchedule").at("error")), "");
}

// The worked example's results: {winner, loser, winner's score, loser's}.
const std::vector<std::tuple<std::string, std::string, int, int>> kOpenResults = {
    {"o1", "o2", 11, 6}, {"o1", "o3", 11, 4}, {"o1", "o4", 11, 9},
    {"o2", "o3", 11, 9}, {"o3", "o4", 11, 3}, {"o4", "o2", 11, 8}};

// Types a result into a card, box by box, as the operator does.
void typeResult(DeskSession& s, const std::string& winner, const std::string& loser, int won,
                int lost) {
  // Either team may be stored as side A, so the pair is looked for both ways round and the scores
  // are turned to fit. For o4 beating o2 by 11 to 8, stored with o2 as A, a becomes "8" and b
  // becomes "11".
  for (const Match& m : s.tournament().matches) {
    const bool forward = m.teamAId == winner && m.teamBId == loser;
    const bool backward = m.teamAId == loser && m.teamBId == winner;
    if (!forward && !backward) continue;
    const std::string a = std::to_string(forward ? won : lost);
    const std::string b = std::to_string(forward ? lost : won);
    // Keystrokes only change the card's draft; leaving the card saves it.
    for (const auto& [side, text] : {std::pair{"a", a}, std::pair{"b", b}}) {
      // The sides are sent in lower case. Had "b" been taken for side A, scoreB would not hold b
      // when it is checked after the save.
      json::object typed =
          run(s, "typePoolScore", {{"matchId", *m.id}, {"side", side}, {"text", text}});
      EXPECT_FALSE(typed.at("changed").as_bool());
    }
    // Saving hands the session a new tournament, so m may no longer be valid after this call. What
    // follows uses only the answer and the copied score, then returns without taking another step
    // of the loop.
    json::object saved = run(s, "savePoolScore", {{"matchId", *m.id}});
    EXPECT_TRUE(saved.at("changed").as_bool());
    EXPECT_EQ(str(saved.at("data").at("draft").at("scoreB")), b);
    return;
  }
  // Reached only when the two teams have no match together, for example when pools were not
  // generated first.
  FAIL() << "no match " << winner << " v " << loser;
}

void enterEveryResult(DeskSession& s) {
  // Four teams meeting once make 4 × 3 / 2 = 6 matches and Senior's three make 3, so after this
  // call none of the day's nine pool matches is left without a result.
  for (const auto& [w, l, a, b] : kOpenResults) typeResult(s, w, l, a, b);
  typeResult(s, "s1", "s2", 11, 5);
  typeResult(s, "s1", "s3", 11, 2);
  typeResult(s, "s2", "s3", 11, 7);
}

TEST(PlayCommands, PoolsViewLabelsTheActionAndListsDivisionsWithPoolsInStartTimeOrder) {
  DeskSession s(environment());
  openDay(s);
  run(s, "navigateTo", {{"section", "pools"}});
  // Before pools exist the body is "ready" and the same action is offered twice, in the action
  // button and in the panel. Once they exist the panel is null and the label speaks of randomizing
  // again.
  json::object v = run(s, "poolsView").at("data").as_object();
  EXPECT_EQ(str(v.at("body")), "ready");
  EXPECT_EQ(str(v.at("actionButton")), "⤨ Generate all pools");
  EXPECT_EQ(str(v.at("panel").at("buttons").at(0).at("label")), "Generate all pools");

  run(s, "generatePools");
  v = run(s, "poolsView").at("data").as_object();
  EXPECT_EQ(str(v.at("body")), "pools");
  EXPECT_EQ(str(v.at("actionLabel")), "Re-randomize all");
  EXPECT_TRUE(v.at("panel").is_null());
  const json::array& sections = v.at("sections").as_array();
  EXPECT_EQ(texts(sections, "heading"), (std::vector<std::string>{"Senior", "Open"}));
  // Index 0 is Senior here because sections follow start time; in the stored tournament Senior
  // comes second.
  const json::object& seniorPool = sections.at(0).at("pools").at(0).as_object();
  EXPECT_EQ(str(seniorPool.at("teamCount")), "3 teams");
  EXPECT_EQ(str(seniorPool.at("teams").at(0).at("pickerLabel")), "Move Ann Lee / Bo Park to pool");

  // A drop on another division's pool card is refused.
  const std::string openPool = str(sections.at(1).at("pools").at(0).at("poolId"));
  // s1 is a Senior team and the target pool is Open's. The refusal comes back as an error with
  // changed false, so nothing is stored.
  json::object moved = run(s, "moveTeamToPool", {{"teamId", "s1"}, {"poolId", openPool}});
  EXPECT_EQ(str(moved.at("error")), "Teams can only move within their division.");
  EXPECT_FALSE(moved.at("changed").as_bool());

  run(s, "selectDivision", {{"divisionId", "open"}});
  // Assigning v replaces the object that sections and seniorPool refer into, so neither may be
  // used from here on. The pool id needed above was copied out as a string.
  v = run(s, "poolsView").at("data").as_object();
  EXPECT_EQ(str(v.at("actionLabel")), "Re-randomize");
  ASSERT_EQ(v.at("sections").as_array().size(), 1u);
  // With one division selected its name is not repeated as a section heading, and the action label
  // drops the word "all".
  EXPECT_EQ(str(v.at("sections").at(0).at("heading")), "");
}

TEST(PlayCommands, ScheduleRowsCarryDateLinesOnTimeChangesAndCourtBadges) {
  DeskSession s(environment());
  scheduledDay(s);
  json::object v = run(s, "scheduleView").at("data").as_object();
  EXPECT_EQ(str(v.at("heading")), "All Divisions");
  EXPECT_TRUE(v.at("action").is_null());  // nothing to regenerate
  const json::array& rows = v.at("rows").as_array();
  // Six Open matches and three Senior ones.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(str(rows.at(0).at("time")), "8:30 AM");
  std::string previous;
  // A row carries its date only when its time differs from the row above. With times 8:30, 9:00,
  // 9:00 the third row's date would be blank.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string time = str(rows.at(i).at("time"));
    EXPECT_EQ(str(rows.at(i).at("date")), i == 0 || time != previous ? "May 3" : "") << i;
    previous = time;
    const std::string id = str(rows.at(i).at("matchId"));
    for (const Match& m : s.tournament().matches) {
      // The badge is checked against the stored match, found by id, so the test does not need to
      // know which court the scheduler chose.
      if (m.id == id) {
        EXPECT_EQ(str(rows.at(i).at("court")), "C" + std::to_string(int(*m.courtNumber)));
      }
    }
  }
  // Rows at one time are in court order.
  EXPECT_EQ(str(rows.at(1).at("time")), str(rows.at(2).at("time")));
  // The badges are compared as text, which follows court order while the court numbers have a
  // single digit.
  EXPECT_LT(str(rows.at(1).at("court")), str(rows.at(2).at("court")));

  // The display is still "scheduled", which hides completed matches, so finishing all nine empties
  // the list and brings up the panel.
  enterEveryResult(s);
  v = run(s, "scheduleView").at("data").as_object();
  EXPECT_TRUE(v.at("rows").as_array().empty());
  EXPECT_EQ(str(v.at("panel").at("heading")), "No scheduled matches remaining");
  EXPECT_EQ(str(v.at("panel").at("text")),
            "All matches are completed. Choose “Show all” to review them.");
  // Asked for every row (a team being found), the completed matches are
  // listed while the display stays as chosen.
  v = run(s, "scheduleView", {{"rows", "all"}}).at("data").as_object();
  EXPECT_EQ(v.at("rows").as_array().size(), 9u);
  EXPECT_TRUE(v.at("panel").is_null());
  EXPECT_EQ(str(v.at("display")), "scheduled");
  // A list drawn as it scrolls asks for its first rows only, counting them all.
  const json::object first =
      run(s, "scheduleView", {{"rows", "all"}, {"limit", 4}}).at("data").as_object();
  // The limit cuts the rows made, not the rows counted: four come back, equal to the first four of
  // the full list, while rowCount stays 9.
  ASSERT_EQ(first.at("rows").as_array().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(first.at("rows").at(i), v.at("rows").at(i));
  EXPECT_EQ(first.at("rowCount").to_number<double>(), 9);
  EXPECT_TRUE(first.at("panel").is_null());
  // Without rows "all" the chosen display applies again. There is nothing to count, and the limit
  // does not keep the panel away.
  v = run(s, "scheduleView", {{"limit", 4}}).at("data").as_object();
  EXPECT_EQ(v.at("rowCount").to_number<double>(), 0);
  EXPECT_EQ(str(v.at("panel").at("heading")), "No scheduled matches remaining");
  // Unlike the rows argument, this choice stays in the session, so the plain scheduleView that
  // follows lists the nine completed matches.
  run(s, "setScheduleDisplay", {{"display", "all"}});
  v = run(s, "scheduleView").at("data").as_object();
  EXPECT_EQ(v.at("rows").as_array().size(), 9u);
  EXPECT_EQ(str(v.at("rows").at(0).at("status")), "Completed");
}

TEST(PlayCommands, ScheduleActionFollowsTheReviewAndTheCourtBoxStoresOnlyUsableCounts) {
  DeskSession s(environment());
  openDay(s);
  run(s, "navigateTo", {{"section", "schedule"}});
  // The action and the panel text move with the day: first pools are asked for, then a schedule as
  // the primary action, and after a later change a regeneration that is not primary.
  json::object v = run(s, "scheduleView").at("data").as_object();
  EXPECT_EQ(str(v.at("panel").at("text")),
            "Generate pool matches first, then create a fixed-court schedule.");
  // Pools can be generated while the schedule section is open; the command does not need the pools
  // section.
  run(s, "generatePools");
  v = run(s, "scheduleView").at("data").as_object();
  EXPECT_EQ(str(v.at("panel").at("text")),
            "Now that pools have been assigned for all divisions, it's time to generate matches.");
  EXPECT_EQ(str(v.at("action").at("label")), "Generate schedule");
  EXPECT_TRUE(v.at("action").at("primary").as_bool());
  run(s, "generateSchedule");

  // Without completed this is one keystroke in the box. The new count is already in the session's
  // tournament, but changed stays false because changed repeats the completed flag.
  json::object edit = run(s, "setCourtCount", {{"text", "6"}});
  EXPECT_FALSE(edit.at("changed").as_bool());  // saved when the change completes
  EXPECT_EQ(s.tournament().courtCount, 6);
  // A blank box is refused: the count stays 6 and the box text returns to "6". changed is still
  // true, since it follows completed and not whether the text was usable.
  edit = run(s, "setCourtCount", {{"text", ""}, {"completed", true}});
  EXPECT_TRUE(edit.at("changed").as_bool());
  EXPECT_EQ(str(edit.at("error")), "Enter a whole number of courts, at least 1.");
  EXPECT_EQ(str(edit.at("data").at("boxText")), "6");
  EXPECT_EQ(s.tournament().courtCount, 6);
  v = run(s, "scheduleView").at("data").as_object();
  // The count of 6 was stored after the schedule was generated, which gives the review something
  // to regenerate.
  EXPECT_EQ(str(v.at("action").at("label")), "Re-generate schedule");
  EXPECT_FALSE(v.at("action").at("primary").as_bool());
}

TEST(PlayCommands, ResultsViewFiltersRoundsAndShowsDraftsBeforeStoredScores) {
  DeskSession s(environment());
  scheduledDay(s);
  run(s, "navigateTo", {{"section", "results"}});
  // A round without start times still appears in the picker.
  Tournament t = s.tournament();
  for (Match& m : t.matches) {
    // The comma joins both resets under the one if, so round 3 loses its times and its courts
    // together while the other rounds keep theirs.
    if (m.roundNumber == 3) m.scheduledStartTime.reset(), m.courtNumber.reset();
  }
  s.replace(t);
  json::object v = run(s, "resultsView").at("data").as_object();
  EXPECT_EQ(texts(v.at("rounds").as_array(), "label"),
            (std::vector<std::string>{"All rounds", "Round 1", "Round 2", "Round 3"}));
  // Each round has two Open matches and one Senior match. Round 3 has lost its times, so the six
  // cards are those of rounds 1 and 2, although the picker still lists round 3.
  EXPECT_EQ(v.at("cards").as_array().size(), 6u);
  EXPECT_EQ(v.at("cardCount").to_number<double>(), 6);
  // A list drawn as it scrolls asks for the first cards only, in the same order.
  const json::array all = v.at("cards").as_array();
  // The limits cover none, some, exactly all and more than there are. Zero is a real limit, not a
  // missing one: it gives no cards, but cardCount is still 6.
  for (const double limit : {0.0, 2.0, 6.0, 50.0}) {
    const json::object part = run(s, "resultsView", {{"limit", limit}}).at("data").as_object();
    const json::array& cards = part.at("cards").as_array();
    ASSERT_EQ(cards.size(), std::min<std::size_t>(6, std::size_t(limit))) << limit;
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards.at(i), all.at(i)) << limit;
    EXPECT_EQ(part.at("cardCount").to_number<double>(), 6) << limit;
    // The panel depends on whether there are matches to show, not on how many cards were made, so
    // it stays null even at limit 0.
    EXPECT_TRUE(part.at("panel").is_null()) << limit;
  }
  // Round 3 can be picked, but none of its matches has a start time, so the panel takes the place
  // of the cards.
  v = run(s, "resultsView", {{"round", "3"}}).at("data").as_object();
  EXPECT_TRUE(v.at("cards").as_array().empty());
  EXPECT_EQ(v.at("cardCount").to_number<double>(), 0);
  EXPECT_EQ(str(v.at("panel").at("heading")), "No matches waiting for results");

  v = run(s, "resultsView", {{"round", "1"}}).at("data").as_object();
  const json::object& card = v.at("cards").at(0).as_object();
  // The id is copied because card refers into v, which is assigned again below.
  const std::string id = str(card.at("matchId"));
  // rfind with start position 0 returns 0 only when the footer begins with this text, so whatever
  // follows it is left open. Senior comes first because it starts earlier.
  EXPECT_EQ(str(card.at("footer")).rfind("Senior — Pool A · Round 1", 0), 0u);
  EXPECT_EQ(str(card.at("court")), "Court 1");
  // Given a side and text, savePoolScore applies the edit to the session's draft before trying to
  // save. A lone 4 is half a pair, so it is kept as a draft.
  json::object typed = run(s, "savePoolScore", {{"matchId", id}, {"side", "a"}, {"text", "4"}});
  json::object nextEdit{
      {"matchId", id}, {"side", "b"}, {"text", "4"}, {"draft", typed.at("data").at("draft")}};
  typed = run(s, "savePoolScore", nextEdit);
  // The pair is now 4 to 4, whole but without a winner, so the record is not changed and the draft
  // keeps the reason as its message.
  EXPECT_FALSE(typed.at("changed").as_bool());
  json::object drafts{{id, typed.at("data").at("draft")}};
  // The view takes both fours and the message from the session's draft; the match itself has no
  // stored result.
  v = run(s, "resultsView", {{"round", "1"}, {"drafts", drafts}}).at("data").as_object();
  EXPECT_EQ(str(v.at("cards").at(0).at("teamA").at("text")), "4");
  EXPECT_EQ(str(v.at("cards").at(0).at("message")), "A match must have one final winner.");
  EXPECT_EQ(str(v.at("cards").at(0).at("teamB").at("text")), "4");
}

TEST(PlayCommands, StandingsDrawsAreSettledOnArrivalAndTheViewFormatsTheDifferential) {
  DeskSession s(environment());
  scheduledDay(s);
  // Every pool is drawn before any result: arriving on the screen records it.
  json::object a = run(s, "navigateTo", {{"section", "standings"}});
  // The draws are stored by navigateTo. standingsView ranks with them but leaves the record alone,
  // so its own answer reports no change.
  EXPECT_TRUE(a.at("changed").as_bool());
  a = run(s, "standingsView");
  EXPECT_FALSE(a.at("changed").as_bool());

  // Only Open's results are typed, which is why Open is selected before its card is read.
  for (const auto& [w, l, x, y] : kOpenResults) typeResult(s, w, l, x, y);
  run(s, "selectDivision", {{"divisionId", "open"}});
  a = run(s, "standingsView");
  EXPECT_FALSE(a.at("changed").as_bool());  // results break every tie
  const json::object& v = a.at("data").as_object();
  EXPECT_EQ(str(v.at("heading")), "Open");
  const json::object& card = v.at("blocks").at(0).at("cards").at(0).as_object();
  EXPECT_EQ(str(card.at("matchesPlayed")), "6 matches played");
  const json::array& rows = card.at("rows").as_array();
  // Aces won all three matches. The other three teams beat one another in a circle and have one
  // win each, so the average differential orders them.
  EXPECT_EQ(texts(rows, "teamName"),
            (std::vector<std::string>{"Aces", "Cobras", "Birdies", "Dinks"}));
  // The figures are averages per match. Aces: (5 + 7 + 2) / 3 = +4.7. Cobras: (-7 - 2 + 8) / 3 =
  // -0.3. Birdies: (-5 + 2 - 3) / 3 = -2.0. Dinks: (-2 - 8 + 3) / 3 = -2.3.
  EXPECT_EQ(texts(rows, "differential"),
            (std::vector<std::string>{"+4.7", "-0.3", "-2.0", "-2.3"}));
  EXPECT_EQ(texts(rows, "tone"),
            (std::vector<std::string>{"positive", "negative", "negative", "negative"}));
  // Aces scored 11 three times, which is 33, and gave away 6 + 4 + 9 = 19.
  EXPECT_EQ(rows.at(0).at("pointsFor").to_number<double>(), 33);
  EXPECT_EQ(rows.at(0).at("pointsAgainst").to_number<double>(), 19);
}

TEST(PlayCommands, ReadingAnyViewLeavesTheRecordByteIdentical) {
  constexpr std::string_view kSections[] = {"overview", "divisions", "teams",     "pools",
                                            "schedule", "results",   "standings", "playoffs"};
  constexpr std::string_view kViews[] = {"poolsView",     "scheduleView", "resultsView",
                                         "standingsView", "playoffsView", "contextBar",
                                         "heading",       "overview",     "divisions",
                                         "teams",         "reviewPools",  "reviewSchedule"};
  DeskSession s(environment());
  scheduledDay(s);
  typeResult(s, "o1", "o2", 11, 6);
  for (std::string_view section : kSections) {
    run(s, "navigateTo", {{"section", section}});
    // Ties no draw settles yet: a read that recorded draws would show here.
    Tournament undrawn = s.tournament();
    // The draws are cleared after navigating, because arriving on a section may itself record
    // them.
    undrawn.standingsDraws = StandingsDraws{};
    s.replace(undrawn);
    // Taken after the replacement, so the views are compared with the undrawn record and not with
    // the one navigation left.
    const std::string before = sessionSnapshot(s);
    for (std::string_view view : kViews) {
      const json::object a = run(s, view);
      EXPECT_FALSE(a.at("changed").as_bool()) << section << " " << view;
      EXPECT_EQ(str(a.at("error")), "") << section << " " << view;
      // Compared after each view, not once at the end, so a failure names the section and the view
      // that wrote.
      EXPECT_EQ(sessionSnapshot(s), before) << section << " " << view;
    }
  }
}

TEST(PlayCommands, StandingsViewWithoutPoolsShowsThePanel) {
  DeskSession s(environment());
  openDay(s);
  run(s, "navigateTo", {{"section", "standings"}});
  json::object a = run(s, "standingsView");
  // With no pools there is nothing to rank, and the read reports no change.
  EXPECT_FALSE(a.at("changed").as_bool());
  EXPECT_EQ(str(a.at("data").at("panel").at("heading")),
            "Standings appear after pools are generated");
  EXPECT_TRUE(a.at("data").at("blocks").as_array().empty());
}

TEST(PlayCommands, PlayoffsPanelLeadsToTheNextPrerequisiteKeepingTheFilter) {
  DeskSession s(environment());
  openDay(s);
  run(s, "navigateTo", {{"section", "playoffs"}});
  // The panel names the earliest step still open. It moves from pools to the schedule and then to
  // pool play as the test completes each one.
  EXPECT_EQ(str(run(s, "playoffsView").at("data").at("panel").at("heading")),
            "Set up pool play first");
  run(s, "generatePools");
  run(s, "selectDivision", {{"divisionId", "senior"}});
  json::object v = run(s, "playoffsView").at("data").as_object();
  EXPECT_EQ(str(v.at("panel").at("heading")), "Create the pool schedule");
  EXPECT_EQ(str(v.at("header").at("heading")), "Senior");
  // The command opens the section of the next step and then selects a division: the one the step
  // names or, if it names none, the current filter. Here that leaves "senior" selected.
  json::object moved = run(s, "openNextPrerequisite");
  EXPECT_EQ(str(moved.at("view").at("section")), "schedule");
  EXPECT_EQ(str(moved.at("view").at("divisionFilter")), "senior");

  run(s, "navigateTo", {{"section", "schedule"}});
  ASSERT_EQ(str(run(s, "generateSchedule").at("error")), "");
  run(s, "navigateTo", {{"section", "playoffs"}});
  run(s, "selectDivision", {{"divisionId", "open"}});
  // One result is enough for the "Pool play active" panel. Its text counts 1 of 6 because only
  // Open's matches are in view, not the day's nine.
  typeResult(s, "o1", "o2", 11, 6);
  v = run(s, "playoffsView").at("data").as_object();
  EXPECT_EQ(str(v.at("panel").at("heading")), "Pool play active");
  EXPECT_EQ(str(v.at("panel").at("text")),
            "1 of 6 pool matches have scores. If the playoff bracket is built now it will "
            "continue to update as more scores are recorded in Enter results.");
  moved = run(s, "openNextPrerequisite");
  EXPECT_EQ(str(moved.at("view").at("section")), "results");
  EXPECT_EQ(str(moved.at("view").at("divisionFilter")), "open");
}

// The playoff card of match `id` in a playoffs view.
json::object cardOf(const json::object& view, const std::string& id) {
  // The card is returned as a copy, so a caller may pass a view that lives only for the call.
  for (const json::value& block : view.at("blocks").as_array())
    for (const json::value& column : block.at("bracket").at("columns").as_array())
      for (const json::value& card : column.at("cards").as_array())
        if (str(card.at("matchId")) == id) return card.as_object();
  // An empty object makes the caller's next at() throw, so a missing card still fails the test.
  return {};
}

TEST(PlayCommands, PlayoffsShowColumnsTheFinalsOnlyLayoutAndCardStates) {
  DeskSession s(environment());
  scheduledDay(s);
  // Pool play is completed in both divisions, so the panel offers the brackets for all of them at
  // once.
  enterEveryResult(s);
  run(s, "navigateTo", {{"section", "playoffs"}});
  json::object v = run(s, "playoffsView").at("data").as_object();
  EXPECT_EQ(str(v.at("panel").at("heading")), "Pool play completed");
  EXPECT_EQ(str(v.at("panel").at("buttons").at(0).at("label")), "Generate all brackets");
  ASSERT_EQ(str(run(s, "generateBrackets").at("error")), "");

  v = run(s, "playoffsView").at("data").as_object();
  EXPECT_EQ(str(v.at("contextBar").at("regenerate").at("label")), "↻ Regenerate all brackets");
  EXPECT_TRUE(v.at("header").at("narrowOnly").as_bool());
  const json::array& blocks = v.at("blocks").as_array();
  ASSERT_EQ(texts(blocks, "heading"), (std::vector<std::string>{"Senior", "Open"}));

  const json::object& senior = blocks.at(0).at("bracket").as_object();
  // Senior sends two teams to the playoffs, so its bracket is a single final. Open's four teams
  // need semifinals and get the column layout.
  EXPECT_EQ(str(senior.at("layout")), "finals");
  const json::object& final = senior.at("columns").at(0).at("cards").at(0).as_object();
  // A name holding two players is still one line on the card.
  EXPECT_EQ(str(final.at("sides").at(0).at("lines").at(0)), "Ann Lee / Bo Park");

  const json::object& open = blocks.at(1).at("bracket").as_object();
  EXPECT_EQ(str(open.at("layout")), "columns");
  // This number is not the length of the columns array, which has two entries here.
  EXPECT_EQ(open.at("columnCount").to_number<double>(), 3);
  EXPECT_EQ(texts(open.at("columns").as_array(), "title"),
            (std::vector<std::string>{"Semifinals", "Finals"}));
  const json::array& finals = open.at("columns").at(1).at("cards").as_array();
  // The last column holds the final and the bronze match; the caption tells them apart.
  EXPECT_EQ(texts(finals, "caption"), (std::vector<std::string>{"", "Bronze"}));
  EXPECT_EQ(str(finals.at(0).at("sides").at(0).at("lines").at(0)), "Winner of Semifinals 1");
  // Until a semifinal is decided the final shows where its team will come from, and it takes no
  // scores and offers no action.
  EXPECT_FALSE(finals.at(0).at("editable").as_bool());
  EXPECT_TRUE(finals.at(0).at("action").is_null());

  const json::object& semi = open.at("columns").at(0).at("cards").at(0).as_object();
  const std::string semiId = str(semi.at("matchId"));
  EXPECT_TRUE(semi.at("editable").as_bool());
  EXPECT_EQ(str(semi.at("action").at("label")), "Save result");
  EXPECT_EQ(str(semi.at("sides").at(0).at("lines").at(0)), "Aces");

  // The two inputs fill the match's draft, and savePlayoff then stores the pair as the result.
  run(s, "playoffScoreInput", {{"matchId", semiId}, {"side", "A"}, {"text", "11"}});
  run(s, "playoffScoreInput", {{"matchId", semiId}, {"side", "B"}, {"text", "3"}});
  ASSERT_EQ(str(run(s, "savePlayoff", {{"matchId", semiId}}).at("error")), "");
  // The earlier v is a picture of the bracket before the save, so the view has to be asked for
  // again.
  json::object done = cardOf(run(s, "playoffsView").at("data").as_object(), semiId);
  EXPECT_FALSE(done.at("editable").as_bool());
  // "Update result" stands for two commands. On a closed card it runs editPlayoff, which opens the
  // boxes; on the opened card it runs savePlayoff. The command has to be checked as well as the
  // label.
  EXPECT_EQ(str(done.at("action").at("label")), "Update result");
  EXPECT_EQ(str(done.at("action").at("command")), "editPlayoff");
  EXPECT_EQ(str(done.at("sides").at(0).at("score")), "11");
  EXPECT_TRUE(done.at("sides").at(0).at("winner").as_bool());

  run(s, "editPlayoff", {{"matchId", semiId}});
  done = cardOf(run(s, "playoffsView").at("data").as_object(), semiId);
  EXPECT_TRUE(done.at("editable").as_bool());
  EXPECT_EQ(str(done.at("action").at("label")), "Update result");
  EXPECT_EQ(str(done.at("action").at("command")), "savePlayoff");
  // A reopened card starts from the stored score, so the operator changes the old result instead
  // of typing it afresh.
  EXPECT_EQ(str(done.at("sides").at(1).at("boxText")), "3");
}

TEST(PlayCommands, AByeAgainstByeIsDecidedAndTheBracketReachesItsFinal) {
  DeskSession s(environment());
  scheduledDay(s);
  Tournament t = s.tournament();
  // Index 1 follows the stored order, in which Senior is second, not the order by start time that
  // the views use.
  t.divisions[1].playoffTeamCount = 8;  // Senior: three teams for eight places
  s.replace(t);
  run(s, "navigateTo", {{"section", "playoffs"}});
  run(s, "selectDivision", {{"divisionId", "senior"}});
  ASSERT_EQ(str(run(s, "generateBrackets").at("error")), "");
  json::object v = run(s, "playoffsView").at("data").as_object();
  const json::array& columns = v.at("blocks").at(0).at("bracket").at("columns").as_array();
  const json::array& firstRound = columns.at(0).at("cards").as_array();
  EXPECT_EQ(str(columns.at(0).at("title")), "Quarterfinals");
  // Three teams in eight places leave five byes over four quarterfinals, so one match has a bye on
  // both sides. No card carries a note for it.
  EXPECT_EQ(texts(firstRound, "note"), (std::vector<std::string>{"", "", "", ""}));
  // The last quarterfinal has no team, so it can only pass a bye on to the second semifinal.
  EXPECT_EQ(str(firstRound.at(3).at("sides").at(0).at("lines").at(0)), "BYE");
  // First-round teams keep their seed labels in view; a bye side and later
  // rounds have none.
  EXPECT_EQ(str(firstRound.at(0).at("sides").at(0).at("seed")), "Pool A #1");
  EXPECT_EQ(str(firstRound.at(0).at("sides").at(1).at("seed")), "");
  // The second semifinal sends its one team on; the final waits for the first.
  const json::array& semifinals = columns.at(1).at("cards").as_array();
  EXPECT_EQ(str(semifinals.at(1).at("sides").at(1).at("lines").at(0)), "BYE");
  // With a bye on one side this semifinal is completed without a score being typed. The first
  // semifinal has two teams and stays editable.
  EXPECT_TRUE(semifinals.at(1).at("completed").as_bool());
  EXPECT_EQ(str(semifinals.at(1).at("sides").at(0).at("seed")), "");
  EXPECT_TRUE(semifinals.at(0).at("editable").as_bool());
}

TEST(PlayCommands, ResultCardsShowDatesWhenTheirMatchesSpanTwoDays) {
  DeskSession s(environment());
  scheduledDay(s);
  json::object v = run(s, "resultsView").at("data").as_object();
  // The whole schedule lies on May 3, so a date on the cards would tell the operator nothing.
  for (const json::value& card : v.at("cards").as_array()) EXPECT_EQ(str(card.at("date")), "");

  Tournament t = s.tournament();
  for (Match& m : t.matches) {
    // Only matches that already have a time are moved, so the change adds a second day without
    // scheduling anything new.
    if (m.roundNumber == 3 && m.scheduledStartTime)
      m.scheduledStartTime = "2025-05-04T13:00:00.000Z";
  }
  s.replace(t);
  v = run(s, "resultsView").at("data").as_object();
  // Once two days are in view the cards of the first day show their date too, not just the moved
  // ones.
  for (const json::value& card : v.at("cards").as_array()) EXPECT_NE(str(card.at("date")), "");
  // One round in view lies on one day again.
  v = run(s, "resultsView", {{"round", "3"}}).at("data").as_object();
  // Without this check an empty list would let the loop below pass without testing a card.
  ASSERT_FALSE(v.at("cards").as_array().empty());
  for (const json::value& card : v.at("cards").as_array()) EXPECT_EQ(str(card.at("date")), "");
}

TEST(PlayCommands, SnapshotAfterPlayStillValidates) {
  DeskSession s(environment());
  scheduledDay(s);
  enterEveryResult(s);
  // The snapshot is parsed back from its text, so this covers the written form of a day with
  // pools, a schedule and nine results, not just the tournament in memory.
  EXPECT_TRUE(validateTournament(json::parse(sessionSnapshot(s))).ok());
}

}  // namespace
}  // namespace kovarra
