/*
 * Answers whether generating the schedule needs a confirmation, and carries the generation out.
 * Both entry points check the settings first and take the rebuild decision from the same schedule
 * review, so the question matches what generation would do to the same record. Generation then
 * runs in a fixed order: ensure the pool matches, place them on courts, and record the baseline.
 * The input tournament is not modified; a changed record travels back in the outcome.
 */
#include "core/operations/schedule_operations.h"

#include <algorithm>
#include <utility>

#include "core/engine/baselines.h"
#include "core/engine/review.h"
#include "core/engine/schedule.h"
#include "core/operations/pool_operations.h"

namespace kovarra {

namespace {

bool hasMatch(const Tournament& t, const std::string& divisionId) {
  return std::any_of(t.matches.begin(), t.matches.end(),
                     [&](const Match& m) { return !m.verbatim && m.divisionId == divisionId; });
}

bool hasPool(const Tournament& t, const std::string& divisionId) {
  return std::any_of(t.pools.begin(), t.pools.end(),
                     [&](const Pool& p) { return !p.verbatim && p.divisionId == divisionId; });
}

// The first reason the schedule cannot be generated whatever the pool
// matches turn out to be: the court count, or the start time or minutes of
// a division that has matches to place or will receive them.
std::optional<std::string> settingsRefusal(const Tournament& t, const DivisionScope& scope) {
  // Divisions in view that have pools are added because their matches may not exist yet. Senior
  // with a pool but no matches is checked this way before anything is built. An id can appear
  // twice, which is harmless as only the first error is used.
  std::vector<std::string> ids = divisionsToSchedule(t);
  for (const std::string& id : scope.divisionIds) {
    if (hasPool(t, id)) ids.push_back(id);
  }
  const std::vector<CapacityError> errors = checkScheduleSettings(t, ids);
  if (errors.empty()) return std::nullopt;
  return errors.front().message;
}

std::optional<std::string> rebuildQuestion(const Tournament& t, const DivisionScope& scope,
                                           bool rebuild) {
  if (!rebuild) return std::nullopt;
  const bool anyMatch = std::any_of(scope.divisionIds.begin(), scope.divisionIds.end(),
                                    [&](const std::string& id) { return hasMatch(t, id); });
  if (!anyMatch) return std::nullopt;
  return "Re-generate the schedule and rebuild pool matches for the current teams and pools? "
         "Existing pool results will be discarded.";
}

}  // namespace

std::optional<std::string> generateScheduleQuestion(const Tournament& t,
                                                    const DivisionScope& scope) {
  // A refusal returns no question, so the operator is not asked to give up results for a
  // generation that would then stop.
  if (settingsRefusal(t, scope)) return std::nullopt;
  return rebuildQuestion(t, scope, reviewScheduleGeneration(t).rebuildPoolMatches);
}

ScheduleOutcome generateSchedule(const Tournament& t, const DivisionScope& scope,
                                 const DeskEnvironment& env) {
  ScheduleOutcome outcome;
  if (std::optional<std::string> refusal = settingsRefusal(t, scope)) {
    outcome.error = std::move(*refusal);
    return outcome;
  }
  const ScheduleReview review = reviewScheduleGeneration(t);

  // A stop here passes on both the error and whatever record came with it, and nothing is placed
  // on courts.
  PoolMatchesOutcome ensured = ensurePoolMatches(t, scope, review.rebuildPoolMatches, env);
  if (!ensured.proceed) {
    outcome.tournament = std::move(ensured.tournament);
    outcome.error = std::move(ensured.error);
    return outcome;
  }
  const bool matchesBuilt = ensured.tournament.has_value();
  // If no matches were made, work goes on with a copy of the caller's tournament.
  Tournament next = matchesBuilt ? std::move(*ensured.tournament) : t;

  CourtSchedule schedule = buildCourtSchedule(next);
  if (!schedule.errors.empty()) {
    // The new matches stay, to be saved without courts and times.
    if (matchesBuilt) outcome.tournament = std::move(next);
    outcome.error = schedule.errors.front().message;
    return outcome;
  }

  // The placed matches must be in the record before the baseline is built from it.
  next.matches = std::move(schedule.matches);
  GenerationBaseline generation = next.generation.value_or(GenerationBaseline{});
  // An absent pool baseline becomes an empty set, while an existing one is kept as it was.
  if (!generation.pools) generation.pools = DivisionKeyed<PoolGenerationBaseline>{};
  generation.schedule = buildScheduleBaseline(next);
  next.generation = std::move(generation);

  outcome.tournament = std::move(next);
  // The review dates from before the matches were built, so the wording reflects the state the
  // operator started from.
  outcome.notice =
      review.action == "regenerate" ? "Pool schedule regenerated." : "Pool schedule generated.";
  outcome.scheduleDisplay = "scheduled";
  outcome.navigateTo = "schedule";
  return outcome;
}

}  // namespace kovarra
