/*
 * Checks the pool advice from three sides. The first test compares the closed formulas for
 * meetings and match counts with a tally of what roundRobinRounds really pairs. The second runs
 * poolAdvice over a table of settings and compares the full texts, so any change of wording in the
 * engine has to be made here too. The third goes through divisionPoolAdvice with a tournament that
 * has teams but no pools, which covers the step from stored records to pool sizes.
 */
#include "core/engine/pool_advice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "core/engine/pools_test_support.h"
#include "core/engine/round_robin.h"

namespace kovarra {
namespace {

// The rule behind the warning and the counts, checked against the round
// robin itself: how often the most frequent pair meets, and how many matches
// the rounds make.
TEST(PoolAdvice, MeetingsAndMatchCountsAreThoseOfTheRealRoundRobin) {
  // One source serves all the sizes and rounds, so each call draws on from where the last one
  // stopped; the fixed seed keeps the run repeatable.
  const RandomSource random = seededSource(11);
  // Size 1 covers the pool with no pairings, and sizes up to 9 cover both odd and even cycles.
  // With 16 rounds even the longest cycle, 9 rounds for 9 teams, is begun a second time, so the
  // rounding up in mostMeetings is exercised at each size from 2.
  for (int size = 1; size <= 9; ++size) {
    std::vector<std::string> teams;
    for (int i = 0; i < size; ++i) teams.push_back("t" + std::to_string(i));
    for (int rounds = 1; rounds <= 16; ++rounds) {
      const Result<std::vector<Round>> dealt = roundRobinRounds(teams, rounds, random);
      ASSERT_TRUE(dealt.ok());
      std::map<std::pair<std::string, std::string>, int> meetings;
      long long matches = 0;
      for (const Round& round : dealt.value()) {
        for (const Pairing& p : round.pairings) {
          // std::minmax puts the two identifiers in a fixed order, so a pair counts as the same
          // whichever team is listed first. Without it a repeat with the sides swapped would go
          // unnoticed.
          ++meetings[std::minmax(p.teamAId, p.teamBId)];
          ++matches;
        }
      }
      // Starting from 0 gives the right expectation for a single team, whose map stays empty.
      int most = 0;
      for (const auto& [pair, count] : meetings) most = std::max(most, count);
      const std::string what = std::to_string(size) + " teams, " + std::to_string(rounds);
      EXPECT_EQ(mostMeetings(size, rounds), most) << what;
      EXPECT_EQ(poolMatchCount(size, rounds), matches) << what;
      // The full round robin meets every pair exactly once.
      if (rounds == fullRoundRobinRounds(size)) {
        // For 5 teams that is 5 * 4 / 2 = 10 pairs. Size 1 never gets here: its full round robin
        // has 0 rounds and the loop starts at 1, so the check for exactly one meeting is not
        // applied to it.
        EXPECT_EQ(meetings.size(), static_cast<std::size_t>(size * (size - 1) / 2)) << what;
        EXPECT_EQ(most, 1) << what;
      }
    }
  }
}

// Each row gives the pool sizes directly, so the test does not depend on how pools are dealt from
// records. An empty string means that the advice leaves that part out.
TEST(PoolAdvice, WarnsOfRepeatedPairingsAndSuggestsOneFullRoundRobin) {
  struct Case {
    const char* name;
    std::vector<int> sizes;
    int teams;
    // Doubles, as poolAdvice takes them, so that a row can hold a fractional round count.
    double pools, rounds;
    const char* matches;
    const char* warning;
    const char* suggestion;  // empty: none
    const char* label;
  };
  // The 11-team row shows the arithmetic. Over 6 rounds, pools of 6 and 5 make 6 * 3 + 6 * 2 = 30
  // matches. Both have a cycle of 5, so (6 + 4) / 5 = 2 meetings. Only 2 pools keep 4 to 7 teams
  // in each, so the suggestion changes just the rounds, to 5 * 3 + 5 * 2 = 25 matches.
  const Case cases[] = {
      {"a 4-team division with the defaults",
       {2, 2},
       4,
       2,
       6,
       "These settings make 12 matches: 2 pools of 2 teams, 6 rounds.",
       "In pools of 2 the same teams meet 6 times.",
       "Suggested: 1 pool of 4 teams and 3 rounds, one full round robin (6 matches).",
       "Use 1 pool and 3 rounds"},
      {"one full round robin: nothing to warn of",
       {4},
       4,
       1,
       3,
       "These settings make 6 matches: 1 pool of 4 teams, 3 rounds.",
       "",
       "",
       ""},
      {"8 teams in 2 pools of 4, 6 rounds: only the rounds change",
       {4, 4},
       8,
       2,
       6,
       "These settings make 24 matches: 2 pools of 4 teams, 6 rounds.",
       "In pools of 4 the same teams meet 2 times.",
       "Suggested: 2 pools of 4 teams and 3 rounds, one full round robin (12 matches).",
       "Use 2 pools and 3 rounds"},
      {"11 teams in 2 pools of 6 and 5 finish together in 5 rounds",
       {6, 5},
       11,
       2,
       6,
       "These settings make 30 matches: 2 pools of 6 and 5 teams, 6 rounds.",
       "In pools of 5 the same teams meet 2 times. In pools of 6 the same teams meet 2 times.",
       "Suggested: 2 pools of 6 and 5 teams and 5 rounds, one full round robin (25 matches).",
       "Use 2 pools and 5 rounds"},
      {"12 teams in 6 pools of 2: the count nearest to it with pools of 4 to 7",
       {2, 2, 2, 2, 2, 2},
       12,
       6,
       6,
       "These settings make 36 matches: 6 pools of 2 teams, 6 rounds.",
       "In pools of 2 the same teams meet 6 times.",
       "Suggested: 3 pools of 4 teams and 3 rounds, one full round robin (18 matches).",
       "Use 3 pools and 3 rounds"},
      {"3 teams: one pool, its round robin",
       {2, 1},
       3,
       2,
       6,
       "These settings make 6 matches: 2 pools of 2 and 1 teams, 6 rounds.",
       "In pools of 2 the same teams meet 6 times.",
       "Suggested: 1 pool of 3 teams and 3 rounds, one full round robin (3 matches).",
       "Use 1 pool and 3 rounds"},
      // Pools of 5 and 4 cannot finish together: the larger pool's round
      // robin, and the smaller one's repeat still said.
      {"9 teams: pools of 5 and 4",
       {5, 4},
       9,
       2,
       6,
       "These settings make 24 matches: 2 pools of 5 and 4 teams, 6 rounds.",
       "In pools of 4 the same teams meet 2 times. In pools of 5 the same teams meet 2 times.",
       "Suggested: 2 pools of 5 and 4 teams and 5 rounds (20 matches).",
       "Use 2 pools and 5 rounds"},
      {"9 teams already at that suggestion",
       {5, 4},
       9,
       2,
       5,
       "These settings make 20 matches: 2 pools of 5 and 4 teams, 5 rounds.",
       "In pools of 4 the same teams meet 2 times.",
       "",
       ""},
      {"one team: no matches, no advice", {1}, 1, 1, 6, "", "", "", ""},
      {"a fractional round count", {2, 2}, 4, 2, 2.5, "", "", "", ""},
  };
  for (const Case& c : cases) {
    const PoolAdvice advice = poolAdvice(c.sizes, c.teams, c.pools, c.rounds);
    EXPECT_EQ(advice.matches, c.matches) << c.name;
    EXPECT_EQ(advice.warning, c.warning) << c.name;
    // A missing suggestion is read as an empty string, which is how the table writes "none".
    EXPECT_EQ(advice.suggestion ? advice.suggestion->text : "", c.suggestion) << c.name;
    EXPECT_EQ(advice.suggestion ? advice.suggestion->label : "", c.label) << c.name;
  }
}

// No pool is added to the tournament, so the sizes have to come from the settings: 4 teams in 2
// pools give 2 and 2. Had all 4 been taken as one pool, the warning would speak of pools of 4
// meeting 2 times.
TEST(PoolAdvice, ADivisionIsAdvisedOnThePoolsItsTeamsWouldBeDealtInto) {
  Tournament t;
  Division d;
  d.id = "d1";
  d.poolCount = 2;
  d.poolRoundCount = 6;
  t.divisions.push_back(d);
  for (int i = 0; i < 4; ++i) {
    Team team;
    team.id = "t" + std::to_string(i);
    team.divisionId = "d1";
    t.teams.push_back(team);
  }
  const PoolAdvice advice = divisionPoolAdvice(t, d);
  EXPECT_EQ(advice.warning, "In pools of 2 the same teams meet 6 times.");
  // ASSERT ends the test here when there is no suggestion, before the lines below dereference it.
  ASSERT_TRUE(advice.suggestion);
  EXPECT_EQ(advice.suggestion->poolCount, 1);
  EXPECT_EQ(advice.suggestion->roundCount, 3);
}

}  // namespace
}  // namespace kovarra
