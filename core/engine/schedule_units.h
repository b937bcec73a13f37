// The scheduling units of a tournament, indexed for the court schedule
// builder. A unit is one round of one pool: every pool match (matchType
// "pool") whose poolId names that pool and whose roundNumber is that round,
// in match-list order. Units are ordered by division (stored order), then
// pool (stored order of the pool list), then round ascending. Pools, teams and
// units are numbered densely so that placing them needs no text lookups.
// Private to the schedule builder.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

struct ScheduleUnit {
  std::size_t divisionPosition = 0;  // position in the tournament's divisions
  std::size_t pool = 0;              // dense pool number
  double roundNumber = 0;
  std::vector<std::size_t> matches;  // positions in the tournament's matches, in list order
  std::vector<std::size_t> teams;    // dense team numbers of those matches, each once
};

struct ScheduleUnits {
  std::vector<ScheduleUnit> units;         // in unit order
  std::vector<std::size_t> poolPositions;  // dense pool number -> position in the pool list
  std::size_t teamCount = 0;
  std::vector<std::string_view> teamIds;  // dense team number -> identifier
  std::size_t matchCount = 0;             // matches that belong to some unit
};

// Lists the units of `t`. A pool takes part when it names a division of the
// tournament (the first with that identifier) and no earlier pool has its
// identifier; a match takes part when it is a pool match of such a pool with
// a round number. With `only`, a match takes part only when its position is
// marked there (the re-plan lists the matches still to place).
ScheduleUnits listScheduleUnits(const Tournament& t, const std::vector<bool>* only = nullptr);

}  // namespace kovarra
