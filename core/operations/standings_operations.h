// The standings the desk shows, and the recording of their draws. After every
// change of the open tournament or of the division selection the desk ranks
// the pools in view; each computation returns the draws map, which the desk
// stores (and saves) when a tie was settled by a new draw.
#pragma once

#include <optional>

#include "core/engine/standings.h"
#include "core/model/identifier.h"
#include "core/model/records.h"
#include "core/operations/desk_outcome.h"

namespace kovarra {

// The standings of the pools in view: in all-divisions mode every pool, team
// and match; otherwise the current division's pools in pool order, all teams
// and that division's matches. Nothing is ranked when the scope has no
// division or that division has no pool: the result then has no pools and
// the stored draws.
StandingsResult standingsForDisplay(const Tournament& t, const DivisionScope& scope,
                                    const RandomSource& random);

// The tournament with `draws` as its standings draws when they differ from
// the stored ones (another number of keys, or a key with another number);
// none when they are the same.
// True when both maps hold the same keys, each with the same value.
bool sameDraws(const StandingsDraws& stored, const StandingsDraws& given);

std::optional<Tournament> recordStandingsDraws(const Tournament& t, const StandingsDraws& draws);

}  // namespace kovarra
