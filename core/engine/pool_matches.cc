/*
 * Builds the match records of pool play and answers whether divisions already have pools or
 * matches. buildPoolMatches walks divisions, pools, rounds and pairings in nested order and
 * appends one record per pairing, so the order of the result comes from the loops alone. It only
 * reads the tournament; storing the matches is left to the caller.
 */
#include "core/engine/pool_matches.h"

#include <algorithm>

#include "core/engine/pool_order.h"
#include "core/engine/pools.h"
#include "core/engine/pools_division.h"
#include "core/engine/round_robin.h"
#include "core/model/match_state.h"

namespace kovarra {

Result<std::vector<Match>> buildPoolMatches(const std::vector<std::string>& divisionIds,
                                            const Tournament& t, const RandomSource& random,
                                            const IdentifierSource& ids) {
  std::vector<Match> matches;
  for (const std::string& divisionId : divisionIds) {
    const double roundCount = poolRoundCountOf(lookUpDivision(t, divisionId));
    for (const Pool* pool : divisionPools(t, divisionId)) {
      // Members are found, and matches are tied to their pool, by this identifier, so a pool
      // without one is passed over.
      if (!pool->id) continue;
      const std::vector<Team> teams = poolTeams(*pool->id, t.poolMemberships, t.teams);
      // Comes before the pairing, so a round count that cannot be paired causes a failure only
      // where some pool has two teams to play.
      if (teams.size() < 2) continue;
      std::vector<std::string> teamIds;
      for (const Team& team : teams) teamIds.push_back(*team.id);
      Result<std::vector<Round>> rounds = roundRobinRounds(teamIds, roundCount, random);
      // Returning here drops the matches already built for earlier divisions too: the caller gets
      // all of them or none.
      if (!rounds.ok()) return Failure{divisionLabel(t, divisionId) + ": " + rounds.error()};
      for (const Round& round : rounds.value()) {
        for (const Pairing& pairing : round.pairings) {
          Match m;
          m.id = createIdentifier("match", ids);
          m.divisionId = divisionId;
          m.matchType = "pool";
          m.poolId = pool->id;
          m.roundNumber = round.roundNumber;
          m.teamAId = pairing.teamAId;
          m.teamBId = pairing.teamBId;
          markScheduled(m);
          matches.push_back(std::move(m));
        }
      }
    }
  }
  return matches;
}

bool divisionsHavePools(const std::vector<std::string>& divisionIds,
                        const std::vector<Pool>& pools) {
  // std::all_of is true for an empty range, so the empty list needs its own answer.
  if (divisionIds.empty()) return false;
  return std::all_of(divisionIds.begin(), divisionIds.end(), [&](const std::string& id) {
    return std::any_of(pools.begin(), pools.end(),
                       [&](const Pool& p) { return !p.verbatim && p.divisionId == id; });
  });
}

// Any match of the division counts, playoff matches included, because matchType is not looked at.
// Verbatim records do not count.
bool divisionsHaveMatches(const std::vector<std::string>& divisionIds,
                          const std::vector<Match>& matches) {
  if (divisionIds.empty()) return false;
  return std::all_of(divisionIds.begin(), divisionIds.end(), [&](const std::string& id) {
    return std::any_of(matches.begin(), matches.end(),
                       [&](const Match& m) { return !m.verbatim && m.divisionId == id; });
  });
}

}  // namespace kovarra
