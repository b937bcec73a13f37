// The desk operations of pools: generating (or regenerating, or
// re-randomizing) the pools of the divisions in view, and making sure pool
// matches exist before the schedule is built.
#pragma once

#include <optional>
#include <string>

#include "core/model/records.h"
#include "core/operations/desk_outcome.h"

namespace kovarra {

// The confirmation to ask before generating pools, or none when nothing
// would be discarded.
std::optional<std::string> generatePoolsQuestion(const Tournament& t, const DivisionScope& scope);

// Generates pools for the divisions in scope (the operator has confirmed).
DeskOutcome generatePools(const Tournament& t, const DivisionScope& scope,
                          const DeskEnvironment& env);

struct PoolMatchesOutcome {
  // True when schedule generation may go on.
  bool proceed = false;
  // The record with the new pool matches, when any were built (to be saved).
  std::optional<Tournament> tournament;
  // The sentence to show when it may not go on.
  std::string error;
};

// Builds the pool matches schedule generation needs: for every division in
// scope when `rebuild`, else for those that have none yet.
PoolMatchesOutcome ensurePoolMatches(const Tournament& t, const DivisionScope& scope, bool rebuild,
                                     const DeskEnvironment& env);

}  // namespace kovarra
