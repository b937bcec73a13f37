// What each setup operation removes from a tournament, and nothing more:
// deleting a division, removing a team, and moving a team to another
// division with or without clearing what depended on the old arrangement.
// Recorded draws and generation baselines are never touched here, except
// that a move which clears dependents empties the draws of every division.
#pragma once

#include <string_view>

#include "core/model/records.h"

namespace kovarra {

// Removes the division, its teams, its pools, the memberships of its pools or
// teams, its pool matches and its playoff matches.
Tournament withoutDivision(Tournament t, std::string_view divisionId);

// Removes the team, its memberships, every pool match that has it as team A
// or B, and the whole bracket of every division with a playoff match that has
// it as team A or B. Other matches stay.
Tournament withoutTeam(Tournament t, std::string_view teamId);

// Moves a team to another division. Nothing changes when the team or the
// target division does not exist, or the team is already there. The team's
// memberships are always removed; with `clearDependents`, the pools, their
// memberships, pool matches and playoff matches of both the old and the new
// division are removed too, and every recorded draw is dropped.
Tournament moveTeamToDivision(Tournament t, std::string_view teamId,
                              std::string_view targetDivisionId, bool clearDependents);

}  // namespace kovarra
