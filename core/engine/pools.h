// Pools split a division's teams for round-robin play. A pool is named
// "Pool A", "Pool B", ... "Pool Z", "Pool AA", ... in generation order, and
// the teams are shuffled and dealt round the pools like cards, so pool sizes
// differ by at most one and the lower-lettered pools take the extra teams
// (ten teams in three pools give 4, 3 and 3).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

// The index, from 0 to `i`, that a draw in [0, 1) picks at step `i` of a
// shuffle: floor(draw × (i + 1)); a draw outside [0, 1) is held to the
// nearest end.
std::size_t shuffleIndex(double draw, std::size_t i);

// A copy of `items` shuffled by Fisher–Yates from the last position down.
// REQUIRES: `random` is set.
template <class T>
std::vector<T> shuffleList(const std::vector<T>& items, const RandomSource& random) {
  std::vector<T> list = items;
  for (std::size_t i = list.size(); i-- > 1;) {
    const std::size_t j = shuffleIndex(random(), i);
    if (j != i) std::swap(list[i], list[j]);
  }
  return list;
}

// The display name of the pool at 0-based `index`: "Pool " and the index
// in bijective base 26 (0 is A, 25 is Z, 26 is AA, 702 is AAA).
std::string poolName(std::size_t index);

// The pools of one division and the memberships that fill them.
struct NewPools {
  std::vector<Pool> pools;                  // in generation order
  std::vector<PoolMembership> memberships;  // in dealing order
};

// Creates `poolCount` pools for the division and deals the shuffled teams
// into them. Fails with "A division needs at least one pool." below 1, "A
// division cannot have more pools than teams." above the larger of 1 and the
// number of teams, and "The number of pools must be a whole number." for any
// other count that is not a whole number.
// REQUIRES: every team has an id; `random` is set.
Result<NewPools> createPools(std::string_view divisionId, const std::vector<Team>& teams,
                             double poolCount, const RandomSource& random,
                             const IdentifierSource& ids);

// The teams that belong to the pool, in the order of `teams`.
std::vector<Team> poolTeams(std::string_view poolId, const std::vector<PoolMembership>& memberships,
                            const std::vector<Team>& teams);

}  // namespace kovarra
