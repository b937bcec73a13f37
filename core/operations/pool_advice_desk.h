// The pool advice as the desk shows and applies it: on every division's card
// and on the pools screen before pools are generated, the matches a
// division's settings make, the warning when pairings repeat and the
// suggestion's one-action button; and the operation that button runs.
#pragma once

#include <string_view>

#include "core/engine/pool_advice.h"
#include "core/model/records.h"
#include "core/operations/desk_outcome.h"
#include "core/text/json_writer.h"

namespace kovarra {

// {matches, warning, suggestion: {text, button} | null}, or null when the
// advice says nothing (no matches to make). The button runs
// "applyPoolAdvice" with the division's id.
void writePoolAdvice(JsonWriter& w, const PoolAdvice& advice, std::string_view divisionId);

// Sets the division's pool count and pool-play rounds to the advice's
// suggestion, with the notice "{division_name} now has 1 pool and 3
// rounds."; nothing when the division is missing or there is no suggestion.
DeskOutcome applyPoolAdvice(const Tournament& t, std::string_view divisionId);

}  // namespace kovarra
