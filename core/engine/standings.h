// Pool standings: every team of a pool ranked from the pool's completed
// matches, with no two teams sharing a rank. The cascade is win ratio,
// head-to-head ratio within the tied group, average margin, average margin
// against the team placed directly above, and finally a recorded random draw,
// kept in the tournament so a tie is always settled the same way. Beside the
// rows, each pool keeps what separated every two rows that follow each
// other: the step that did and the two values it compared.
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

// The steps of the cascade, in the order they apply.
enum class StandingsStep {
  kWinRatio,            // wins over counted matches
  kHeadToHead,          // wins over games against the teams of the win-ratio group
  kDifferential,        // average margin over all counted matches
  kMarginAgainstAbove,  // average margin against the row placed directly above the group
  kDraw,                // the recorded draw
};

// One row's value at a step: `part` over `games` (0 without games), or, for
// the draw, the recorded number alone (part and games 0).
struct StepValue {
  double value = 0;
  double part = 0;  // wins, or total margin
  int games = 0;
};

// What placed a row above the next one: the first step at which their values
// differ (or the draw, which always decides).
struct Separation {
  StandingsStep step = StandingsStep::kWinRatio;
  StepValue above;  // the upper row's value at that step
  StepValue below;  // the lower row's value
  // For kMarginAgainstAbove, the index in rows of the row both were
  // measured against; -1 otherwise.
  int reference = -1;
};

struct PoolStandings {
  std::string poolId;
  std::string poolName;
  std::vector<StandingsRow> rows;  // rank 1 first
  // separations[i] is what put rows[i] above rows[i + 1].
  std::vector<Separation> separations;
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
