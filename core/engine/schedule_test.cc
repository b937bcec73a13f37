// These tests run with TZ=America/Chicago (set by the test runner): a
// division starting 2025-05-03T09:00 starts at 14:00 UTC.
#include "core/engine/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/engine/schedule_test_support.h"
#include "core/model/dates.h"

namespace kovarra {
namespace {

using schedule_test::Builder;
using schedule_test::teamIds;

// One expected row of a schedule: the matches of a pool's round, in list
// order, on these courts at this UTC instant.
struct Slot {
  const char* poolId;
  int round;
  // The order counts: the list is compared with the courts in match-list order, so {1, 2} does not
  // equal {2, 1}. Courts are doubles because that is how a match stores its court number.
  std::vector<double> courts;
  const char* start;
};

// Filters the matches by pool and round for each slot, then compares start times one by one and
// courts as a whole. Matches that no slot describes are not looked at, so a test that must rule
// them out also counts the placed matches.
void expectSlots(const std::vector<Match>& matches, const std::vector<Slot>& slots) {
  for (const Slot& slot : slots) {
    std::vector<double> courts;
    for (const Match& m : matches) {
      if (m.poolId != slot.poolId || m.roundNumber != slot.round) continue;
      // A match without a court adds 0, which no expected list contains, so it shows up as a
      // mismatch instead of being dropped.
      courts.push_back(m.courtNumber.value_or(0));
      EXPECT_EQ(m.scheduledStartTime.value_or("none"), slot.start)
          << slot.poolId << " round " << slot.round;
    }
    // This also catches a round with no matches at all: the loop above then checks no start time,
    // but the empty list differs from the expected courts.
    EXPECT_EQ(courts, slot.courts) << slot.poolId << " round " << slot.round;
  }
}

// A match counts only when it has both a court and a start time, so a half-filled placement is not
// taken for a placed one.
std::size_t placedCount(const std::vector<Match>& matches) {
  return static_cast<std::size_t>(std::count_if(matches.begin(), matches.end(), [](const Match& m) {
    return m.courtNumber.has_value() && m.scheduledStartTime.has_value();
  }));
}

// Pools of four teams playing three rounds: two matches a round.
Builder twoPoolsOfFour(double courts) {
  // The court count stays a double so that tests can also pass counts such as 2.5 or NaN.
  Builder b(courts);
  b.division("open", "Open")
      .pool("A", "open", "Pool A", teamIds("a", 4), 3)
      .pool("B", "open", "Pool B", teamIds("b", 4), 3, 1);
  return b;
}

// Each round needs two courts, so four courts hold a round of both pools at once. With the default
// minutes a match takes 2 + 13 = 15 and the rest is 15, so a pool's next round starts 30 minutes
// after the last.
TEST(CourtSchedule, TwoPoolsOnFourCourtsPlaySideBySide) {
  const CourtSchedule s = buildCourtSchedule(twoPoolsOfFour(4).t);
  ASSERT_TRUE(s.errors.empty());
  expectSlots(s.matches, {
                             {"A", 1, {1, 2}, "2025-05-03T14:00:00.000Z"},
                             {"A", 2, {1, 2}, "2025-05-03T14:30:00.000Z"},
                             {"A", 3, {1, 2}, "2025-05-03T15:00:00.000Z"},
                             {"B", 1, {3, 4}, "2025-05-03T14:00:00.000Z"},
                             {"B", 2, {3, 4}, "2025-05-03T14:30:00.000Z"},
                             {"B", 3, {3, 4}, "2025-05-03T15:00:00.000Z"},
                         });
  // Two pools × three rounds × two matches make 12, so together with the slots above this accounts
  // for the whole match list.
  EXPECT_EQ(placedCount(s.matches), 12u);
}

// At 14:00 Pool A takes courts 1 and 2, and the one court left cannot hold a round of two, so Pool
// B waits until 14:15 and is not split. The offset then persists: A is ready again at 14:15 + 15 =
// 14:30 and B at 14:30 + 15 = 14:45, while court 3 stays unused.
TEST(CourtSchedule, ThreeCourtsDeferTheSecondPoolUntilTwoCourtsAreFree) {
  const CourtSchedule s = buildCourtSchedule(twoPoolsOfFour(3).t);
  ASSERT_TRUE(s.errors.empty());
  expectSlots(s.matches, {
                             {"A", 1, {1, 2}, "2025-05-03T14:00:00.000Z"},
                             {"B", 1, {1, 2}, "2025-05-03T14:15:00.000Z"},
                             {"A", 2, {1, 2}, "2025-05-03T14:30:00.000Z"},
                             {"B", 2, {1, 2}, "2025-05-03T14:45:00.000Z"},
                             {"A", 3, {1, 2}, "2025-05-03T15:00:00.000Z"},
                             {"B", 3, {1, 2}, "2025-05-03T15:15:00.000Z"},
                         });
}

// A1 and S1 fill the four courts at 14:00, so B1 goes at 14:15. At 14:30 both S2 and A2 are ready,
// and Senior gets the lower courts because Open had the latest turn with B1. The same happens at
// 15:00, after B2 at 14:45.
TEST(CourtSchedule, DivisionsReadyTogetherTakeTurnsInStoredOrder) {
  Builder b(4);
  b.division("open", "Open")
      .division("senior", "Senior")
      .pool("A", "open", "Pool A", teamIds("a", 4), 3)
      .pool("B", "open", "Pool B", teamIds("b", 4), 3, 1)
      .pool("S", "senior", "Pool A", teamIds("s", 4), 3);
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  expectSlots(s.matches, {
                             {"A", 1, {1, 2}, "2025-05-03T14:00:00.000Z"},
                             {"S", 1, {3, 4}, "2025-05-03T14:00:00.000Z"},
                             {"B", 1, {1, 2}, "2025-05-03T14:15:00.000Z"},
                             {"S", 2, {1, 2}, "2025-05-03T14:30:00.000Z"},
                             {"A", 2, {3, 4}, "2025-05-03T14:30:00.000Z"},
                             {"B", 2, {1, 2}, "2025-05-03T14:45:00.000Z"},
                             {"S", 3, {1, 2}, "2025-05-03T15:00:00.000Z"},
                             {"A", 3, {3, 4}, "2025-05-03T15:00:00.000Z"},
                             {"B", 3, {1, 2}, "2025-05-03T15:15:00.000Z"},
                         });
}

// Ten teams make five matches a round and eleven make five with one team idle, both too many for
// four courts. Nine teams make four and just fit. That gives two errors for the two rounds of
// "big" and one for the single round of "s".
TEST(CourtSchedule, CapacityCheckNamesEveryRoundThatNeedsTooManyCourts) {
  Builder b(4);
  b.division("open", "Open")
      .division("senior", "Senior")
      .pool("big", "open", "Pool A", teamIds("a", 10), 2)
      .pool("fits", "open", "Pool B", teamIds("b", 9), 2, 1)
      .pool("s", "senior", "Pool C", teamIds("c", 11), 1);
  const std::vector<CapacityError> errors = checkCourtCapacity(b.t);
  // A fatal check, because the lines below index into the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].message,
            "Pool A requires 5 simultaneous courts in round 1, but this tournament has only 4 "
            "courts.");
  EXPECT_EQ(errors[1].message,
            "Pool A requires 5 simultaneous courts in round 2, but this tournament has only 4 "
            "courts.");
  EXPECT_EQ(errors[0].divisionId, "open");
  EXPECT_EQ(errors[0].divisionName, "Open");
  EXPECT_EQ(errors[0].poolId, "big");
  EXPECT_EQ(errors[0].poolName, "Pool A");
  EXPECT_EQ(errors[2].poolId, "s");
  EXPECT_EQ(errors[2].divisionName, "Senior");

  // The builder reports the same number of errors and places nothing, not even the pool that would
  // fit.
  const CourtSchedule s = buildCourtSchedule(b.t);
  EXPECT_EQ(s.errors.size(), 3u);
  EXPECT_EQ(placedCount(s.matches), 0u);
}

// Two or three teams give one match a round, so a single court is enough; four teams give two at
// the same time.
TEST(CourtSchedule, OneCourtTakesPoolsOfTwoAndThreeButNotFour) {
  Builder fits(1);
  fits.division("d", "Singles")
      .pool("two", "d", "Pool A", teamIds("a", 2), 2)
      .pool("three", "d", "Pool B", teamIds("b", 3), 3, 1);
  const CourtSchedule s = buildCourtSchedule(fits.t);
  ASSERT_TRUE(s.errors.empty());
  // Two rounds of one match plus three rounds of one match.
  EXPECT_EQ(placedCount(s.matches), 5u);
  for (const Match& m : s.matches) EXPECT_EQ(m.courtNumber, 1);

  Builder refused(1);
  refused.division("d", "Doubles").pool("four", "d", "Pool A", teamIds("a", 4), 1);
  const CourtSchedule r = buildCourtSchedule(refused.t);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].message,
            "Pool A requires 2 simultaneous courts in round 1, but this tournament has only 1 "
            "courts.");
}

// NaN fails every comparison, so a plain "less than 1" test would let it through, and infinity
// equals its own floor, so a whole-number test alone would let that through. Both therefore stand
// in the list beside the ordinary bad counts.
TEST(CourtSchedule, CourtCountThatIsNotAWholeNumberOfAtLeastOneIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double courts : {nan, 0.0, -3.0, 2.5, inf, -inf}) {
    Builder b = twoPoolsOfFour(courts);
    // An old placement is put in before the build so that the refusal can be seen to leave the
    // match list as it was.
    b.t.matches[0].courtNumber = 7;
    b.t.matches[0].scheduledStartTime = "2025-05-03T13:00:00.000Z";
    const CourtSchedule s = buildCourtSchedule(b.t);
    ASSERT_EQ(s.errors.size(), 1u) << courts;
    EXPECT_EQ(s.errors[0].message,
              "Enter a whole number of courts, at least 1, before generating the schedule.");
    // Nothing changes, not even the old court of the first match.
    EXPECT_EQ(s.matches[0].courtNumber, 7);
    // The one placed match is the one given a court and time above; the other eleven remain
    // without.
    EXPECT_EQ(placedCount(s.matches), 1u);
  }
  // The count is a double, so a whole value such as 4.0 must still be accepted.
  EXPECT_TRUE(buildCourtSchedule(twoPoolsOfFour(4.0).t).errors.empty());
}

// The offset is that of the fallback date, not of the season the tournament is played in: January
// in Chicago is six hours behind UTC, so 09:00 gives 15:00, where a May date gives 14:00.
TEST(CourtSchedule, StartTimeFallsBackToATimeOfDayOnTheFirstOfJanuary1970) {
  Builder b(2);
  b.division("d", "Open", "09:00").pool("A", "d", "Pool A", teamIds("a", 2), 1);
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  EXPECT_EQ(s.matches[0].scheduledStartTime, "1970-01-01T15:00:00.000Z");  // 09:00 CST
}

TEST(CourtSchedule, DivisionWithMatchesButNoReadableStartTimeIsRefusedByName) {
  // The element type is spelled out because string literals and nullopt share no type that the
  // loop could deduce from a bare braced list.
  for (std::optional<std::string> start : std::initializer_list<std::optional<std::string>>{
           "", "   ", "soon", "25:00", std::nullopt}) {
    Builder b(4);
    // This division could be scheduled by itself. It is here to show that one unusable start time
    // refuses the whole tournament, which the count of zero placed matches confirms.
    b.division("early", "Early", "2025-05-03T08:00")
        .division("open", "Open Doubles", start)
        .division("empty", "No Pools Yet", "")
        .pool("A", "early", "Pool A", teamIds("a", 2), 1)
        .pool("B", "open", "Pool B", teamIds("b", 2), 1);
    const CourtSchedule s = buildCourtSchedule(b.t);
    // The division without matches needs no start time.
    ASSERT_EQ(s.errors.size(), 1u) << start.value_or("(absent)");
    EXPECT_EQ(s.errors[0].message,
              "Set a start time for Open Doubles before generating the schedule.");
    EXPECT_EQ(s.errors[0].divisionId, "open");
    EXPECT_EQ(placedCount(s.matches), 0u);
  }
}

// The check has to cover the times the rounds work out to, not just the entered start. In the
// third case round 1 ends at 23:45 UTC and the rest ends at 00:00 in year 10000, so round 2 has no
// writable date although round 1 does.
TEST(CourtSchedule, MinutesOrStartThatCannotBeWrittenAsADateAreRefused) {
  struct Case {
    const char* start;
    double game;
  } cases[] = {
      {"2025-05-03T09:00", 1e300},  // a slot longer than all writable time
      {"9999-12-31T23:30", 13},     // already year 10000 in UTC
      {"9999-12-31T17:30", 13},     // round 1 at 23:30 UTC fits, round 2 would not
      {"2025-05-03T09:00", -1e15},  // rounds would run back before year 0
  };
  for (const Case& c : cases) {
    Builder b(2);
    // One pool of two teams gives three rounds of a single match, each of which depends on the end
    // of the one before, so a bad slot length carries into the later rounds.
    b.division("d", "Open", c.start, 2, c.game, 15).pool("A", "d", "Pool A", teamIds("a", 2), 3);
    const CourtSchedule s = buildCourtSchedule(b.t);
    // One error is expected per division, however many of its rounds fall outside the range.
    ASSERT_EQ(s.errors.size(), 1u) << c.start << " " << c.game;
    EXPECT_EQ(s.errors[0].message,
              "Open would be scheduled outside the years 0 to 9999; check its start time and "
              "minutes.");
    // Rounds that would still fit, such as round 1 of the third case, are not kept either.
    EXPECT_EQ(placedCount(s.matches), 0u);
  }
}

// 10:00 in Chicago is 15:00 UTC. All six courts are free from 14:15, yet the Late round stays at
// its own start, and it then takes courts 1 and 2 again because the lowest free courts come first.
TEST(CourtSchedule, LaterDivisionWaitsForItsOwnStartWhileCourtsAreFree) {
  Builder b(6);
  b.division("early", "Early", "2025-05-03T09:00")
      .division("late", "Late", "2025-05-03T10:00")
      .pool("E", "early", "Pool A", teamIds("e", 4), 1)
      .pool("L", "late", "Pool A", teamIds("l", 4), 2);
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  expectSlots(s.matches, {
                             {"E", 1, {1, 2}, "2025-05-03T14:00:00.000Z"},
                             {"L", 1, {1, 2}, "2025-05-03T15:00:00.000Z"},
                             {"L", 2, {1, 2}, "2025-05-03T15:30:00.000Z"},
                         });
}

TEST(CourtSchedule, TimeArithmeticIsInUtcAcrossTheSpringClockChange) {
  // Chicago moves from 2:00 CST to 3:00 CDT on 2025-03-09.
  Builder b(2);
  // Round 2 is due 30 minutes after 1:30, which on the local clock would read 2:00, a time that
  // does not exist that night. Adding the minutes to the UTC instant avoids the gap: 07:30 + 0:30
  // = 08:00.
  b.division("d", "Night Owls", "2025-03-09T01:30").pool("A", "d", "Pool A", teamIds("a", 2), 3);
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  expectSlots(s.matches, {
                             {"A", 1, {1}, "2025-03-09T07:30:00.000Z"},  // 1:30 CST
                             {"A", 2, {1}, "2025-03-09T08:00:00.000Z"},  // 3:00 CDT
                             {"A", 3, {1}, "2025-03-09T08:30:00.000Z"},
                         });
}

TEST(CourtSchedule, UnitsFollowStoredPoolOrderAndMatchListOrder) {
  // Pool B is stored first although it sorts after Pool A; inside a round
  // the matches take courts in match-list order.
  Builder b(4);
  // The pools are added with no teams and no rounds, so the three matches added by hand are the
  // only ones. Pool B has the higher sort order yet is stored first, which sets the two possible
  // orders against each other.
  b.division("d", "Open")
      .pool("B", "d", "Pool B", {}, 0, 1)
      .pool("A", "d", "Pool A", {}, 0, 0)
      .match("a-second", "A", 1, "a3", "a4")
      .match("b-only", "B", 1, "b1", "b2")
      .match("a-first", "A", 1, "a1", "a2");
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  std::map<std::string, double> court;
  for (const Match& m : s.matches) court[*m.id] = *m.courtNumber;
  // Pool B's round takes court 1 first. Pool A's round then takes courts 2 and 3, with a-second
  // ahead of a-first because it comes earlier in the list, despite the ids.
  EXPECT_EQ(court["b-only"], 1);
  EXPECT_EQ(court["a-second"], 2);
  EXPECT_EQ(court["a-first"], 3);
  // The returned list keeps the tournament's order.
  EXPECT_EQ(s.matches[0].id, "a-second");
  EXPECT_EQ(s.matches[2].id, "a-first");
}

TEST(CourtSchedule, IdleTeamOfARoundIsNotHeldBackByIt) {
  // Pool A has five teams; a1 sits out round 1 (9:00-9:15) and also plays in
  // the Late division, whose match can start at 9:15. Holding a1 back by the
  // round it sat out would push that match to 9:30.
  Builder b(4);
  b.division("d", "Open", "2025-05-03T09:00")
      .division("late", "Late", "2025-05-03T09:15")
      .pool("A", "d", "Pool A", teamIds("a", 5), 1)
      .pool("L", "late", "Pool L", {}, 0)
      .match("late-match", "L", 1, "a1", "x1");
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  for (const Match& m : s.matches) {
    if (m.poolId == "A") {
      // Guards the setup: if a1 did play in round 1, its rest would rightly delay the late match
      // and the last check would prove nothing about idle teams.
      EXPECT_NE(m.teamAId, "a1");
      EXPECT_NE(m.teamBId, "a1");
    }
  }
  // The late match is at the back because it was added last and the returned list keeps that
  // order. 14:15 UTC is 9:15 in Chicago.
  EXPECT_EQ(s.matches.back().scheduledStartTime, "2025-05-03T14:15:00.000Z");
}

TEST(CourtSchedule, StartBeforeTheEpochIsKeptNotPushedPastMidnightUtc) {
  // 17:00 in Chicago on 1969-12-31 is 23:00 UTC, before instant 0. Treating
  // untouched courts and pools as "free from instant 0" would move the first
  // round to 00:15 UTC.
  Builder b(2);
  // Both rounds fall before the epoch, at -3,600,000 and -1,800,000 milliseconds, so negative
  // instants must work for the first placement and for the rest that follows it.
  b.division("d", "Open", "1969-12-31T17:00").pool("A", "d", "Pool A", teamIds("a", 2), 2);
  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  expectSlots(s.matches, {
                             {"A", 1, {1}, "1969-12-31T23:00:00.000Z"},
                             {"A", 2, {1}, "1969-12-31T23:30:00.000Z"},
                         });
}

TEST(CourtSchedule, RebuildingClearsEveryOldCourtAndKeepsResults) {
  Builder b(4);
  b.division("d", "Open").pool("A", "d", "Pool A", teamIds("a", 4), 1);
  Match orphan;  // its pool no longer exists
  orphan.id = "orphan";
  orphan.matchType = "pool";
  orphan.poolId = "gone";
  orphan.roundNumber = 1;
  orphan.courtNumber = 3;
  orphan.scheduledStartTime = "2025-05-03T13:00:00.000Z";
  b.t.matches.push_back(orphan);
  Match& played = b.t.matches[1];
  played.status = "completed";
  played.scoreA = 11;
  played.scoreB = 7;
  played.courtNumber = 4;
  played.scheduledStartTime = "2025-05-03T18:00:00.000Z";
  played.liveCourtNumber = 4;
  played.onCourtAt = "2025-05-03T18:01:00.000Z";
  played.resultAt = "2025-05-03T18:16:00.000Z";
  b.t.matches[0].extra["courtNumber"] = "9";  // a mistyped stored court
  b.t.matches[0].liveCourtNumber = 2;         // on court when the plan is rebuilt
  b.t.matches[0].calledAt = "2025-05-03T14:00:00.000Z";
  b.t.matches[0].onCourtAt = "2025-05-03T14:01:00.000Z";

  const CourtSchedule s = buildCourtSchedule(b.t);
  ASSERT_TRUE(s.errors.empty());
  EXPECT_EQ(s.matches[1].status, "completed");
  EXPECT_EQ(s.matches[1].scoreA, 11);
  EXPECT_EQ(s.matches[1].scoreB, 7);
  EXPECT_EQ(s.matches[1].courtNumber, 2);
  EXPECT_EQ(s.matches[1].scheduledStartTime, "2025-05-03T14:00:00.000Z");
  EXPECT_FALSE(s.matches[0].extra.contains("courtNumber"));
  // The match to play goes back to the queue; the played one keeps what
  // the day recorded of it.
  EXPECT_FALSE(s.matches[0].liveCourtNumber || s.matches[0].calledAt || s.matches[0].onCourtAt);
  EXPECT_EQ(s.matches[1].liveCourtNumber, 4);
  EXPECT_EQ(s.matches[1].onCourtAt, "2025-05-03T18:01:00.000Z");
  EXPECT_EQ(s.matches[1].resultAt, "2025-05-03T18:16:00.000Z");
  EXPECT_FALSE(s.matches[2].courtNumber.has_value());
  EXPECT_FALSE(s.matches[2].scheduledStartTime.has_value());
}

// Uses the three-court case because it includes deferred rounds. Courts and times from the first
// build are fed back in and must neither block a court nor shift a start.
TEST(CourtSchedule, ScheduleOfAScheduleIsTheSameSchedule) {
  Builder b = twoPoolsOfFour(3);
  const CourtSchedule first = buildCourtSchedule(b.t);
  b.t.matches = first.matches;
  const CourtSchedule second = buildCourtSchedule(b.t);
  ASSERT_TRUE(second.errors.empty());
  for (std::size_t i = 0; i < first.matches.size(); ++i) {
    EXPECT_EQ(second.matches[i].courtNumber, first.matches[i].courtNumber);
    EXPECT_EQ(second.matches[i].scheduledStartTime, first.matches[i].scheduledStartTime);
  }
}

// Twenty-two pools of six teams with the default six rounds and minutes on
// four courts: every slot one round plays on courts 1 to 3 while court 4
// stays free, and each waiting pool spends a pass being deferred. That takes
// more than (units × 10) + 10 passes, so a pass-limited builder would leave
// the last rounds without a court yet report success.
Builder crowdedTournament() {
  Builder b(4);
  b.division("d", "Open");
  // 22 pools × 6 rounds make 132 units, so the pass limit is 132 × 10 + 10 = 1330.
  for (int p = 0; p < 22; ++p) {
    // The number in the id equals the pool's index in the stored list. The pass-limit test reads
    // it back from the id, so keep the two in step.
    const std::string id = "p" + std::to_string(p);
    b.pool(id, "d", "Pool " + std::string(1, static_cast<char>('A' + p)), teamIds(id + "t", 6), 6,
           p);
  }
  return b;
}

TEST(CourtSchedule, PassLimitReachedByValidTournamentIsReportedNotSilent) {
  const Tournament t = crowdedTournament().t;
  // Three matches a round fit on four courts, so the refusal below cannot come from the capacity
  // check.
  ASSERT_TRUE(checkCourtCapacity(t).empty());
  // The literal algorithm runs out of passes with rounds unplaced...
  const schedule_test::ReferenceSchedule limited =
      schedule_test::referenceSchedule(t, schedule_test::builderPassLimit(t));
  ASSERT_TRUE(limited.unplacedPoolId.has_value());
  // ...though every round would fit given more passes.
  EXPECT_FALSE(schedule_test::referenceSchedule(t, 1000000).unplacedPoolId.has_value());

  const CourtSchedule s = buildCourtSchedule(t);
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].poolId, *limited.unplacedPoolId);
  // The pool name is looked up through the digits of the id: "p17" gives index 17, which is Pool
  // R. The round is stored as a double and is cast first, because to_string would otherwise print
  // it with six decimals.
  EXPECT_EQ(s.errors[0].message,
            t.pools[std::stoul(limited.unplacedPoolId->substr(1))].name.value() + " round " +
                std::to_string(static_cast<int>(*limited.unplacedRound)) +
                " of Open could not be placed on the courts; add courts, then generate the "
                "schedule again.");
  // The rounds placed before the limit was reached are discarded as well, so a refused build never
  // returns a partial schedule.
  EXPECT_EQ(placedCount(s.matches), 0u);
}

// ---- Properties over generated tournaments.

struct Timing {
  // All in milliseconds. The slot is warmup plus game, so the default 2 + 13 minutes give 900,000,
  // and the start is a UTC instant.
  double slot, rest, start;
};

// Works out a match's timing from its division separately from the builder, with the same fallback
// to a time of day on 1970-01-01. Requires the division to have all its minutes and a readable
// start, since the values are dereferenced without a check.
Timing timingOf(const Tournament& t, const Match& m) {
  for (const Division& d : t.divisions) {
    if (d.id != m.divisionId) continue;
    std::optional<double> start = parseStartTime(*d.startTime);
    if (!start) start = parseStartTime("1970-01-01T" + *d.startTime);
    return {(*d.warmupMinutes + *d.gameMinutes) * 60000, *d.minimumRestMinutes * 60000, *start};
  }
  // Records the failure without leaving the function, because gtest's ASSERT macros can be used
  // only in functions that return void.
  ADD_FAILURE() << "no division " << m.divisionId.value_or("");
  return {};
}

// Points into the match list being checked, so that list must stay alive and unchanged while these
// are in use.
struct Placed {
  const Match* match;
  // The end leaves out the rest: the court is free again at the end, while the teams must wait for
  // the rest as well.
  double start, end, rest;
};

// Checks every property the schedule of `g` must have.
void expectScheduleProperties(const schedule_test::Generated& g,
                              const std::vector<Match>& matches) {
  const Tournament& t = g.t;
  std::vector<Placed> placed;
  for (const Match& m : matches) {
    // A failed ASSERT leaves only this helper, not the calling test. It comes first because
    // everything below dereferences these values.
    ASSERT_TRUE(m.courtNumber && m.scheduledStartTime) << *m.id;
    ASSERT_GE(*m.courtNumber, 1);
    ASSERT_LE(*m.courtNumber, t.courtCount);
    const Timing timing = timingOf(t, m);
    const double start = *parseStartTime(*m.scheduledStartTime);
    EXPECT_GE(start, timing.start) << *m.id << " starts before its division";
    placed.push_back({&m, start, start + timing.slot, timing.rest});
  }
  // Keys sort by pool and then by round, which puts a pool's rounds next to each other in
  // ascending order; the round-order check below depends on that.
  std::map<std::pair<std::string, double>, std::vector<const Placed*>> units;
  std::map<std::string, std::vector<const Placed*>> byTeam;
  std::map<double, std::vector<const Placed*>> byCourt;
  // The groups hold pointers into `placed`, so they are filled in a second loop, once the vector
  // has stopped growing and its elements no longer move.
  for (const Placed& p : placed) {
    units[{*p.match->poolId, *p.match->roundNumber}].push_back(&p);
    // Each match is listed under both of its teams, so a team's list covers its matches in every
    // pool and division.
    byTeam[*p.match->teamAId].push_back(&p);
    byTeam[*p.match->teamBId].push_back(&p);
    byCourt[*p.match->courtNumber].push_back(&p);
  }
  const auto byStart = [](const Placed* a, const Placed* b) { return a->start < b->start; };

  // A unit's matches start together on distinct courts.
  for (const auto& [key, unit] : units) {
    std::set<double> courts;
    for (const Placed* p : unit) {
      EXPECT_EQ(p->start, unit.front()->start) << key.first << " round " << key.second;
      courts.insert(*p->match->courtNumber);
    }
    // A repeated court collapses in the set: two matches both on court 1 give a size of 1 against
    // 2.
    EXPECT_EQ(courts.size(), unit.size()) << key.first << " round " << key.second;
  }
  // No court holds two matches at once.
  for (auto& [court, list] : byCourt) {
    std::sort(list.begin(), list.end(), byStart);
    for (std::size_t i = 1; i < list.size(); ++i) {
      // Comparing neighbours is enough once the list is sorted by start. Equality is allowed, so a
      // match may begin at 14:15 on a court whose last match ended at 14:15.
      EXPECT_GE(list[i]->start, list[i - 1]->end) << "court " << court;
    }
  }
  // A team rests between its matches, so it is never on two courts at once.
  for (auto& [team, list] : byTeam) {
    std::sort(list.begin(), list.end(), byStart);
    for (std::size_t i = 1; i < list.size(); ++i) {
      // The rest that counts is that of the earlier match's division, which matters for a team
      // playing in two divisions. After a match ending at 14:15 with 15 minutes of rest, the next
      // may start at 14:30.
      EXPECT_GE(list[i]->start, list[i - 1]->end + list[i - 1]->rest) << "team " << team;
    }
  }
  // A pool's rounds come in order with the rest between them (pools whose
  // teams play nowhere else).
  for (const auto& [key, unit] : units) {
    if (!g.unsharedPools.count(key.first)) continue;
    // Finds the pool's next existing round, even if the numbers have a gap. After the last round
    // it lands on another pool or on the end, which the next line skips.
    const auto next = units.upper_bound({key.first, key.second});
    if (next == units.end() || next->first.first != key.first) continue;
    EXPECT_GE(next->second.front()->start, unit.front()->end + unit.front()->rest)
        << key.first << " round " << key.second;
  }
  // Lowest courts first: when a match starts on court c, every lower court
  // is in use by its own round or by a match running at that instant.
  for (const Placed& p : placed) {
    for (double c = 1; c < *p.match->courtNumber; ++c) {
      const auto& sameUnit = units[{*p.match->poolId, *p.match->roundNumber}];
      const bool ownRound = std::any_of(sameUnit.begin(), sameUnit.end(), [&](const Placed* q) {
        return *q->match->courtNumber == c;
      });
      // A court that no match uses gets an empty list here, so it counts as free and the check
      // fails if a higher court was taken.
      const auto& onCourt = byCourt[c];
      const bool busy = std::any_of(onCourt.begin(), onCourt.end(), [&](const Placed* q) {
        // The start is included and the end is not: a match from 14:00 to 14:15 occupies its court
        // at 14:00 but has freed it at 14:15. Matches of other rounds starting at the same instant
        // count as busy too.
        return q->start <= p.start && p.start < q->end;
      });
      EXPECT_TRUE(ownRound || busy) << *p.match->id << " skipped free court " << c;
    }
  }
}

// Compares position by position, ids included, so a changed match order fails as well. The seed
// goes into the messages so that the failing tournament can be generated again.
void expectSameCourtsAndTimes(const std::vector<Match>& a, const std::vector<Match>& b,
                              std::uint32_t seed) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].id, b[i].id) << "seed " << seed;
    EXPECT_EQ(a[i].courtNumber, b[i].courtNumber) << "seed " << seed << " " << *a[i].id;
    EXPECT_EQ(a[i].scheduledStartTime, b[i].scheduledStartTime)
        << "seed " << seed << " " << *a[i].id;
  }
}

TEST(CourtScheduleProperties, GeneratedTournamentsKeepEveryRuleAndMatchTheReference) {
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    std::mt19937 rng(seed);
    const schedule_test::Generated g = schedule_test::generateTournament(rng, {});
    const CourtSchedule s = buildCourtSchedule(g.t);
    const schedule_test::ReferenceSchedule ref =
        schedule_test::referenceSchedule(g.t, schedule_test::builderPassLimit(g.t));
    // When the reference runs out of passes, the builder must refuse and name the same pool. There
    // is then no schedule to check, so the seed ends here.
    if (ref.unplacedPoolId) {
      ASSERT_EQ(s.errors.size(), 1u) << "seed " << seed;
      EXPECT_EQ(s.errors[0].poolId, *ref.unplacedPoolId) << "seed " << seed;
      continue;
    }
    // The message is read only when the assertion fails, and then the error list is not empty, so
    // indexing it is valid.
    ASSERT_TRUE(s.errors.empty()) << "seed " << seed << ": " << s.errors[0].message;
    expectSameCourtsAndTimes(s.matches, ref.matches, seed);
    // Checks the rules directly as well, since agreeing with the reference would not reveal a
    // mistake that both share.
    expectScheduleProperties(g, s.matches);

    // The same tournament, or its own schedule, always gives this schedule.
    expectSameCourtsAndTimes(buildCourtSchedule(g.t).matches, s.matches, seed);
    Tournament again = g.t;
    again.matches = s.matches;
    expectSameCourtsAndTimes(buildCourtSchedule(again).matches, s.matches, seed);
    // Stops at the first failing seed. The helpers' fatal checks return only from the helpers, so
    // without this the loop would go on and bury the first report under later ones.
    if (HasFailure()) return;
  }
}

TEST(CourtScheduleProperties, CrowdedTournamentsRunOutOfPassesExactlyAsTheReferenceDoes) {
  // Many pools of similar size on just enough courts: the pass limit is
  // sometimes reached.
  const schedule_test::Shape crowded{.maxDivisions = 2,
                                     .minPools = 8,
                                     .maxPools = 16,
                                     .minTeams = 6,
                                     .maxTeams = 7,
                                     .maxRounds = 6,
                                     .spareCourts = 1};
  int refused = 0;
  for (std::uint32_t seed = 1000; seed < 1080; ++seed) {
    std::mt19937 rng(seed);
    schedule_test::Generated g = schedule_test::generateTournament(rng, crowded);
    const CourtSchedule s = buildCourtSchedule(g.t);
    const schedule_test::ReferenceSchedule ref =
        schedule_test::referenceSchedule(g.t, schedule_test::builderPassLimit(g.t));
    // Both sides must agree on whether the tournament can be placed. Being fatal, it also ensures
    // that the reference names a pool whenever the branch below reads it.
    ASSERT_EQ(s.errors.empty(), !ref.unplacedPoolId.has_value()) << "seed " << seed;
    if (!s.errors.empty()) {
      ++refused;
      EXPECT_EQ(s.errors[0].poolId, *ref.unplacedPoolId) << "seed " << seed;
    } else {
      expectSameCourtsAndTimes(s.matches, ref.matches, seed);
      expectScheduleProperties(g, s.matches);
    }
  }
  // The table holds both outcomes, so both are compared.
  EXPECT_GT(refused, 0);
  // The loop runs 80 seeds, so a count of 80 would mean that no schedule had been compared. If the
  // generator changes, the seeds or the shape may need adjusting to keep both outcomes.
  EXPECT_LT(refused, 80);
}

}  // namespace
}  // namespace kovarra
