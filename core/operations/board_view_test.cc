/*
 * Checks the court board, and the podium places behind it, against one small tournament parsed
 * from a JSON text. A test takes its own copy, writes live courts, scores and instants straight
 * into the records, then reads the board at a chosen instant and compares its texts, its order and
 * the next change. Instants are passed in and the random source is constant, so the expected clock
 * texts do not depend on when the tests run. The last test goes through a desk session's command
 * instead and compares the session's snapshot before and after.
 */
#include "core/operations/board_view.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/model/dates.h"
#include "core/model/validate.h"
#include "core/operations/board_podium.h"
#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// 9:00 AM in Chicago on the day.
constexpr double kNine = 1746280800000.0;  // 2025-05-03T14:00:00.000Z
// Instants here are milliseconds, so kNine + 17 * kMinute is 9:17 AM on the day.
constexpr double kMinute = 60000.0;
// Ties in these fixtures never come to a draw.
const RandomSource kRandom = [] { return 0.5; };

// One division of four teams in one pool, three rounds on courts 1 and 2 of
// four, 20 minutes apart from 9:00; a final and a third-place match.
constexpr const char* kBoardDay = R"({
  "id": "t", "name": "Spring Open", "date": "2025-05-03", "location": "", "courtCount": 4,
  "createdAt": "2025-05-01T10:00:00.000Z", "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [{"id": "d1", "name": "Open", "startTime": "2025-05-03T09:00", "poolCount": 1,
                 "poolRoundCount": 3, "playoffTeamCount": 4}],
  "teams": [{"id": "a1", "divisionId": "d1", "name": "Aces"},
            {"id": "a2", "divisionId": "d1", "name": "Birdies"},
            {"id": "a3", "divisionId": "d1", "name": "Cobras"},
            {"id": "a4", "divisionId": "d1", "name": "Dinks"}],
  "pools": [{"id": "p", "divisionId": "d1", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "p", "teamId": "a1"}, {"poolId": "p", "teamId": "a2"},
                      {"poolId": "p", "teamId": "a3"}, {"poolId": "p", "teamId": "a4"}],
  "matches": [
    {"id": "m1", "divisionId": "d1", "matchType": "pool", "poolId": "p", "roundNumber": 1,
     "teamAId": "a1", "teamBId": "a2", "status": "scheduled",
     "scheduledStartTime": "2025-05-03T14:00:00.000Z", "courtNumber": 1},
    {"id": "m2", "divisionId": "d1", "matchType": "pool", "poolId": "p", "roundNumber": 1,
     "teamAId": "a3", "teamBId": "a4", "status": "scheduled",
     "scheduledStartTime": "2025-05-03T14:00:00.000Z", "courtNumber": 2},
    {"id": "m3", "divisionId": "d1", "matchType": "pool", "poolId": "p", "roundNumber": 2,
     "teamAId": "a1", "teamBId": "a3", "status": "scheduled",
     "scheduledStartTime": "2025-05-03T14:20:00.000Z", "courtNumber": 1},
    {"id": "m4", "divisionId": "d1", "matchType": "pool", "poolId": "p", "roundNumber": 2,
     "teamAId": "a2", "teamBId": "a4", "status": "scheduled",
     "scheduledStartTime": "2025-05-03T14:20:00.000Z", "courtNumber": 2},
    {"id": "m5", "divisionId": "d1", "matchType": "pool", "poolId": "p", "roundNumber": 3,
     "teamAId": "a1", "teamBId": "a4", "status": "scheduled",
     "scheduledStartTime": "2025-05-03T14:40:00.000Z", "courtNumber": 1},
    {"id": "m6", "divisionId": "d1", "matchType": "pool", "poolId": "p", "roundNumber": 3,
     "teamAId": "a2", "teamBId": "a3", "status": "scheduled",
     "scheduledStartTime": "2025-05-03T14:40:00.000Z", "courtNumber": 2}],
  "playoffMatches": [
    {"id": "f", "divisionId": "d1", "matchType": "playoff", "roundNumber": 1, "status": "scheduled",
     "stage": "Finals", "bracketPosition": 1, "teamAId": "a1", "teamBId": "a2"},
    {"id": "third", "divisionId": "d1", "matchType": "playoff", "roundNumber": 1,
     "status": "scheduled", "stage": "Third Place", "bracketPosition": 1,
     "teamAId": "a3", "teamBId": "a4"}],
  "standingsDraws": {}
})";

// Parses and validates the text anew at each call, so a test may change its tournament without
// touching another's. Both playoff matches already name their teams, so a test can decide them
// without playing the pool first.
Tournament boardDay() { return validateTournament(json::parse(kBoardDay)).value(); }

// Gives a reference into the tournament's own list, so writing through it changes `t`; it holds
// only until that list is cleared or resized. An unknown id throws, since a reference has no null
// to return.
Match& match(Tournament& t, std::string_view id) {
  for (Match& m : t.matches) {
    if (m.id == id) return m;
  }
  throw std::logic_error("no such match");
}

// The same lookup in the separate list of playoff matches: "f" and "third" are found here, while
// "m1" would throw.
PlayoffMatch& playoff(Tournament& t, std::string_view id) {
  for (PlayoffMatch& m : t.playoffMatches) {
    if (m.id == id) return m;
  }
  throw std::logic_error("no such match");
}

// Puts a match on a court from `since` on, with its call dated one minute earlier so that the two
// instants stand in order. The status is left as it was. A match given a live court and `calledAt`
// but no `onCourtAt` is on deck instead, so that state is written by hand.
template <class M>
void onCourt(M& m, double court, double since) {
  m.liveCourtNumber = court;
  m.calledAt = formatInstant(since - kMinute);
  m.onCourtAt = formatInstant(since);
}

// Completes a match with its score. Without `at` the result instant is left as it was, which is
// how a result of unknown time is made. For a playoff match the winner follows from a > b, so 8 to
// 11 names team B; an equal score would name B too. The winning side's team id must be set, since
// it is dereferenced.
template <class M>
void decide(M& m, double a, double b, std::optional<double> at) {
  m.status = "completed";
  m.scoreA = a;
  m.scoreB = b;
  if (at) m.resultAt = formatInstant(*at);
  // For a pool match this branch is discarded when the template is instantiated, so `Match` needs
  // no `winnerId`.
  if constexpr (std::is_same_v<M, PlayoffMatch>) m.winnerId = a > b ? *m.teamAId : *m.teamBId;
}

// Joins id and planned time, so that one comparison checks which matches a court lists, in what
// order and at what times.
std::vector<std::string> names(const std::vector<BoardMatch>& matches) {
  std::vector<std::string> out;
  for (const BoardMatch& m : matches) out.push_back(m.matchId + " " + m.time);
  return out;
}

TEST(BoardView, BeforeAnythingIsLiveEachCourtListsItsNextPlannedMatchesByTime) {
  const BoardView view = boardView(boardDay(), kNine - 30 * kMinute, kRandom);
  EXPECT_EQ(view.phase, "planned");
  EXPECT_EQ(view.following, "Court board · Spring Open");
  EXPECT_EQ(view.clock, "8:30 AM");
  ASSERT_EQ(view.courts.size(), 4u);
  EXPECT_EQ(view.courts[0].name, "Court 1");
  EXPECT_EQ(names(view.courts[0].next),
            (std::vector<std::string>{"m1 9:00 AM", "m3 9:20 AM", "m5 9:40 AM"}));
  EXPECT_EQ(names(view.courts[1].next),
            (std::vector<std::string>{"m2 9:00 AM", "m4 9:20 AM", "m6 9:40 AM"}));
  EXPECT_TRUE(view.courts[2].next.empty());
  EXPECT_EQ(view.courts[0].next[0].teamA, "Aces");
  EXPECT_EQ(view.courts[0].next[0].teamB, "Birdies");
  EXPECT_EQ(view.courts[0].next[0].label, "Open · Pool A · Round 1");
  EXPECT_TRUE(view.results.empty());
  EXPECT_TRUE(view.podiums.empty());
  // The clock shows whole minutes, so a board read at exactly 8:30 next changes at 8:31, not at
  // the instant it was read.
  EXPECT_EQ(view.nextChangeAt, kNine - 29 * kMinute);
}

TEST(BoardView, LiveCourtsShowOnCourtOnDeckAndTheirNextMatch) {
  Tournament t = boardDay();
  decide(match(t, "m1"), 11, 7, kNine + 15 * kMinute);
  decide(match(t, "m2"), 9, 11, kNine + 17 * kMinute);
  // m3 was planned for court 1 but is played on court 3: a live match has to appear under its live
  // court, not its planned one.
  onCourt(match(t, "m3"), 3, kNine + 20 * kMinute);
  // A live court and a call without `onCourtAt` put m4 on deck at court 1, though it was planned
  // for court 2.
  match(t, "m4").liveCourtNumber = 1;
  match(t, "m4").calledAt = formatInstant(kNine + 21 * kMinute);
  t.courtsOutOfService = std::vector<double>{4};
  // 9:32:30. With m3 on court since 9:20 that is twelve and a half minutes, which must read "12
  // min": part of a minute is dropped, not rounded up.
  const double now = kNine + 32 * kMinute + 30000;

  const BoardView view = boardView(t, now, kRandom);
  EXPECT_EQ(view.phase, "live");
  const BoardCourt& one = view.courts[0];
  EXPECT_FALSE(one.onCourt);
  ASSERT_TRUE(one.onDeck);
  EXPECT_EQ(one.onDeck->matchId, "m4");
  EXPECT_TRUE(one.next.empty()) << "a court with a match on deck lists nothing further";
  // Court 2 was planned m2, m4 and m6. m2 is decided and m4 has been called to court 1, so m6
  // alone is left.
  const BoardCourt& two = view.courts[1];
  ASSERT_EQ(two.next.size(), 1u);
  EXPECT_EQ(two.next[0].matchId, "m6");
  const BoardCourt& three = view.courts[2];
  ASSERT_TRUE(three.onCourt);
  EXPECT_EQ(three.onCourt->matchId, "m3");
  EXPECT_EQ(three.onCourt->label, "Open · Pool A · Round 2");
  EXPECT_EQ(three.onCourtFor, "12 min");
  EXPECT_EQ(view.courts[3].status, "Out of service");
  EXPECT_TRUE(view.courts[3].next.empty());
  // The on-court clock turns to 13 min at 9:33, before the wall clock does.
  EXPECT_EQ(view.nextChangeAt, kNine + 33 * kMinute);

  ASSERT_EQ(view.results.size(), 2u);
  EXPECT_EQ(view.results[0].matchId, "m2") << "newest first";
  EXPECT_EQ(view.results[0].winner, "B");
  EXPECT_EQ(view.results[0].time, "9:17 AM");
  EXPECT_EQ(view.results[0].announcement, "Result: Cobras 9, Dinks 11. Open · Pool A · Round 1.");
  EXPECT_EQ(view.results[1].matchId, "m1");
}

TEST(BoardView, ResultsWithoutAnInstantAndByesStayOffTheStrip) {
  Tournament t = boardDay();
  // m1 is completed with a score but no result instant, so the strip has nothing to order it by.
  decide(match(t, "m1"), 11, 7, std::nullopt);
  PlayoffMatch& third = playoff(t, "third");
  // A bye: completed and with a result instant, but one side has no team. The instant is set so
  // that only the missing team can be what keeps it off the strip.
  third.teamBId.reset();
  third.status = "completed";
  third.resultAt = formatInstant(kNine);
  const BoardView view = boardView(t, kNine + kMinute, kRandom);
  EXPECT_TRUE(view.results.empty());
  // Two completed matches that the strip leaves out do not move the board on from "planned".
  EXPECT_EQ(view.phase, "planned");
}

TEST(BoardView, ShowsAPodiumForHalfAnHourAfterTheFinalAndEveryPodiumAtTheEnd) {
  Tournament t = boardDay();
  const double finalAt = kNine + 3 * 60 * kMinute;
  decide(playoff(t, "f"), 8, 11, finalAt);
  // Decided ten minutes before the final, at 11:50. The board read at 12:29 still shows the
  // podium, so its half hour runs from the final at 12:00; counted from this match it would
  // already be over.
  decide(playoff(t, "third"), 11, 5, finalAt - 10 * kMinute);

  BoardView view = boardView(t, finalAt + 29 * kMinute, kRandom);
  EXPECT_EQ(view.phase, "live") << "pool matches are left";
  ASSERT_EQ(view.podiums.size(), 1u);
  EXPECT_EQ(view.podiums[0].heading, "Open podium");
  ASSERT_EQ(view.podiums[0].places.size(), 3u);
  EXPECT_EQ(view.podiums[0].places[0].team, "Birdies");
  EXPECT_EQ(view.podiums[0].places[1].team, "Aces");
  EXPECT_EQ(view.podiums[0].places[2].place, "3rd");
  EXPECT_EQ(view.podiums[0].places[2].team, "Cobras");
  EXPECT_EQ(view.nextChangeAt, finalAt + 30 * kMinute) << "the podium leaves then";

  // The half hour excludes its end: at 29 minutes the podium is there, at exactly 30 it is gone.
  EXPECT_TRUE(boardView(t, finalAt + 30 * kMinute, kRandom).podiums.empty());

  // With the pool matches decided too, nothing is left to play. The board is then read five hours
  // after the final, to show that the half hour no longer limits the podiums.
  for (Match& m : t.matches) decide(m, 11, 3, kNine);
  view = boardView(t, finalAt + 5 * 60 * kMinute, kRandom);
  EXPECT_EQ(view.phase, "finished");
  EXPECT_EQ(view.message, "Every match has been played.");
  EXPECT_TRUE(view.courts.empty());
  ASSERT_EQ(view.podiums.size(), 1u);
}

TEST(BoardPodium, PlacesFromTheFinalAndTheThirdPlaceMatch) {
  struct Case {
    const char* name;
    bool thirdDecided;
    bool thirdByBye;
    // The expected third place; empty means the podium is still given, with that place open.
    std::string third;
  };
  const Case cases[] = {
      {"third-place match decided", true, false, "a3"},
      {"third-place match still to play", false, false, ""},
      {"a semifinal decided by a bye: the match goes to the other loser", true, true, "a4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tournament t = boardDay();
    const Division& open = t.divisions[0];
    EXPECT_FALSE(finalPlaces(t, open, kRandom)) << "no podium before the final";
    decide(playoff(t, "f"), 11, 4, kNine);
    PlayoffMatch& third = playoff(t, "third");
    // Tested before `thirdDecided`, so in the bye row that flag has no effect.
    if (c.thirdByBye) {
      third.teamAId.reset();
      third.status = "completed";
      // No score is written here, so third place can come only from the recorded winner, a4.
      third.winnerId = "a4";
    } else if (c.thirdDecided) {
      decide(third, 11, 9, kNine);
    }
    const std::optional<FinalPlaces> places = finalPlaces(t, open, kRandom);
    ASSERT_TRUE(places);
    EXPECT_EQ(places->first, "a1");
    EXPECT_EQ(places->second, "a2");
    EXPECT_EQ(places->third, c.third);
    EXPECT_EQ(places->decidedAt, kNine);
  }
}

TEST(BoardPodium, WithoutPlayoffsFromTheStandingsOncePoolPlayIsOver) {
  Tournament t = boardDay();
  t.playoffMatches.clear();
  // The division's playoff count goes to zero along with its matches, so the places come from the
  // standings rather than wait for a final.
  t.divisions[0].playoffTeamCount = 0;
  const double scores[][2] = {{11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6}, {7, 11}};
  // Stops one match short, so pool play stays unfinished for the check below. These five results
  // come in from 9:00 to 9:04.
  for (std::size_t i = 0; i + 1 < t.matches.size(); ++i) {
    decide(t.matches[i], scores[i][0], scores[i][1], kNine + static_cast<double>(i) * kMinute);
  }
  EXPECT_FALSE(finalPlaces(t, t.divisions[0], kRandom)) << "pool play is not over";
  // The sixth result comes at 9:20, well after the others, so the instant checked below can only
  // be the latest one.
  decide(t.matches.back(), 7, 11, kNine + 20 * kMinute);
  const std::optional<FinalPlaces> places = finalPlaces(t, t.divisions[0], kRandom);
  ASSERT_TRUE(places);
  // Aces won all three of theirs; the pool's last result is its podium's instant.
  EXPECT_EQ(places->first, "a1");
  EXPECT_EQ(places->decidedAt, kNine + 20 * kMinute);
}

TEST(BoardView, PagesTwelveCourtsAtATimeBeyondSixteen) {
  struct Case {
    double courts;
    std::size_t pageSize, pageCount;
    std::string lastLabel;
  };
  // 16 is the last count that fits one page, and 17 the first that is split: 12 courts, then 5,
  // labelled 13 to 17. On a single page the page size is the court count itself and the label is
  // empty.
  const Case cases[] = {{8, 8, 1, ""},
                        {16, 16, 1, ""},
                        {17, 12, 2, "Courts 13–17 of 17"},
                        {24, 12, 2, "Courts 13–24 of 24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.courts);
    Tournament t = boardDay();
    t.courtCount = c.courts;
    const BoardView view = boardView(t, kNine, kRandom);
    EXPECT_EQ(view.courts.size(), static_cast<std::size_t>(c.courts));
    EXPECT_EQ(view.pageSize, c.pageSize);
    EXPECT_EQ(view.pageCount, c.pageCount);
    // Pages count from 0, so the last is `pageCount - 1`; the subtraction relies on there being at
    // least one page.
    EXPECT_EQ(pageLabel(view, view.pageCount - 1), c.lastLabel);
  }
}

TEST(BoardView, NothingScheduledAndNoTournamentSaySo) {
  Tournament t = boardDay();
  t.matches.clear();
  t.playoffMatches.clear();
  const BoardView empty = boardView(t, kNine, kRandom);
  EXPECT_EQ(empty.phase, "empty");
  EXPECT_EQ(empty.message, "No matches are scheduled yet.");
  EXPECT_TRUE(empty.courts.empty());
  const BoardView missing = missingBoardView(kNine);
  EXPECT_EQ(missing.phase, "missing");
  EXPECT_FALSE(missing.message.empty());
}

TEST(BoardViewCommand, ReadsWithoutChangingTheRecord) {
  using namespace setup_fixture;
  Tournament t = boardDay();
  onCourt(match(t, "m1"), 1, kNine);
  DeskSession s = opened(t);
  const std::string before = sessionSnapshot(s);
  // The instant is passed as an argument: five minutes after m1 went on court at 9:00, hence "5
  // min" below.
  const json::object answer = run(s, "boardView", json::object{{"now", kNine + 5 * kMinute}});
  EXPECT_FALSE(answer.at("changed").as_bool());
  EXPECT_EQ(sessionSnapshot(s), before);
  const json::object& data = answer.at("data").as_object();
  EXPECT_EQ(text(data.at("phase")), "live");
  EXPECT_EQ(text(data.at("courts").as_array()[0].at("onCourtFor")), "5 min");

  // A session in which nothing was opened still answers the command, with the "missing" board
  // rather than an error.
  DeskSession closed(environment());
  const json::object none = run(closed, "boardView");
  EXPECT_EQ(text(none.at("data").at("phase")), "missing");
}

}  // namespace
}  // namespace kovarra
