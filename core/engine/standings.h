// Pool standings: every team of a pool ranked from the pool's completed
// matches, with no two teams sharing a rank. The cascade is win ratio,
// head-to-head ratio within the tied group, average margin, average margin
// against the team placed directly above, and finally a recorded random draw,
// kept in the tournament so a tie is always settled the same way.
#pragma once

#include <string>
#include <vector>

#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

// One team's ranked line in its pool.
struct StandingsRow {
  std::string teamId;
  std::string teamName;
  std::string poolId;
  std::string poolName;
  int played = 0;
  int wins = 0;
  int losses = 0;
  double pointsFor = 0;
  double pointsAgainst = 0;
  double differential = 0;  // average margin per counted match
  int rank = 0;             // 1-based, unique within the pool
};

struct PoolStandings {
  std::string poolId;
  std::string poolName;
  std::vector<StandingsRow> rows;  // rank 1 first
};

struct StandingsResult {
  // One entry per given pool, in ascending sortOrder (equal sortOrders keep
  // their given order).
  std::vector<PoolStandings> pools;
  // Every stored draw plus the ones drawn during this computation.
  StandingsDraws draws;
};

// Ranks the given pools from the memberships, teams and matches. `draws` is
// not modified; new draws come from `random` and are returned with the rest.
// REQUIRES: `random` is callable whenever a tie needs a new draw.
StandingsResult computeStandings(const std::vector<const Pool*>& pools,
                                 const std::vector<PoolMembership>& memberships,
                                 const std::vector<Team>& teams, const std::vector<Match>& matches,
                                 const StandingsDraws& draws, const RandomSource& random);

// The same ranking over a chosen subset of the matches, in list order.
// REQUIRES: every pointer is valid.
StandingsResult computeStandings(const std::vector<const Pool*>& pools,
                                 const std::vector<PoolMembership>& memberships,
                                 const std::vector<Team>& teams,
                                 const std::vector<const Match*>& matches,
                                 const StandingsDraws& draws, const RandomSource& random);

}  // namespace kovarra
