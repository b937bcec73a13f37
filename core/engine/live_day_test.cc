// The ready queue, the projected finish and the re-plan on small days whose
// answers are worked out by hand. These tests run with TZ=America/Chicago:
// a division starting 2025-05-03T09:00 starts at 14:00 UTC. Every division
// here plays 15-minute slots (2 + 13) with 15 minutes of rest.
#include "core/engine/live_day.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/projection.h"
#include "core/engine/ready_queue.h"
#include "core/engine/replan.h"
#include "core/engine/schedule.h"
#include "core/engine/schedule_test_support.h"
#include "core/model/dates.h"

namespace kovarra {
namespace {

using schedule_test::Builder;

// "14:05" on the tournament's day, UTC.
double at(const std::string& clock) { return *parseInstant("2025-05-03T" + clock + ":00.000Z"); }
std::string instant(const std::string& clock) { return formatInstant(at(clock)); }

// Returns a reference into the tournament's own list, so the helpers below edit the match in
// place. An unknown id throws, which makes a mistyped id fail the test instead of leaving the day
// unchanged.
Match& matchOf(Tournament& t, const std::string& id) {
  for (Match& m : t.matches) {
    if (m.id == id) return m;
  }
  throw std::logic_error("no match " + id);
}

// The start is stored as UTC text in the one format that formatInstant writes, so for these
// same-day plans the text order used by plannedOrder is also the time order.
void plan(Tournament& t, const std::string& id, const std::string& clock, double court) {
  matchOf(t, id).scheduledStartTime = instant(clock);
  matchOf(t, id).courtNumber = court;
}

// The match is called and put on court at the same instant, and `since` is what its expected end
// is counted from: since 13:55 with a 15-minute pace, it is expected off at 14:10.
void onCourt(Tournament& t, const std::string& id, double court, const std::string& since) {
  Match& m = matchOf(t, id);
  m.liveCourtNumber = court;
  m.calledAt = instant(since);
  m.onCourtAt = instant(since);
}

// Differs from onCourt only in leaving onCourtAt unset; that missing instant is what makes the
// match on deck rather than on court.
void onDeck(Tournament& t, const std::string& id, double court, const std::string& since) {
  Match& m = matchOf(t, id);
  m.liveCourtNumber = court;
  m.calledAt = instant(since);
}

// Without `onCourtSince` the match has a result but adds no on-court instant, so it starts its
// teams' rest without counting towards the division's pace.
void decided(Tournament& t, const std::string& id, const std::string& resultAt,
             std::optional<std::string> onCourtSince = std::nullopt) {
  Match& m = matchOf(t, id);
  m.status = "completed";
  m.scoreA = 11;
  m.scoreB = 5;
  m.resultAt = instant(resultAt);
  if (onCourtSince) m.onCourtAt = instant(*onCourtSince);
}

// Keeps the order of `positions`, which the tests compare, and copies each id because DayMatch
// holds only a view of it. Every position must be a valid index into day.matches, so kNone may not
// be passed.
std::vector<std::string> idsOf(const LiveDay& day, const std::vector<std::size_t>& positions) {
  std::vector<std::string> ids;
  for (std::size_t p : positions) ids.emplace_back(day.matches[p].id);
  return ids;
}

// Pool A (a1…a4) and Pool B (b1, b2) of one division on two courts: round 1
// of A at 9:00, B at 9:15, round 2 of A at 9:30.
Builder readinessDay() {
  Builder b(2);
  b.division("d", "Open")
      .pool("A", "d", "Pool A", {"a1", "a2", "a3", "a4"}, 0)
      .pool("B", "d", "Pool B", {"b1", "b2"}, 0, 1)
      .match("m1", "A", 1, "a1", "a2")
      .match("m2", "A", 1, "a3", "a4")
      .match("m3", "A", 2, "a1", "a3")
      .match("m4", "A", 2, "a2", "a4")
      .match("m5", "B", 1, "b1", "b2");
  // m5 is last in the list but planned between the two rounds of Pool A, so the planned order m1,
  // m2, m5, m3, m4 differs from the list order and the tests can tell them apart.
  plan(b.t, "m3", "14:30", 1);
  plan(b.t, "m4", "14:30", 2);
  plan(b.t, "m5", "14:15", 1);
  plan(b.t, "m1", "14:00", 1);
  plan(b.t, "m2", "14:00", 2);
  return b;
}

TEST(ReadyQueue, ListsMatchesThatCanStartInPlannedOrder) {
  Builder b = readinessDay();
  const LiveDay day = readLiveDay(b.t, at("14:00"));
  // m3 and m4 are ready although round 1 has not been played: a later round is not held back by an
  // earlier one, only by what its teams are doing.
  EXPECT_EQ(idsOf(day, readyQueue(day).ready),
            (std::vector<std::string>{"m1", "m2", "m5", "m3", "m4"}));
  // No team is marked present, so check-in counts as unused and nobody is waited for.
  EXPECT_TRUE(readyQueue(day).awaitingCheckIn.empty());
}

TEST(ReadyQueue, EachRuleKeepsAMatchOut) {
  struct Case {
    const char* rule;
    void (*live)(Tournament&);
    const char* now;
    std::vector<std::string> ready;
  };
  // With m1 on court, a1 and a2 are taken, which rules out m3 and m4; with m2 on deck, a3 and a4
  // rule out the same two. The match holding the court leaves the queue as well.
  const Case cases[] = {
      {"a team on court elsewhere",
       [](Tournament& t) { onCourt(t, "m1", 1, "14:00"); },
       "14:05",
       {"m2", "m5"}},
      {"a team on deck elsewhere",
       [](Tournament& t) { onDeck(t, "m2", 2, "14:00"); },
       "14:05",
       {"m1", "m5"}},
      {"resting after its last result",
       [](Tournament& t) {
         // a1 and a2 rest until 14:35 and a3 and a4 until 14:25. At 14:30 m3 still lacks a1 and m4
         // lacks a2, so one tired side is enough to keep a match out.
         decided(t, "m1", "14:20");
         decided(t, "m2", "14:10");
       },
       "14:30",
       {"m5"}},
      {"rested exactly its minimum",
       [](Tournament& t) {
         // The same results five minutes later: 14:20 plus 15 minutes is exactly 14:35, so the end
         // of the rest counts as rested.
         decided(t, "m1", "14:20");
         decided(t, "m2", "14:10");
       },
       "14:35",
       {"m5", "m3", "m4"}},
      {"a result without its instant holds nobody back",
       [](Tournament& t) {
         decided(t, "m1", "14:20");
         // m1 stays completed and leaves the queue, but a1 and a2 have no instant to rest from, so
         // m3 and m4 are ready only a minute after the 14:20 that was removed.
         matchOf(t, "m1").resultAt.reset();
       },
       "14:21",
       {"m2", "m5", "m3", "m4"}},
  };
  for (const Case& c : cases) {
    Builder b = readinessDay();
    // The change has to come before readLiveDay, since the day is a reading of the tournament at
    // that moment. Each case gets a fresh Builder so that changes do not add up.
    c.live(b.t);
    const LiveDay day = readLiveDay(b.t, at(c.now));
    EXPECT_EQ(idsOf(day, readyQueue(day).ready), c.ready) << c.rule;
  }
}

TEST(ReadyQueue, OnceCheckInIsUsedMatchesWaitForBothTeamsApart) {
  Builder b = readinessDay();
  // Marking some teams present turns check-in on for the whole day, so a4, b1 and b2 now count as
  // absent.
  for (Team& team : b.t.teams) {
    if (team.id == "a1" || team.id == "a2" || team.id == "a3") team.checkedInAt = instant("13:40");
  }
  const LiveDay day = readLiveDay(b.t, at("14:00"));
  const ReadyQueue queue = readyQueue(day);
  EXPECT_EQ(idsOf(day, queue.ready), (std::vector<std::string>{"m1", "m3"}));
  // The waiting matches come in planned order too: m2 at 14:00, m5 at 14:15, m4 at 14:30. The size
  // is asserted because the lines below index into the list.
  ASSERT_EQ(queue.awaitingCheckIn.size(), 3u);
  EXPECT_EQ(day.matches[queue.awaitingCheckIn[0].match].id, "m2");
  EXPECT_EQ(queue.awaitingCheckIn[0].absentTeams, (std::vector<std::string_view>{"a4"}));
  EXPECT_EQ(day.matches[queue.awaitingCheckIn[1].match].id, "m5");
  EXPECT_EQ(queue.awaitingCheckIn[1].absentTeams, (std::vector<std::string_view>{"b1", "b2"}));
  EXPECT_EQ(day.matches[queue.awaitingCheckIn[2].match].id, "m4");
}

TEST(ReadyQueue, PlayoffMatchesJoinOnceBothSidesAreKnown) {
  Builder b = readinessDay();
  PlayoffMatch final;
  final.id = "final";
  final.divisionId = "d";
  final.matchType = "playoff";
  final.roundNumber = 1;
  final.status = "scheduled";
  final.teamAId = "b1";
  // The list stores a copy, so later edits go through playoffMatches[0]; changing `final` would
  // have no effect.
  b.t.playoffMatches.push_back(final);
  LiveDay day = readLiveDay(b.t, at("14:00"));
  EXPECT_EQ(readinessOf(day, day.byId.at("final")), Readiness::kSideUnknown);
  b.t.playoffMatches[0].teamBId = "a4";
  matchOf(b.t, "m2").status = "completed";  // a4's last pool result, with no instant
  matchOf(b.t, "m5").status = "completed";
  // Read again, because the earlier day still shows the side as unknown. The final is then ready
  // while m4, which also has a4, is still to play, and it comes last because playoff matches
  // follow pool matches.
  day = readLiveDay(b.t, at("14:00"));
  EXPECT_EQ(idsOf(day, readyQueue(day).ready),
            (std::vector<std::string>{"m1", "m3", "m4", "final"}));
}

// Pool A of six teams; the matches are given by hand.
Builder sixTeams(double courts) {
  Builder b(courts);
  b.division("d", "Open").pool("A", "d", "Pool A", {"a1", "a2", "a3", "a4", "a5", "a6"}, 0);
  return b;
}

TEST(ProjectedFinish, OneCourtLaysMatchesOneAfterAnotherWithRest) {
  Builder b = sixTeams(1);
  b.match("m1", "A", 1, "a1", "a2").match("m2", "A", 1, "a3", "a4").match("m3", "A", 2, "a1", "a3");
  plan(b.t, "m1", "14:00", 1);
  plan(b.t, "m2", "14:15", 1);
  plan(b.t, "m3", "14:30", 1);
  // Neither side is set, yet the match is still projected: its start comes from the end of pool
  // play, not from a team's last result.
  PlayoffMatch final;
  final.id = "final";
  final.divisionId = "d";
  final.matchType = "playoff";
  final.roundNumber = 1;
  final.status = "scheduled";
  b.t.playoffMatches.push_back(final);
  // m1 9:00–9:15, m2 9:15–9:30; m3 waits for a3's rest: 9:45–10:00. The
  // final follows pool play's end and its rest: 10:15–10:30.
  const DayFinish f = projectFinish(readLiveDay(b.t, at("14:00")));
  ASSERT_EQ(f.divisions.size(), 1u);
  EXPECT_EQ(f.divisions[0].poolPlayEnd, at("15:00"));
  EXPECT_EQ(f.divisions[0].playoffsEnd, at("15:30"));
  EXPECT_FALSE(f.divisions[0].poolPlayDone);
  EXPECT_EQ(f.dayEnd, at("15:30"));
}

TEST(ProjectedFinish, TwoCourtsWithOneBusyFreeItAtItsExpectedEnd) {
  Builder b = sixTeams(2);
  b.match("m0", "A", 1, "a1", "a2")
      .match("mA", "A", 1, "a3", "a4")
      .match("mB", "A", 1, "a5", "a6")
      .match("mC", "A", 2, "a1", "a3");
  plan(b.t, "m0", "13:55", 1);
  plan(b.t, "mA", "14:00", 2);
  plan(b.t, "mB", "14:05", 1);
  plan(b.t, "mC", "14:30", 1);
  onCourt(b.t, "m0", 1, "13:55");
  // Court 1 frees at 9:10. mA takes court 2 at 9:00 (to 9:15), mB court 1
  // at 9:10 (to 9:25); mC waits for a3's rest until 9:30, court 1: 9:45.
  const LiveDay day = readLiveDay(b.t, at("14:00"));
  const DayFinish f = projectFinish(day);
  EXPECT_EQ(f.ends[day.byId.at("m0")], at("14:10"));
  EXPECT_EQ(f.ends[day.byId.at("mA")], at("14:15"));
  EXPECT_EQ(f.ends[day.byId.at("mB")], at("14:25"));
  EXPECT_EQ(f.divisions[0].poolPlayEnd, at("14:45"));
  // A match running past its expected end frees its court no earlier than now.
  const DayFinish late = projectFinish(readLiveDay(b.t, at("14:20")));
  // 13:55 plus 15 minutes is 14:10, already ten minutes past, so now is used instead. The position
  // from `day` fits `late` because both were read from the same unchanged lists.
  EXPECT_EQ(late.ends[day.byId.at("m0")], at("14:20"));
}

TEST(ProjectedFinish, FiveFinishedMatchesSetThePaceByTheirMedian) {
  Builder b(1);
  b.division("d", "Open").pool("A", "d", "Pool A", schedule_test::teamIds("t", 12), 0);
  // Unsorted on purpose, and with a mean of 14.4 against a median of 14, so neither the middle
  // entry as listed (20) nor an average would pass.
  const int minutes[] = {10, 12, 20, 14, 16};
  for (int i = 0; i < 5; ++i) {
    const std::string id = "done" + std::to_string(i);
    b.match(id, "A", 1, "t" + std::to_string(2 * i + 1), "t" + std::to_string(2 * i + 2));
    // The result clock is built as text, so 10 plus the minutes must stay a two-digit number below
    // 60; here it runs from 13:20 to 13:30.
    decided(b.t, id, "13:" + std::to_string(10 + minutes[i]), "13:10");
  }
  // t11 and t12 have not played, so no rest delays the match and its end shows the pace alone.
  b.match("left", "A", 2, "t11", "t12");
  plan(b.t, "left", "15:00", 1);
  // Median of 10, 12, 14, 16, 20: 14 minutes.
  EXPECT_EQ(projectFinish(readLiveDay(b.t, at("15:00"))).divisions[0].poolPlayEnd, at("15:14"));
  // With four finished the division's 15 minutes still hold.
  matchOf(b.t, "done4").onCourtAt.reset();
  EXPECT_EQ(projectFinish(readLiveDay(b.t, at("15:00"))).divisions[0].poolPlayEnd, at("15:15"));
}

// Pool A of four on three courts, planned by the schedule builder: round 1
// at 9:00 (courts 1, 2), round 2 at 9:30, round 3 at 10:00.
Builder threeRounds() {
  Builder b(3);
  b.division("d", "Open").pool("A", "d", "Pool A", {"a1", "a2", "a3", "a4"}, 0);
  b.match("m1", "A", 1, "a1", "a2")
      .match("m2", "A", 1, "a3", "a4")
      .match("m3", "A", 2, "a1", "a3")
      .match("m4", "A", 2, "a2", "a4")
      .match("m5", "A", 3, "a1", "a4")
      .match("m6", "A", 3, "a2", "a3");
  // The builder plans the matches already in the list, so they must be added first. The tests
  // below count on the list staying in the order m1 to m6.
  b.t.matches = buildCourtSchedule(b.t).matches;
  return b;
}

TEST(Replan, KeepsPlayedAndCourtMatchesAndObeysRestAndCourtsOutOfService) {
  Builder b = threeRounds();
  ASSERT_EQ(matchOf(b.t, "m5").scheduledStartTime, instant("15:00"));
  decided(b.t, "m1", "14:20");
  decided(b.t, "m2", "14:35");
  onCourt(b.t, "m3", 1, "14:38");
  onDeck(b.t, "m4", 2, "14:39");
  b.t.courtsOutOfService = std::vector<double>{3};
  const Tournament before = b.t;
  // Court 1 frees at 9:53, court 2 (its on-deck match starting now) at
  // 9:55; a2 and a4 rest until 10:10, and so does the pool after round 2.
  const Replan r = replanFromNow(b.t, readLiveDay(b.t, at("14:40")));
  ASSERT_EQ(r.error, "");
  for (const char* kept : {"m1", "m2", "m3", "m4"}) {
    // `kept + 1` skips the letter, so "m3" gives 3 and list position 2. The cast is only there
    // because matchOf takes a non-const tournament; nothing is written through it.
    EXPECT_EQ(matchOf(const_cast<Tournament&>(before), kept), r.matches[std::stoi(kept + 1) - 1])
        << kept;
  }
  EXPECT_EQ(r.matches[4].scheduledStartTime, instant("15:10"));
  EXPECT_EQ(r.matches[4].courtNumber, 1);
  EXPECT_EQ(r.matches[5].scheduledStartTime, instant("15:10"));
  EXPECT_EQ(r.matches[5].courtNumber, 2);
  EXPECT_EQ(r.moved, 2u);
  ASSERT_EQ(r.ends.size(), 1u);
  // Round 3 was planned for 15:00 to 15:15; starting at 15:10 instead, it ends at 15:25.
  EXPECT_EQ(r.ends[0].before, at("15:15"));
  EXPECT_EQ(r.ends[0].after, at("15:25"));
}

TEST(Replan, RefusesRoundsThatNeedMoreCourtsThanAreInService) {
  Builder b = threeRounds();
  // Only court 1 is left, while m1 and m2 share round 1 and need two.
  b.t.courtsOutOfService = std::vector<double>{3, 2};
  EXPECT_EQ(replanFromNow(b.t, readLiveDay(b.t, at("14:00"))).error,
            "Pool A needs 2 courts at once in round 1, but only 1 court is in service.");
  b.t.courtsOutOfService = std::vector<double>{1, 2, 3};
  EXPECT_EQ(replanFromNow(b.t, readLiveDay(b.t, at("14:00"))).error,
            "Every court is out of service; put a court back in service before re-planning.");
}

TEST(Replan, AnUnchangedDayMovesNothing) {
  Builder b = threeRounds();
  // Now is the division's own start and nothing has been played, so laying the day out again must
  // give the same starts and courts.
  const Replan r = replanFromNow(b.t, readLiveDay(b.t, at("14:00")));
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.moved, 0u);
  EXPECT_EQ(r.matches, b.t.matches);
}

}  // namespace
}  // namespace kovarra
