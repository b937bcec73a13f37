/*
 * Checks the hint in two ways, against exact wording for chosen pool sizes and against the games
 * that roundRobinRounds really deals, so that a change to either the rule or the dealing shows up
 * as a mismatch. The pool sizes are tested for both sources, stored memberships and an even deal
 * of the teams.
 */
#include "core/engine/round_balance.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/engine/bracket_test_support.h"
#include "core/engine/round_robin.h"

namespace kovarra {
namespace {

TEST(UnequalRoundsHint, NamesTheUnequalPoolsAndRoundCountsThatAreEqual) {
  struct Case {
    std::vector<int> sizes;
    double rounds;
    const char* hint;  // empty: no hint
  };
  const Case cases[] = {
      {{4, 4}, 6, ""},
      {{6}, 1, ""},
      {{3, 3}, 6, ""},
      {{1, 2}, 6, ""},
      {{5}, 5, ""},
      {{5}, 10, ""},
      {{5},
       6,
       "With pools of 5, 6 rounds give some teams more games than others; 5 or 10 rounds give "
       "every team the same number."},
      {{5, 4},
       3,
       "With pools of 5, 3 rounds give some teams more games than others; 5 or 10 rounds give "
       "every team the same number."},
      {{7, 7},
       1,
       "With pools of 7, 1 round gives some teams more games than others; 7 or 14 rounds give "
       "every team the same number."},
      {{5, 7},
       6,
       "With pools of 5 and 7, 6 rounds give some teams more games than others; 35 or 70 rounds "
       "give every team the same number."},
      // Only the pools that come out unequal are named; the round counts
      // suggested suit every pool.
      {{3, 5},
       9,
       "With pools of 5, 9 rounds give some teams more games than others; 15 or 30 rounds "
       "give every team the same number."},
      {{3, 5},
       20,
       "With pools of 3, 20 rounds give some teams more games than others; 15 or 30 rounds "
       "give every team the same number."},
      {{3, 5},
       7,
       "With pools of 3 and 5, 7 rounds give some teams more games than others; 15 or 30 rounds "
       "give every team the same number."},
      // Not a usable round count: the settings refuse it elsewhere.
      {{5}, 2.5, ""},
      {{5}, 0, ""},
  };
  for (const Case& c : cases) {
    // No hint is compared as an empty string, so one table covers both outcomes.
    EXPECT_EQ(unequalRoundsHint(c.sizes, c.rounds).value_or(""), c.hint)
        << c.sizes.size() << " pools, " << c.rounds << " rounds";
  }
}

// The rule the hint stands on, checked against the round-robin itself: the
// games each team of a pool gets are equal exactly when the hint is silent.
TEST(UnequalRoundsHint, AgreesWithTheGamesTheRoundRobinDeals) {
  // A fixed seed makes each run deal the same rounds, so a failure can be repeated.
  const RandomSource random = testing::seededRandom(3);
  // Covers even and odd sizes, with enough rounds to pass at least two full cycles of the largest
  // odd pool, 9.
  for (int size = 2; size <= 9; ++size) {
    std::vector<std::string> teams;
    for (int i = 0; i < size; ++i) teams.push_back("t" + std::to_string(i));
    for (int rounds = 1; rounds <= 20; ++rounds) {
      std::map<std::string, int> games;
      const Result<std::vector<Round>> dealt = roundRobinRounds(teams, rounds, random);
      ASSERT_TRUE(dealt.ok());
      for (const Round& round : dealt.value()) {
        for (const Pairing& p : round.pairings) {
          ++games[p.teamAId];
          ++games[p.teamBId];
        }
      }
      // A team plays at most once a round, so `rounds` is an upper bound to start the minimum
      // from. Looking up a team that was never dealt adds it with 0 games, so it still counts.
      int fewest = rounds, most = 0;
      for (const std::string& team : teams) {
        fewest = std::min(fewest, games[team]);
        most = std::max(most, games[team]);
      }
      EXPECT_EQ(fewest != most, unequalRoundsHint({size}, rounds).has_value())
          << size << " teams, " << rounds << " rounds";
    }
  }
}

TEST(DivisionPoolSizes, CountsThePoolsOrDealsTheTeamsEvenly) {
  Tournament t;
  Division d;
  d.id = "d1";
  d.poolCount = 2;
  t.divisions.push_back(d);
  for (int i = 0; i < 11; ++i) {
    Team team;
    team.id = "t" + std::to_string(i);
    team.divisionId = "d1";
    t.teams.push_back(team);
  }
  // No pools exist yet, so the 11 teams are dealt into the configured 2.
  EXPECT_EQ(divisionPoolSizes(t, d), (std::vector<int>{6, 5}));
  // `d` is separate from the copy stored in the tournament; the function reads the count from the
  // division passed to it.
  d.poolCount = 20;  // never more pools than teams
  EXPECT_EQ(divisionPoolSizes(t, d).size(), 11u);

  Pool pool;
  pool.id = "p1";
  pool.divisionId = "d1";
  t.pools.push_back(pool);
  for (int i = 0; i < 3; ++i) {
    PoolMembership m;
    m.poolId = "p1";
    m.teamId = "t" + std::to_string(i);
    t.poolMemberships.push_back(m);
  }
  // One stored pool is enough to set aside both the count of 20 and the 8 teams without a pool.
  EXPECT_EQ(divisionPoolSizes(t, d), (std::vector<int>{3}));
}

}  // namespace
}  // namespace kovarra
