/*
 * Writes the two team hints as members of an object the caller has already begun; both keys are
 * always present, whatever the flags.
 */
#include "core/operations/teams_help.h"

#include "core/operations/view_writing.h"

namespace kovarra {

void writeAllDivisionsTeamHelp(JsonWriter& w, bool offered, bool moving) {
  w.key("addInAll");
  if (offered) {
    w.beginObject();
    textField(w, "hint", "Every team belongs to a division: choose its division to add it.");
    textField(w, "chooserLabel", "Add a team to");
    textField(w, "button", "+ Add team");
    w.endObject();
  } else {
    w.null();
  }
  // Independent of `offered`: the hint can be filled while addInAll is null.
  textField(w, "moveHint",
            moving ? "To move a team to another division, choose it in the team's row, or drag "
                     "the row by its ⋮⋮ grip onto that division."
                   : "");
}

}  // namespace kovarra
