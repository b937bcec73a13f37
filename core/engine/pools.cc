/*
 * Builds a division's pools by checking the requested count, making the pools in name order, then
 * shuffling the teams and dealing them out one at a time. The result is returned to the caller,
 * and no tournament is touched. Reading membership back goes the other way, from pool id to team
 * records.
 */
#include "core/engine/pools.h"

#include <cmath>
#include <unordered_set>

namespace kovarra {

std::size_t shuffleIndex(double draw, std::size_t i) {
  const double j = std::floor(draw * static_cast<double>(i + 1));
  if (!(j >= 0)) return 0;  // also NaN
  // This test has to come before the cast, because converting an infinite or oversized double to
  // an integer is undefined.
  if (j >= static_cast<double>(i)) return i;
  return static_cast<std::size_t>(j);
}

std::string poolName(std::size_t index) {
  std::string letters;
  // Digits run from 1 to 26, hence the g - 1. Index 27 starts at g = 28, which gives B, then g = 1
  // gives A: "AB".
  for (std::size_t g = index + 1; g > 0; g = (g - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (g - 1) % 26));
  }
  return "Pool " + letters;
}

Result<NewPools> createPools(std::string_view divisionId, const std::vector<Team>& teams,
                             double poolCount, const RandomSource& random,
                             const IdentifierSource& ids) {
  if (poolCount < 1) return Failure{"A division needs at least one pool."};
  const double most = teams.size() > 1 ? static_cast<double>(teams.size()) : 1.0;
  if (poolCount > most) return Failure{"A division cannot have more pools than teams."};
  // NaN passes both range checks above and is stopped here, since it never equals itself.
  if (std::floor(poolCount) != poolCount) {
    return Failure{"The number of pools must be a whole number."};  // also NaN
  }
  const auto count = static_cast<std::size_t>(poolCount);

  NewPools out;
  out.pools.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    Pool pool;
    pool.id = createIdentifier("pool", ids);
    pool.divisionId = std::string(divisionId);
    pool.name = poolName(index);
    pool.sortOrder = static_cast<double>(index);
    out.pools.push_back(std::move(pool));
  }
  const std::vector<Team> dealt = shuffleList(teams, random);
  out.memberships.reserve(dealt.size());
  for (std::size_t k = 0; k < dealt.size(); ++k) {
    PoolMembership m;
    m.poolId = out.pools[k % count].id;
    m.teamId = dealt[k].id;
    out.memberships.push_back(std::move(m));
  }
  return out;
}

std::vector<Team> poolTeams(std::string_view poolId, const std::vector<PoolMembership>& memberships,
                            const std::vector<Team>& teams) {
  // A set, so a team with duplicate memberships is still listed once.
  std::unordered_set<std::string> members;
  for (const PoolMembership& m : memberships) {
    if (!m.verbatim && m.poolId == poolId && m.teamId) members.insert(*m.teamId);
  }
  std::vector<Team> out;
  for (const Team& team : teams) {
    if (!team.verbatim && team.id && members.count(*team.id)) out.push_back(team);
  }
  return out;
}

}  // namespace kovarra
