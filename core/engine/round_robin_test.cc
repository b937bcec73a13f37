/*
 * Exercises the round builder in two ways: small fixed circles whose rounds are compared as text,
 * and properties checked over many pool sizes and seeds. Rounds are flattened to strings so that
 * order, sides and bye are compared together. The refusal test calls the builder directly because
 * it needs the error, which the unwrapping helper would report as a test failure.
 */
#include "core/engine/round_robin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "core/engine/pools_test_support.h"

namespace kovarra {
namespace {

using Ids = std::vector<std::string>;

Ids numberedIds(std::size_t count) {
  Ids ids;
  for (std::size_t i = 0; i < count; ++i) ids.push_back("t" + std::to_string(i));
  return ids;
}

std::vector<Round> rounds(const Ids& teams, double count, const RandomSource& random) {
  Result<std::vector<Round>> r = roundRobinRounds(teams, count, random);
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : std::vector<Round>{};
}

// A round as text: "a-d b-c" with the bye last as "/x".
std::string describe(const Round& round) {
  std::string out;
  for (const Pairing& p : round.pairings) {
    if (!out.empty()) out += ' ';
    out += p.teamAId + "-" + p.teamBId;
  }
  if (round.byeTeamId) out += " /" + *round.byeTeamId;
  return out;
}

std::vector<std::string> describeAll(const std::vector<Round>& rs) {
  std::vector<std::string> out;
  for (const Round& r : rs) out.push_back(describe(r));
  return out;
}

// The expected text relies on this source leaving the list in its given order. Four places make a
// cycle of three, so the fourth round is the first again.
TEST(RoundRobin, FourTeamsInCircleOrderRotateAroundTheFirst) {
  // The circle a b c d; after each round d moves to second place.
  EXPECT_EQ(describeAll(rounds({"a", "b", "c", "d"}, 4, justBelowOne())),
            (Ids{"a-d b-c", "a-c d-b", "a-b c-d", "a-d b-c"}));
}

// The bye stands fourth in the circle, so the first place meets it in round 1. One turn gives a,
// bye, b, c, which pairs a with c and leaves b out.
TEST(RoundRobin, ThreeTeamsPlayOneMatchARoundAndEachSitsOutOnce) {
  EXPECT_EQ(describeAll(rounds({"a", "b", "c"}, 3, justBelowOne())),
            (Ids{"b-c /a", "a-c /b", "a-b /c"}));
}

TEST(RoundRobin, DefaultSixRoundsRepeatTheCycleForSmallPools) {
  // Four teams have a cycle of three rounds, so rounds 4 to 6 must equal rounds 1 to 3. Two teams
  // have a cycle of one, so all six rounds are alike.
  const std::vector<Round> four = rounds(numberedIds(4), 6, seededSource(11));
  ASSERT_EQ(four.size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(describe(four[k + 3]), describe(four[k]));

  const std::vector<Round> two = rounds({"x", "y"}, 6, seededSource(4));
  ASSERT_EQ(two.size(), 6u);
  for (const Round& r : two) EXPECT_EQ(describe(r), describe(two[0]));

  const std::vector<Round> five = rounds(numberedIds(5), 6, seededSource(2));
  EXPECT_EQ(describe(five[5]), describe(five[0]));
}

TEST(RoundRobin, FewerThanTwoTeamsGiveNoRoundsWhateverTheCount) {
  // Counts of 0 and 2.5 are refused for larger pools; here they pass because the team count is
  // looked at before the round count.
  for (double count : {6.0, 0.0, 2.5}) {
    EXPECT_TRUE(rounds({}, count, seededSource(1)).empty());
    EXPECT_TRUE(rounds({"solo"}, count, seededSource(1)).empty());
  }
}

TEST(RoundRobin, RefusesRoundCountsItCannotPlay) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::string atLeastOne = "Pool-play rounds must be at least 1.";
  const std::string whole = "Pool-play rounds must be a whole number.";
  // Several cases break more than one rule and so pin the order of the checks: 0.5 is caught by
  // the lower bound, and infinity by the whole-number check before the upper bound is reached.
  const std::vector<std::pair<double, std::string>> cases{
      {0, atLeastOne},   {-3, atLeastOne},
      {0.5, atLeastOne}, {-inf, atLeastOne},
      {2.5, whole},      {std::numeric_limits<double>::quiet_NaN(), whole},
      {inf, whole},      {1001, "Pool-play rounds must be at most 1000."}};
  for (const auto& [count, sentence] : cases) {
    const Result<std::vector<Round>> r = roundRobinRounds({"a", "b", "c"}, count, seededSource(1));
    ASSERT_FALSE(r.ok()) << count;
    EXPECT_EQ(r.error(), sentence) << count;
  }
  EXPECT_EQ(rounds({"a", "b"}, 1000, seededSource(1)).size(), 1000u);
}

TEST(RoundRobin, ATeamWhoseIdentifierLooksLikeTheByeMarkerStillPlays) {
  const std::vector<Round> rs = rounds({"__BYE__", "b", "c"}, 3, justBelowOne());
  EXPECT_EQ(describeAll(rs), (Ids{"b-c /__BYE__", "__BYE__-c /b", "__BYE__-b /c"}));
}

// The circle method's properties, over pool sizes 2 to 12, several shuffles
// and round counts shorter than, equal to and longer than a cycle.
TEST(RoundRobin, CircleMethodPropertiesHoldForEveryPoolSize) {
  for (std::size_t n = 2; n <= 12; ++n) {
    const std::size_t m = n + n % 2;  // places in the circle
    const std::size_t cycle = m - 1;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      const Ids teams = numberedIds(n);
      // With n = 5 the cycle is 5 rounds, and seeds 1, 2 and 3 ask for 11, 12 and 10, so both
      // complete and broken-off cycles are covered.
      const std::size_t count = 2 * cycle + seed % 3;  // two cycles and some more
      const std::vector<Round> rs = rounds(teams, static_cast<double>(count), seededSource(seed));
      SCOPED_TRACE("n=" + std::to_string(n) + " seed=" + std::to_string(seed));
      ASSERT_EQ(rs.size(), count);

      // The team in the first place: side A of round 1's first pairing, or
      // round 1's bye when the count is odd.
      const std::string first = n % 2 ? *rs[0].byeTeamId : rs[0].pairings[0].teamAId;

      for (std::size_t k = 0; k < count; ++k) {
        const Round& r = rs[k];
        EXPECT_EQ(r.roundNumber, static_cast<int>(k + 1));
        EXPECT_EQ(r.pairings.size(), n / 2);
        EXPECT_EQ(r.byeTeamId.has_value(), n % 2 == 1);
        // A multiset keeps duplicates, so a team that played twice or was left out would make it
        // differ from the full team list.
        std::multiset<std::string> seen;
        for (const Pairing& p : r.pairings) {
          seen.insert(p.teamAId);
          seen.insert(p.teamBId);
          EXPECT_NE(p.teamBId, first) << "the first place is always side A";
        }
        if (r.byeTeamId) seen.insert(*r.byeTeamId);
        EXPECT_EQ(seen, std::multiset<std::string>(teams.begin(), teams.end()));
        if (k >= cycle) {
          EXPECT_EQ(describe(r), describe(rs[k - cycle]));
        }
      }

      // Over any m − 1 consecutive rounds, every pair meets once and every
      // team of an odd pool sits out once.
      for (std::size_t start = 0; start + cycle <= count; ++start) {
        std::map<std::pair<std::string, std::string>, int> meetings;
        std::map<std::string, int> byes;
        for (std::size_t k = start; k < start + cycle; ++k) {
          for (const Pairing& p : rs[k].pairings) {
            // Ordering the two identifiers gives one key for both sides, so a-b and b-a count as
            // the same meeting.
            ++meetings[std::minmax(p.teamAId, p.teamBId)];
          }
          if (rs[k].byeTeamId) ++byes[*rs[k].byeTeamId];
        }
        EXPECT_EQ(meetings.size(), n * (n - 1) / 2);
        for (const auto& [pair, times] : meetings) EXPECT_EQ(times, 1);
        if (n % 2) {
          EXPECT_EQ(byes.size(), n);
          for (const auto& [team, times] : byes) EXPECT_EQ(times, 1);
        }
      }
    }
  }
}

TEST(RoundRobin, FewerRoundsThanACycleLeaveSomePairsApart) {
  // Eight teams need seven rounds to meet in full; after six, each team still has one opponent
  // left, which leaves 4 of the 28 pairs out.
  const std::vector<Round> rs = rounds(numberedIds(8), 6, seededSource(9));
  std::set<std::pair<std::string, std::string>> met;
  for (const Round& r : rs) {
    for (const Pairing& p : r.pairings) met.insert(std::minmax(p.teamAId, p.teamBId));
  }
  EXPECT_EQ(met.size(), 24u);  // 6 rounds of 4 distinct pairs out of 28
}

}  // namespace
}  // namespace kovarra
