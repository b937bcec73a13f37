// Repeated identifiers: a record whose divisions, teams, pools, pool matches
// or playoff matches name the same `id` twice cannot be told apart on screen
// or by the engine. Such a record is never taken in from a backup file; one
// already stored still opens, and the screens cope with it.
#pragma once

#include <optional>
#include <string>

#include "core/model/records.h"

namespace kovarra {

// The sentence refusing `t` when a list of it repeats an identifier (the
// first repeat found, divisions first), or nothing when every id is unique.
// Elements without an id, or kept verbatim, are not compared.
std::optional<std::string> repeatedIdentifierSentence(const Tournament& t);

}  // namespace kovarra
