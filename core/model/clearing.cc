/*
 * Computes the tournament that remains after a division is deleted, a team is removed or a team is
 * moved. Each operation takes the tournament by value and returns the changed copy, so a caller's
 * original stays intact unless moved in. Records refer to each other by id, and memberships know
 * their division only through a pool or team. The ids needed are therefore collected before the
 * records that carry them are erased.
 */
#include "core/model/clearing.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace kovarra {

namespace {

// The remaining items keep their order. Predicates should depend only on the item and on ids
// gathered beforehand.
template <class R, class Pred>
void eraseIf(std::vector<R>& items, Pred pred) {
  items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}

// An unset value is never in the set, so records without an id or division are left alone by this
// test.
bool isIn(const Text& value, const std::unordered_set<std::string>& set) {
  return value && set.count(*value) > 0;
}

// Ids of the pools of the given divisions.
std::unordered_set<std::string> poolIdsOf(const Tournament& t,
                                          const std::unordered_set<std::string>& divisionIds) {
  std::unordered_set<std::string> ids;
  for (const Pool& p : t.pools) {
    if (isIn(p.divisionId, divisionIds) && p.id) ids.insert(*p.id);
  }
  return ids;
}

}  // namespace

Tournament withoutDivision(Tournament t, std::string_view divisionId) {
  const std::unordered_set<std::string> divisions{std::string(divisionId)};
  // These ids catch memberships that name a team of the division even if their pool belongs
  // elsewhere.
  std::unordered_set<std::string> teams;
  for (const Team& team : t.teams) {
    if (isIn(team.divisionId, divisions) && team.id) teams.insert(*team.id);
  }
  const std::unordered_set<std::string> pools = poolIdsOf(t, divisions);
  eraseIf(t.divisions, [&](const Division& d) { return d.id == divisionId; });
  eraseIf(t.teams, [&](const Team& x) { return isIn(x.divisionId, divisions); });
  eraseIf(t.pools, [&](const Pool& p) { return isIn(p.divisionId, divisions); });
  eraseIf(t.poolMemberships,
          [&](const PoolMembership& m) { return isIn(m.poolId, pools) || isIn(m.teamId, teams); });
  eraseIf(t.matches, [&](const Match& m) { return isIn(m.divisionId, divisions); });
  eraseIf(t.playoffMatches, [&](const PlayoffMatch& m) { return isIn(m.divisionId, divisions); });
  return t;
}

Tournament withoutTeam(Tournament t, std::string_view teamId) {
  eraseIf(t.teams, [&](const Team& x) { return x.id == teamId; });
  eraseIf(t.poolMemberships, [&](const PoolMembership& m) { return m.teamId == teamId; });
  eraseIf(t.matches, [&](const Match& m) { return m.teamAId == teamId || m.teamBId == teamId; });
  // A bracket missing one of its teams cannot go on: the whole bracket of
  // every division the team plays playoffs in goes with it.
  auto plays = [&](const PlayoffMatch& m) { return m.teamAId == teamId || m.teamBId == teamId; };
  // Brackets are identified by division id. A later match may name only its source matches and no
  // team, so matching on the team alone would leave it behind.
  std::unordered_set<std::string> brackets;
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (plays(m) && m.divisionId) brackets.insert(*m.divisionId);
  }
  // The test on `plays` also removes the team's matches that have no division and so add nothing
  // to `brackets`.
  eraseIf(t.playoffMatches,
          [&](const PlayoffMatch& m) { return plays(m) || isIn(m.divisionId, brackets); });
  return t;
}

Tournament moveTeamToDivision(Tournament t, std::string_view teamId,
                              std::string_view targetDivisionId, bool clearDependents) {
  // Records flagged `verbatim` match neither as the team nor, below, as the target.
  auto team = std::find_if(t.teams.begin(), t.teams.end(),
                           [&](const Team& x) { return !x.verbatim && x.id == teamId; });
  if (team == t.teams.end() || team->divisionId == targetDivisionId) return t;
  const bool targetExists =
      std::any_of(t.divisions.begin(), t.divisions.end(),
                  [&](const Division& d) { return !d.verbatim && d.id == targetDivisionId; });
  if (!targetExists) return t;

  // The old division must be noted before the team is reassigned. A team without one leaves only
  // the target affected.
  std::unordered_set<std::string> affected{std::string(targetDivisionId)};
  if (team->divisionId) affected.insert(*team->divisionId);
  team->divisionId = std::string(targetDivisionId);

  if (!clearDependents) {
    eraseIf(t.poolMemberships, [&](const PoolMembership& m) { return m.teamId == teamId; });
    return t;
  }
  // Pool ids are read before the pools are erased; otherwise the set would be empty and other
  // teams' memberships would remain.
  const std::unordered_set<std::string> pools = poolIdsOf(t, affected);
  eraseIf(t.pools, [&](const Pool& p) { return isIn(p.divisionId, affected); });
  eraseIf(t.poolMemberships,
          [&](const PoolMembership& m) { return isIn(m.poolId, pools) || m.teamId == teamId; });
  eraseIf(t.matches, [&](const Match& m) { return isIn(m.divisionId, affected); });
  eraseIf(t.playoffMatches, [&](const PlayoffMatch& m) { return isIn(m.divisionId, affected); });
  t.standingsDraws = StandingsDraws{};
  return t;
}

}  // namespace kovarra
