// Re-planning from now: a new planned court and start time for every pool
// match still waiting (not decided, not on deck, not on court), laid by the
// schedule builder's placement rules — whole pool rounds together on the
// lowest-numbered free courts, a pool's rounds in order with its rest
// between, each team's rest after its last result or its match now on a
// court, divisions ready together taking turns — from now, on the courts in
// service, each busy court free at its match's expected end, and with each
// division's current pace as the length of its matches (live_day.h).
// Decided, on-deck and on-court matches keep their plan.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/live_day.h"
#include "core/model/records.h"

namespace kovarra {

// How the re-plan changes when a division's pool play ends.
struct PlannedEnd {
  std::size_t division = 0;      // position in the tournament's divisions
  std::optional<double> before;  // the current plan's end
  std::optional<double> after;   // the re-plan's
};

struct Replan {
  // The tournament's matches with the new plan; empty on an error.
  std::vector<Match> matches;
  std::size_t moved = 0;         // matches whose court or start time changes
  std::vector<PlannedEnd> ends;  // divisions with waiting pool matches, stored order
  std::string error;             // why nothing can be re-planned; empty when it can
};

// The re-plan of `t` from the live day `day` read of it.
Replan replanFromNow(const Tournament& t, const LiveDay& day);

}  // namespace kovarra
