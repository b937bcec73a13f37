// The places the board shows for a division, taken from the division's
// podium (core/engine/podium.h): a division that plays off has its podium on
// the board once its final is decided, from the instant its result came in;
// a division without playoffs once its pool play is over, from its last
// pool result. A place nobody can take is left off; one still to be decided
// (a third-place match to play) is empty.
#pragma once

#include <optional>
#include <string>

#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

struct FinalPlaces {
  std::string first;  // team identifiers; empty while a place is undecided
  std::string second;
  std::string third;
  // When the podium came to be: the final's result instant (or the last
  // pool result's), when recorded.
  std::optional<double> decidedAt;
};

// The places of `division`, or none while its first place is not decided.
// `random` settles a standings tie no recorded draw settles (reading only).
std::optional<FinalPlaces> finalPlaces(const Tournament& t, const Division& division,
                                       const RandomSource& random);

}  // namespace kovarra
