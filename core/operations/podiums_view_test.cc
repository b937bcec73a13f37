/*
 * Drives a whole tournament day through the session's JSON commands and checks the results screen
 * and the printed brackets along the way. Both tests open the same three divisions, then generate
 * pools, the schedule and the brackets in that order, because each helper looks up matches that
 * the earlier steps must have made. The first test types every pool and playoff result and follows
 * the places from pending to decided. The second plays a single semifinal and checks the
 * half-filled bracket sheet. Ids are sequential and the random source is seeded, so runs repeat.
 */
#include "core/operations/podiums_view.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/engine/bracket_test_support.h"
#include "core/operations/final_documents.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// Open plays off four teams, Senior only a final (third from its pool),
// Club has no playoffs and its three teams beat each other in a circle by
// the same margin, so only a draw orders them.
constexpr const char* kDay = R"({
  "id": "t", "name": "Spring Open", "date": "2025-05-03", "location": "Gym", "courtCount": 4,
  "createdAt": "2025-05-01T10:00:00.000Z", "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "open", "tournamentId": "t", "name": "Open", "startTime": "2025-05-03T09:00",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 4},
    {"id": "senior", "tournamentId": "t", "name": "Senior", "startTime": "2025-05-03T08:30",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 2},
    {"id": "club", "tournamentId": "t", "name": "Club", "startTime": "2025-05-03T10:00",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 1}],
  "teams": [
    {"id": "o1", "divisionId": "open", "name": "Aces"}, {"id": "o2", "divisionId": "open", "name": "Birdies"},
    {"id": "o3", "divisionId": "open", "name": "Cobras"}, {"id": "o4", "divisionId": "open", "name": "Dinks"},
    {"id": "s1", "divisionId": "senior", "name": "Ann Lee / Bo Park"},
    {"id": "s2", "divisionId": "senior", "name": "Falcons"},
    {"id": "s3", "divisionId": "senior", "name": "Gulls"},
    {"id": "c1", "divisionId": "club", "name": "Hawks"}, {"id": "c2", "divisionId": "club", "name": "Ibis"},
    {"id": "c3", "divisionId": "club", "name": "Jays"}],
  "pools": [], "poolMemberships": [], "matches": [], "playoffMatches": [], "standingsDraws": {}
})";

// Arguments and reply both pass through JSON text. A reply that is not an object throws and so
// fails the test.
json::object run(DeskSession& s, std::string_view name, const json::object& args = {}) {
  return json::parse(runSessionCommand(s, name, json::serialize(args))).as_object();
}

std::string str(const json::value& v) { return std::string(v.as_string()); }

// Each division's places as "text" (a team's name, "to be decided" or "—").
std::vector<std::vector<std::string>> places(DeskSession& s) {
  // Asks for the view afresh on each call, so the helper shows the session as it stands now. It
  // does not navigate; the tests do that themselves where draws must be recorded.
  const json::object view = run(s, "podiumsView").at("data").as_object();
  std::vector<std::vector<std::string>> out;
  for (const json::value& block : view.at("blocks").as_array()) {
    std::vector<std::string> texts;
    for (const json::value& place : block.at("places").as_array())
      texts.push_back(str(place.at("text")));
    out.push_back(texts);
  }
  return out;
}

// Reads one text field from each block, in the order of the blocks on the screen.
std::vector<std::string> field(DeskSession& s, std::string_view key) {
  const json::object view = run(s, "podiumsView").at("data").as_object();
  std::vector<std::string> out;
  for (const json::value& block : view.at("blocks").as_array()) out.push_back(str(block.at(key)));
  return out;
}

// Finds the pair whichever way round it was scheduled and gives the winner 11 and the loser 5. The
// equal margin of 6 in every match is what leaves Club's circle tied.
void typeResult(DeskSession& s, const std::string& winner, const std::string& loser) {
  for (const Match& m : s.tournament().matches) {
    const bool forward = m.teamAId == winner && m.teamBId == loser;
    if (!forward && !(m.teamAId == loser && m.teamBId == winner)) continue;
    // The first side alone gives back a draft, which has to go along with the second side for the
    // pair of scores to be saved together.
    json::object first = run(s, "savePoolScore",
                             {{"matchId", *m.id}, {"side", "a"}, {"text", forward ? "11" : "5"}});
    run(s, "savePoolScore",
        {{"matchId", *m.id},
         {"side", "b"},
         {"text", forward ? "5" : "11"},
         {"draft", first.at("data").at("draft")}});
    // Leaves the loop at once, since the save changes the matches being walked.
    return;
  }
  FAIL() << "no match " << winner << " v " << loser;
}

// Side A wins the playoff match of `stage`, `position`.
void playPlayoff(DeskSession& s, std::string_view stage, double position = 0) {
  // The division is not part of the search: the first match stored with this stage and position is
  // played. Both finals are "Finals" at position 0, so a caller cannot tell which of them it gets.
  for (const PlayoffMatch& m : s.tournament().playoffMatches) {
    if (m.stage != stage || m.bracketPosition != position) continue;
    run(s, "playoffScoreInput", {{"matchId", *m.id}, {"side", "A"}, {"text", "11"}});
    run(s, "playoffScoreInput", {{"matchId", *m.id}, {"side", "B"}, {"text", "7"}});
    // A failed ASSERT leaves only this helper, and the calling test goes on; the same holds for
    // FAIL below.
    ASSERT_EQ(str(run(s, "savePlayoff", {{"matchId", *m.id}}).at("error")), "");
    return;
  }
  FAIL() << "no playoff match " << stage;
}

// "Generate all brackets" refuses a tournament with a division that does not
// play off, so each division that does gets its own.
void generateBracketsOneByOne(DeskSession& s) {
  // generateBrackets works on the selected division, so the selection comes before each call.
  // Senior is still selected when this returns, which matters to callers whose next step follows
  // the division filter.
  run(s, "navigateTo", {{"section", "playoffs"}});
  for (const char* division : {"open", "senior"}) {
    run(s, "selectDivision", {{"divisionId", division}});
    ASSERT_EQ(str(run(s, "generateBrackets").at("error")), "") << division;
  }
}

using Places = std::vector<std::vector<std::string>>;
// Three pending places, used for any division without results, not just Open.
const std::vector<std::string> kOpen3 = {"to be decided", "to be decided", "to be decided"};

TEST(PodiumsView, FollowsTheDayFromPoolPlayToTheFinals) {
  DeskSession s({testing::sequentialIds(), testing::seededRandom(5)});
  run(s, "open", {{"tournament", json::parse(kDay)}});
  run(s, "navigateTo", {{"section", "podiums"}});
  const json::object first = run(s, "podiumsView").at("data").as_object();
  EXPECT_EQ(str(first.at("heading")), "All Divisions");
  EXPECT_EQ(str(first.at("printLabel")), "▤ Print results");
  // Ordered by start time (08:30, 09:00, 10:00), not as stored, where Open comes first. Index 0 is
  // therefore Senior, 1 is Open and 2 is Club in all the checks below.
  EXPECT_EQ(field(s, "heading"), (std::vector<std::string>{"Senior", "Open", "Club"}));
  // Club is pending too: with no pool matches yet, its pool play does not count as over.
  EXPECT_EQ(places(s), (Places{kOpen3, kOpen3, kOpen3}));
  EXPECT_EQ(field(s, "status"),
            (std::vector<std::string>{"Playoffs not created yet", "Playoffs not created yet",
                                      "Pool play under way (no playoffs)"}));
  std::vector<std::string> counts;
  for (const json::value& c : first.at("counts").as_array())
    counts.push_back(str(c.at("value")) + " " + str(c.at("label")));
  // The teams add up as 4 in Open, 3 in Senior and 3 in Club.
  EXPECT_EQ(counts, (std::vector<std::string>{"0 matches played", "10 teams", "3 divisions"}));

  run(s, "navigateTo", {{"section", "pools"}});
  ASSERT_EQ(str(run(s, "generatePools").at("error")), "");
  run(s, "navigateTo", {{"section", "schedule"}});
  ASSERT_EQ(str(run(s, "generateSchedule").at("error")), "");
  // Each pair meets once. Open ends with 3, 2, 1 and 0 wins and Senior with 2, 1 and 0, so those
  // orders are clear, while each Club team wins once and loses once.
  for (const auto& [w, l] : std::vector<std::pair<std::string, std::string>>{{"o1", "o2"},
                                                                             {"o1", "o3"},
                                                                             {"o1", "o4"},
                                                                             {"o2", "o3"},
                                                                             {"o2", "o4"},
                                                                             {"o3", "o4"},
                                                                             {"s1", "s2"},
                                                                             {"s1", "s3"},
                                                                             {"s2", "s3"},
                                                                             {"c1", "c2"},
                                                                             {"c2", "c3"},
                                                                             {"c3", "c1"}}) {
    typeResult(s, w, l);
  }
  // Club's circle needs draws: showing the results records them, once.
  EXPECT_TRUE(run(s, "navigateTo", {{"section", "podiums"}}).at("changed").as_bool());
  // The draws are recorded by entering the section, before the places are read.
  const StandingsDraws drawn = s.tournament().standingsDraws;
  EXPECT_FALSE(drawn.empty());
  const Places afterPools = places(s);
  // Pool play is over, yet Open and Senior stay pending, because their places wait for brackets
  // that do not exist yet.
  EXPECT_EQ(afterPools[0], kOpen3);
  EXPECT_EQ(afterPools[1], kOpen3);
  std::vector<std::string> club = afterPools[2];
  // The draw picks Club's order, so the test checks which teams are placed and not who comes
  // first.
  std::sort(club.begin(), club.end());
  EXPECT_EQ(club, (std::vector<std::string>{"Hawks", "Ibis", "Jays"}));
  EXPECT_EQ(field(s, "status")[2], "Placed by pool standings (no playoffs)");
  // A second visit finds the draws already recorded, so it changes nothing and the places stay as
  // they were.
  EXPECT_FALSE(run(s, "navigateTo", {{"section", "podiums"}}).at("changed").as_bool());
  EXPECT_EQ(places(s), afterPools);

  generateBracketsOneByOne(s);
  // Open: 1–4 and 2–3 in the semifinals; side A wins every match.
  playPlayoff(s, "Semifinals", 0);
  playPlayoff(s, "Semifinals", 1);
  playPlayoff(s, "Finals", 0);  // Open's final (round 2) or Senior's (round 1)
  // playPlayoff has completed one of the two finals; this completes the other with side B winning
  // 11 to 3, so a win from either side is covered.
  for (const PlayoffMatch& m : s.tournament().playoffMatches) {
    if (m.stage == "Finals" && m.status != "completed") {
      run(s, "playoffScoreInput", {{"matchId", *m.id}, {"side", "B"}, {"text", "11"}});
      run(s, "playoffScoreInput", {{"matchId", *m.id}, {"side", "A"}, {"text", "3"}});
      ASSERT_EQ(str(run(s, "savePlayoff", {{"matchId", *m.id}}).at("error")), "");
    }
  }
  run(s, "navigateTo", {{"section", "podiums"}});
  Places done = places(s);
  // Gulls lost both pool matches, to s1 and s2, and so stand third of three.
  EXPECT_EQ(done[0][2], "Gulls");  // Senior played a final only: third from its pool
  // Open has a third-place match, so its third place stays open even though its final has been
  // played.
  EXPECT_EQ(done[1][2], "to be decided");
  playPlayoff(s, "Third Place");
  run(s, "navigateTo", {{"section", "podiums"}});
  done = places(s);
  // Senior's final: s1 (seed 1) against s2; one of the two finals went to
  // side A, the other to side B.
  std::vector<std::string> seniorTop = {done[0][0], done[0][1]};
  // Sorted because it is not fixed which final was won by side B; only the two finalists are
  // certain.
  std::sort(seniorTop.begin(), seniorTop.end());
  EXPECT_EQ(seniorTop, (std::vector<std::string>{"Ann Lee / Bo Park", "Falcons"}));
  std::vector<std::string> open = done[1];
  std::vector<std::string> openTop = {open[0], open[1]};
  std::sort(openTop.begin(), openTop.end());
  EXPECT_EQ(openTop, (std::vector<std::string>{"Aces", "Birdies"}));
  EXPECT_EQ(open[2], "Dinks");  // the loser of 1–4 beat the loser of 2–3 in the third-place match
  EXPECT_EQ(field(s, "status"),
            (std::vector<std::string>{"Playoffs complete", "Playoffs complete",
                                      "Placed by pool standings (no playoffs)"}));
}

// No pool result is typed here, yet the brackets can be generated. Who is seeded where is left
// open, so the checks compare names within the sheet instead of naming teams.
TEST(PodiumsView, BracketsDocumentFollowsThePlayoffsScreen) {
  DeskSession s({testing::sequentialIds(), testing::seededRandom(5)});
  run(s, "open", {{"tournament", json::parse(kDay)}});
  run(s, "navigateTo", {{"section", "pools"}});
  ASSERT_EQ(str(run(s, "generatePools").at("error")), "");
  run(s, "navigateTo", {{"section", "schedule"}});
  ASSERT_EQ(str(run(s, "generateSchedule").at("error")), "");
  generateBracketsOneByOne(s);
  // Without this the filter would still be on Senior and the sheet would hold one tree instead of
  // two.
  run(s, "selectDivision", {{"divisionId", "all"}});
  // Position 1 is the second semifinal, so its winner goes to side B of the final while side A
  // stays unknown.
  playPlayoff(s, "Semifinals", 1);

  BracketSheetInput input = bracketSheetInput(s);
  EXPECT_EQ(input.title, "Spring Open brackets");
  EXPECT_EQ(input.dateLine, "May 3, 2025 · Gym");
  // An ASSERT and not an EXPECT, because the trees are indexed straight after.
  ASSERT_EQ(input.trees.size(), 2u);  // Club has no bracket
  const BracketTree& senior = input.trees[0];
  EXPECT_EQ(senior.divisionName, "Senior");
  // Two teams need a single round, and there are no semifinal losers to play for third.
  EXPECT_EQ(senior.stages, (std::vector<std::string>{"Finals"}));
  EXPECT_FALSE(senior.thirdPlace.has_value());
  const BracketTree& open = input.trees[1];
  // The third-place match is kept apart in thirdPlace and adds neither a stage nor a box to the
  // last round.
  EXPECT_EQ(open.stages, (std::vector<std::string>{"Semifinals", "Finals"}));
  ASSERT_EQ(open.rounds[0].size(), 2u);
  ASSERT_EQ(open.rounds[1].size(), 1u);
  ASSERT_TRUE(open.thirdPlace.has_value());
  const BracketMatchBox& played = open.rounds[0][1];
  EXPECT_TRUE(played.played);
  EXPECT_FALSE(played.toPlay);
  EXPECT_EQ(played.a.score, "11");
  EXPECT_EQ(played.b.score, "7");
  EXPECT_TRUE(played.a.winner);
  // Only the pool is compared, since the rank after it depends on an order that no result has
  // fixed.
  EXPECT_EQ(played.a.seed.substr(0, 6), "Pool A");
  // The other semifinal has both its teams but no score, so it is marked as still to play.
  EXPECT_TRUE(open.rounds[0][0].toPlay);
  // The final knows one side; the other is a blank line to fill in.
  EXPECT_EQ(open.rounds[1][0].a.name, "");
  EXPECT_EQ(open.rounds[1][0].b.name, played.a.name);
  EXPECT_EQ(open.countsLine, "4 teams · 1 match played");
  // The champion stays blank until the final is decided.
  EXPECT_EQ(open.champion, "");

  // A stored round number far past any bracket draws no more rounds than
  // the largest bracket has (and so no thousands of pages).
  Tournament odd = s.tournament();
  for (PlayoffMatch& m : odd.playoffMatches) {
    if (m.stage == "Finals" && m.divisionId == "open") m.roundNumber = 40;
  }
  // Puts the altered copy straight into the session, without going through a command.
  s.replace(odd);
  input = bracketSheetInput(s);
  // The final sits in round 40, but the tree stops at 8 rounds.
  EXPECT_EQ(input.trees[1].rounds.size(), 8u);

  // One division in view: its bracket alone.
  run(s, "selectDivision", {{"divisionId", "open"}});
  // The session still holds the odd round number, so only the number of trees and the division are
  // checked here.
  input = bracketSheetInput(s);
  ASSERT_EQ(input.trees.size(), 1u);
  EXPECT_EQ(input.trees[0].divisionName, "Open");
}

}  // namespace
}  // namespace kovarra
