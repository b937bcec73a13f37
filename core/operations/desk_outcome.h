// What every desk operation works on and answers. An operation takes the open
// tournament, the divisions in view and what it needs from the platform, and
// returns the new record to open and save (if anything changed), the notice
// to show, or the error sentence to show. Operations that ask the operator
// first have a separate question function; the interface asks, and runs the
// operation only when the answer is yes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

// The divisions the desk is working on: every division in stored order in
// all-divisions mode, else the current division alone (none when the
// tournament has no division).
struct DivisionScope {
  std::vector<std::string> divisionIds;
  bool allDivisionsMode = false;
};

// What operations take from the platform: new identifiers, and random
// numbers in [0, 1) for shuffles and draws.
struct DeskEnvironment {
  IdentifierSource ids;
  RandomSource random;
};

struct DeskOutcome {
  // The new record: the desk opens it and saves it. Absent when nothing
  // changed.
  std::optional<Tournament> tournament;
  // Shown with showNotice when not empty.
  std::string notice;
  // Shown with showError when not empty. An operation may both change the
  // record and fail (what it changed first stays saved).
  std::string error;
};

}  // namespace kovarra
