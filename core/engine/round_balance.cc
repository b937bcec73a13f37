/*
 * Finds the sizes of a division's pools and words a hint when a round count would give teams of
 * one pool unequal numbers of games. The sizes from the first step have the form the second takes,
 * and neither changes the tournament.
 */
#include "core/engine/round_balance.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "core/engine/pools_division.h"
#include "core/engine/round_robin.h"

namespace kovarra {

namespace {

// Puts `last` before the final value and commas before the others: {3, 5, 7} with " and " gives
// "3, 5 and 7".
std::string listed(const std::vector<long long>& values, const char* last) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += i + 1 == values.size() ? last : ", ";
    out += std::to_string(values[i]);
  }
  return out;
}

}  // namespace

std::vector<int> divisionPoolSizes(const Tournament& t, const Division& division) {
  std::vector<int> sizes;
  for (const Pool& pool : t.pools) {
    // A pool without an id is skipped, since two absent ids compare equal and it would collect
    // memberships that name no pool.
    if (pool.verbatim || pool.divisionId != division.id || !pool.id) continue;
    const auto members =
        std::count_if(t.poolMemberships.begin(), t.poolMemberships.end(),
                      [&](const PoolMembership& m) { return !m.verbatim && m.poolId == pool.id; });
    sizes.push_back(static_cast<int>(members));
  }
  // An empty pool counts as size 0, so it too prevents the fallback.
  if (!sizes.empty()) return sizes;
  const long long teams = std::count_if(t.teams.begin(), t.teams.end(), [&](const Team& x) {
    return !x.verbatim && x.divisionId == division.id;
  });
  const double count = poolCountOf(&division);
  if (teams == 0 || !(count >= 1) || std::floor(count) != count) return sizes;
  const long long pools = std::min(static_cast<long long>(count), teams);
  for (long long p = 0; p < pools; ++p) {
    // The first teams % pools pools take one extra: 11 teams in 2 pools give 6 and 5.
    sizes.push_back(static_cast<int>(teams / pools + (p < teams % pools ? 1 : 0)));
  }
  return sizes;
}

std::optional<std::string> unequalRoundsHint(const std::vector<int>& poolSizes, double roundCount) {
  if (!(roundCount >= 1) || roundCount > kMaxPoolRounds || std::floor(roundCount) != roundCount) {
    return std::nullopt;
  }
  const long long rounds = static_cast<long long>(roundCount);
  std::set<long long> unequal;
  long long period = 1;
  for (int size : poolSizes) {
    if (size < 3 || size % 2 == 0) continue;
    // Balanced odd pools count too, so the suggestions suit every pool.
    period = std::lcm(period, static_cast<long long>(size));
    if (rounds % size != 0) unequal.insert(size);
  }
  if (unequal.empty()) return std::nullopt;
  std::vector<long long> suggested;
  // The largest multiple of the period within `rounds`: for period 15, 20 rounds give 15, then 30.
  const long long below = rounds / period * period;
  if (below > 0) suggested.push_back(below);
  suggested.push_back(below + period);
  if (below == 0) suggested.push_back(2 * period);
  return "With pools of " + listed({unequal.begin(), unequal.end()}, " and ") + ", " +
         std::to_string(rounds) + (rounds == 1 ? " round gives" : " rounds give") +
         " some teams more games than others; " + listed(suggested, " or ") +
         " rounds give every team the same number.";
}

}  // namespace kovarra
