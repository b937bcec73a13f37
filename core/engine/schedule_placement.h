// Placing scheduling units on courts and start times: pass by pass, the
// unplaced unit that is ready earliest (division rotation among those ready
// together) starts on the lowest-numbered free courts, or, when too few are
// free, waits until the next court frees. Ready instants are kept up to date
// incrementally and ordered in a search tree, so a pass costs a logarithm of
// the units plus the affected units of one pool, not a scan of all matches.
// Private to the schedule builder.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/engine/schedule_units.h"

namespace kovarra {

// A division's timing in milliseconds. `start` is needed only for divisions
// that have units.
struct DivisionTiming {
  double start = 0;
  double slot = 0;  // warm-up and game
  double rest = 0;
};

struct UnitPlacement {
  std::optional<double> start;      // none when the unit was not placed
  std::vector<std::size_t> courts;  // 0-based court of each match of the unit, in its order
};

// Where placing starts from when the day is under way: each court's
// free-from instant (infinity for a court out of service), each dense team's
// ready instant and each dense pool's mark (the end of its latest round).
// Empty vectors mean "free from the start" as for a new schedule.
struct PlacementStart {
  std::vector<double> courtFree;
  std::vector<double> teamReady;
  std::vector<double> poolMark;
};

// Places the units on `courtCount` courts with the timing of each division
// position. Stops with units unplaced when (units × 10) + 10 passes are used.
// REQUIRES: `timing` has an entry per division position; every timing value
// is finite; no unit has more matches than `courtCount`; courtCount ≥ 1.
std::vector<UnitPlacement> placeUnits(const ScheduleUnits& units,
                                      const std::vector<DivisionTiming>& timing,
                                      std::size_t courtCount, const PlacementStart& from = {});

}  // namespace kovarra
