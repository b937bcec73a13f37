// What the teams screen says in all-divisions mode, where teams are added
// and moved between divisions: a team is added to a division (so the screen
// offers choosing one first), and a team moves by its row's division chooser
// or by dragging its grip onto another division.
#pragma once

#include "core/text/json_writer.h"

namespace kovarra {

// The members addInAll ({hint, chooserLabel, button}, or null unless
// `offered`) and moveHint (empty unless `moving`).
void writeAllDivisionsTeamHelp(JsonWriter& w, bool offered, bool moving);

}  // namespace kovarra
