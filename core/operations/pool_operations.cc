/*
 * Generates pools and pool matches, handing back a changed copy of the tournament in the outcome
 * and leaving the caller's one as it was. generatePools replaces the pools and discards the
 * matches and brackets that rested on them; ensurePoolMatches requires pools and fills in the
 * matches. generatePoolsQuestion supplies the text to confirm before results are lost. Errors
 * return before a tournament is set, so a failure in one division leaves no partial change in the
 * others.
 */
#include "core/operations/pool_operations.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/engine/baselines.h"
#include "core/engine/pool_matches.h"
#include "core/engine/pools.h"
#include "core/engine/pools_division.h"
#include "core/engine/review.h"

namespace kovarra {

namespace {

using IdSet = std::unordered_set<std::string>;

// A missing id is in no set, so entries without a division id survive the removals below.
bool inSet(const IdSet& set, const Text& id) { return id && set.count(*id) > 0; }

bool hasMatch(const Tournament& t, const std::string& divisionId) {
  return divisionsHaveMatches({divisionId}, t.matches);
}

// The pools action's final notice for the review's action.
std::string poolsNotice(const std::string& action) {
  if (action == "regenerate") return "Pools regenerated.";
  if (action == "randomize") return "Pools randomized evenly.";
  // Also the notice for any action not named above.
  return "Pools generated.";
}

// Replaces the pools of the kept divisions with the new ones, drops what
// depended on the old ones, and records the new pool baselines.
Tournament withNewPools(Tournament t, const std::vector<std::string>& kept, NewPools created) {
  const IdSet keptSet(kept.begin(), kept.end());
  IdSet removedPools;
  // The predicate also collects the ids of the pools it removes, so this must run before the
  // memberships are filtered.
  std::erase_if(t.pools, [&](const Pool& p) {
    if (p.verbatim || !inSet(keptSet, p.divisionId)) return false;
    if (p.id) removedPools.insert(*p.id);
    return true;
  });
  IdSet keptTeams;
  for (const Team& team : t.teams) {
    if (!team.verbatim && team.id && inSet(keptSet, team.divisionId)) keptTeams.insert(*team.id);
  }
  // Checking the team as well as the pool catches memberships of these teams that point to a pool
  // outside the removed set.
  std::erase_if(t.poolMemberships, [&](const PoolMembership& m) {
    return !m.verbatim && (inSet(removedPools, m.poolId) || inSet(keptTeams, m.teamId));
  });
  std::erase_if(t.matches,
                [&](const Match& m) { return !m.verbatim && inSet(keptSet, m.divisionId); });
  std::erase_if(t.playoffMatches,
                [&](const PlayoffMatch& m) { return !m.verbatim && inSet(keptSet, m.divisionId); });
  // The new entries go in only after all removals, because the same tests would match them too and
  // erase them again.
  std::move(created.pools.begin(), created.pools.end(), std::back_inserter(t.pools));
  std::move(created.memberships.begin(), created.memberships.end(),
            std::back_inserter(t.poolMemberships));

  GenerationBaseline generation = t.generation.value_or(GenerationBaseline{});
  // The schedule baseline is dropped for the whole tournament, even when only one division gets
  // new pools.
  generation.schedule.reset();
  if (!generation.pools) generation.pools = DivisionKeyed<PoolGenerationBaseline>{};
  // Reads t after the new pools are in place, so each baseline describes them and not the old
  // ones. Baselines of divisions outside kept are left alone.
  for (const std::string& id : kept) generation.pools->set(id, buildPoolBaseline(t, id));
  t.generation = std::move(generation);
  return t;
}

}  // namespace

// Returns nothing when no division in the scope has matches, meaning there is no need to ask.
std::optional<std::string> generatePoolsQuestion(const Tournament& t, const DivisionScope& scope) {
  const bool anyMatch = std::any_of(scope.divisionIds.begin(), scope.divisionIds.end(),
                                    [&](const std::string& id) { return hasMatch(t, id); });
  if (!anyMatch) return std::nullopt;
  if (scope.allDivisionsMode) {
    return "Regenerate pools and discard all divisions\u2019 pool schedules and results?";
  }
  return "Regenerate pools and discard this division\u2019s pool schedule and results?";
}

DeskOutcome generatePools(const Tournament& t, const DivisionScope& scope,
                          const DeskEnvironment& env) {
  DeskOutcome outcome;
  // An empty scope is not an error here: the outcome comes back with no message and no tournament.
  if (scope.divisionIds.empty()) return outcome;
  const std::string action = reviewPoolGeneration(t, scope.divisionIds).action;

  std::vector<std::string> kept;
  // Divisions without teams are passed over, and keep their existing data. It is an error only if
  // none remain. With three divisions of which one has no teams, two are generated and the notice
  // ends in "(2 divisions.)".
  for (const std::string& id : scope.divisionIds) {
    if (!teamsOfDivision(t, id).empty()) kept.push_back(id);
  }
  if (kept.empty()) {
    outcome.error = "Add teams before generating pools.";
    return outcome;
  }

  // Pools for every kept division are gathered here before the tournament is copied and changed,
  // so an error in the last division also discards the pools made for the earlier ones.
  NewPools created;
  for (const std::string& id : kept) {
    Result<NewPools> pools = createPools(id, teamsOfDivision(t, id),
                                         poolCountOf(lookUpDivision(t, id)), env.random, env.ids);
    if (!pools.ok()) {
      const std::string& message = pools.error();
      outcome.error =
          divisionLabel(t, id) + ": " + (message.empty() ? "Could not generate pools." : message);
      return outcome;
    }
    std::move(pools.value().pools.begin(), pools.value().pools.end(),
              std::back_inserter(created.pools));
    std::move(pools.value().memberships.begin(), pools.value().memberships.end(),
              std::back_inserter(created.memberships));
  }

  outcome.tournament = withNewPools(t, kept, std::move(created));
  outcome.notice = poolsNotice(action);
  if (scope.allDivisionsMode) {
    outcome.notice += " (" + std::to_string(kept.size()) + " divisions.)";
  }
  return outcome;
}

// A proceed of true without a tournament means the matches were already there; with a tournament,
// new ones were built and the caller has a changed copy to take over. On an error proceed is not
// set.
PoolMatchesOutcome ensurePoolMatches(const Tournament& t, const DivisionScope& scope, bool rebuild,
                                     const DeskEnvironment& env) {
  PoolMatchesOutcome outcome;
  if (scope.divisionIds.empty()) {
    outcome.error = "Generate pools first.";
    return outcome;
  }
  // Every division must have pools before any matches are built, even divisions that already have
  // matches.
  for (const std::string& id : scope.divisionIds) {
    if (!divisionsHavePools({id}, t.pools)) {
      outcome.error = scope.allDivisionsMode ? "Generate pools for all divisions first."
                                             : "Generate pools first.";
      return outcome;
    }
  }

  std::vector<std::string> toBuild;
  for (const std::string& id : scope.divisionIds) {
    // Without rebuild, divisions that have matches are left out. If A has matches and B has none,
    // only B is built and A keeps its results.
    if (rebuild || !hasMatch(t, id)) toBuild.push_back(id);
  }
  if (toBuild.empty()) {
    outcome.proceed = true;
    return outcome;
  }

  Result<std::vector<Match>> built = buildPoolMatches(toBuild, t, env.random, env.ids);
  if (!built.ok()) {
    outcome.error = built.error();
    return outcome;
  }
  // A successful build can still leave a division with no matches, so each one is checked by
  // itself and the error can name it.
  for (const std::string& id : toBuild) {
    if (!divisionsHaveMatches({id}, built.value())) {
      outcome.error =
          "Add at least two teams to " + divisionLabel(t, id) + " before generating matches.";
      return outcome;
    }
  }

  // Old matches of the built divisions go before the new ones are appended, since both carry the
  // same division ids. Their playoff matches are removed as well, so a rebuild also discards the
  // bracket.
  const IdSet builtSet(toBuild.begin(), toBuild.end());
  Tournament next = t;
  std::erase_if(next.matches,
                [&](const Match& m) { return !m.verbatim && inSet(builtSet, m.divisionId); });
  std::erase_if(next.playoffMatches, [&](const PlayoffMatch& m) {
    return !m.verbatim && inSet(builtSet, m.divisionId);
  });
  std::move(built.value().begin(), built.value().end(), std::back_inserter(next.matches));
  outcome.tournament = std::move(next);
  outcome.proceed = true;
  return outcome;
}

}  // namespace kovarra
