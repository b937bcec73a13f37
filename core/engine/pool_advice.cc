/*
 * Turns pool sizes, a team count and the pool and round settings into up to three pieces of
 * advice: what the settings make, which pool sizes repeat pairings, and what to use instead.
 * poolAdvice drives the work and stops early: unusable rounds or no matches give empty advice, and
 * no repeats give the match count alone. The figures rest on fullRoundRobinRounds, the length of a
 * pool's cycle, which mostMeetings divides into the rounds and suggestedPools uses to rank
 * candidate counts.
 */
#include "core/engine/pool_advice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "core/engine/pools_division.h"
#include "core/engine/round_balance.h"
#include "core/engine/round_robin.h"

namespace kovarra {

namespace {

std::string counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The sizes dealt from `teams` teams into `pools` pools, largest first.
std::vector<int> dealt(int teams, int pools) {
  std::vector<int> sizes;
  for (int p = 0; p < pools; ++p) sizes.push_back(teams / pools + (p < teams % pools ? 1 : 0));
  return sizes;
}

// "2 pools of 2 teams", "2 pools of 5 and 4 teams", "1 pool of 4 teams".
std::string poolsText(std::vector<int> sizes) {
  // Sorting has to come first, since std::unique drops only equal neighbours. The parameter is a
  // copy, so the caller's order is untouched.
  std::sort(sizes.begin(), sizes.end(), std::greater<>());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  std::string of;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) of += i + 1 == sizes.size() ? " and " : ", ";
    of += std::to_string(sizes[i]);
  }
  const bool one = sizes.size() == 1 && sizes.front() == 1;
  return of + (one ? " team" : " teams");
}

long long matchesOf(const std::vector<int>& sizes, int rounds) {
  long long total = 0;
  for (int size : sizes) total += poolMatchCount(size, rounds);
  return total;
}

int mostRepeated(const std::vector<int>& sizes, int rounds) {
  int most = 0;
  for (int size : sizes) most = std::max(most, mostMeetings(size, rounds));
  return most;
}

// The rounds that take every pool of `sizes` through its whole round robin.
int fullRounds(const std::vector<int>& sizes) {
  int rounds = 0;
  for (int size : sizes) rounds = std::max(rounds, fullRoundRobinRounds(size));
  return rounds;
}

// True when every pool goes through its round robin in the same rounds, so
// one full round robin repeats no pairing anywhere.
bool sameCycle(const std::vector<int>& sizes) {
  for (int size : sizes) {
    // An odd pool and the even one a team larger share a cycle: 5 and 6 teams both take 5 rounds,
    // while 4 teams take 3. An empty list never reaches front() and counts as true.
    if (fullRoundRobinRounds(size) != fullRoundRobinRounds(sizes.front())) return false;
  }
  return true;
}

// The pool count to suggest for `teams` teams: one that gives pools of 4 to 7
// teams, preferring one whose pools all finish their round robin together,
// then the one nearest the count as set, then fewer pools. Below 4 teams, one pool.
int suggestedPools(int teams, int poolCount) {
  // Rounded up so that no pool goes over the limit: 12 teams need at least (12 + 6) / 7 = 2 pools,
  // and 12 / 4 = 3 is the most that leaves 4 in each.
  const int least = (teams + kAdvisedMostPoolSize - 1) / kAdvisedMostPoolSize;
  const int most = teams / kAdvisedLeastPoolSize;
  if (most < std::max(least, 1)) return 1;
  int best = 0;
  std::tuple<bool, int, int> bestRank{true, 0, 0};
  for (int pools = std::max(least, 1); pools <= most; ++pools) {
    // Tuples compare left to right and false sorts before true, so a shared cycle outweighs
    // nearness: 17 teams set to 4 pools get 3 pools (6, 6 and 5, all 5 rounds) rather than 5, 4, 4
    // and 4.
    const std::tuple<bool, int, int> rank{!sameCycle(dealt(teams, pools)),
                                          std::abs(pools - poolCount), pools};
    if (best == 0 || rank < bestRank) {
      best = pools;
      bestRank = rank;
    }
  }
  return best;
}

std::string warningText(std::vector<int> sizes, int rounds) {
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  std::string text;
  for (int size : sizes) {
    const int meetings = mostMeetings(size, rounds);
    // Sizes that stay within one cycle are left out: with pools of 5 and 4 over 5 rounds, only the
    // pools of 4 are named.
    if (meetings < 2) continue;
    if (!text.empty()) text += " ";
    text += "In pools of " + std::to_string(size) + " the same teams meet " +
            std::to_string(meetings) + " times.";
  }
  return text;
}

}  // namespace

int fullRoundRobinRounds(int size) {
  if (size < 2) return 0;
  return size % 2 == 0 ? size - 1 : size;
}

int mostMeetings(int size, int rounds) {
  const int cycle = fullRoundRobinRounds(size);
  // A cycle of 0 has to return here, before it becomes the divisor below.
  if (cycle == 0 || rounds < 1) return 0;
  // Rounded up, because a cycle begun again already repeats a pairing: 4 rounds for 4 teams give
  // (4 + 2) / 3 = 2.
  return (rounds + cycle - 1) / cycle;
}

long long poolMatchCount(int size, int rounds) {
  if (size < 2 || rounds < 1) return 0;
  // The integer division drops the team that sits out of an odd pool: 5 teams over 6 rounds make 6
  // * 2 = 12. Widening before multiplying keeps the product from overflowing int.
  return static_cast<long long>(rounds) * (size / 2);
}

PoolAdvice poolAdvice(const std::vector<int>& poolSizes, int teamCount, double poolCount,
                      double roundCount) {
  PoolAdvice advice;
  // The negated comparison also turns away NaN, which compares false with everything. The upper
  // bound has to be checked before the cast to int.
  if (!(roundCount >= 1) || roundCount > kMaxPoolRounds || std::floor(roundCount) != roundCount) {
    return advice;
  }
  const int rounds = static_cast<int>(roundCount);
  const long long matches = matchesOf(poolSizes, rounds);
  if (matches == 0) return advice;
  advice.matches = "These settings make " + counted(matches, "match", "matches") + ": " +
                   counted(static_cast<long long>(poolSizes.size()), "pool", "pools") + " of " +
                   poolsText(poolSizes) + ", " + counted(rounds, "round", "rounds") + ".";
  if (mostRepeated(poolSizes, rounds) < 2) return advice;
  advice.warning = warningText(poolSizes, rounds);

  const int pools = suggestedPools(teamCount, static_cast<int>(std::max(1.0, poolCount)));
  const std::vector<int> sizes = dealt(teamCount, pools);
  const int suggestedRounds = fullRounds(sizes);
  // Fewer than 2 teams leave no rounds to suggest. `poolCount` is compared as given, so a
  // fractional count such as 2.5 never matches and the suggestion stays.
  if (suggestedRounds == 0 || (pools == poolCount && suggestedRounds == rounds)) return advice;
  PoolSuggestion suggestion;
  suggestion.poolCount = pools;
  suggestion.roundCount = suggestedRounds;
  suggestion.text = "Suggested: " + counted(pools, "pool", "pools") + " of " + poolsText(sizes) +
                    " and " + counted(suggestedRounds, "round", "rounds") +
                    (sameCycle(sizes) ? ", one full round robin (" : " (") +
                    counted(matchesOf(sizes, suggestedRounds), "match", "matches") + ").";
  suggestion.label = "Use " + counted(pools, "pool", "pools") + " and " +
                     counted(suggestedRounds, "round", "rounds");
  advice.suggestion = std::move(suggestion);
  return advice;
}

PoolAdvice divisionPoolAdvice(const Tournament& t, const Division& division) {
  const auto teams = std::count_if(t.teams.begin(), t.teams.end(), [&](const Team& team) {
    return !team.verbatim && team.divisionId == division.id;
  });
  return poolAdvice(divisionPoolSizes(t, division), static_cast<int>(teams), poolCountOf(&division),
                    poolRoundCountOf(&division));
}

}  // namespace kovarra
