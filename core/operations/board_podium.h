// The places the board shows once a division's final is decided: first and
// second from the final, third from the third-place match when it is
// decided too. The results screen works out the fuller podium (standings
// for divisions without playoffs, vacant places); the board shows a podium
// only from a decided final.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/records.h"

namespace kovarra {

struct FinalPlaces {
  std::string first;  // team identifiers; third empty while undecided
  std::string second;
  std::string third;
  std::optional<double> decidedAt;  // the final's result instant, when recorded
};

// The places of division `divisionId`, or none while its final is not
// decided with two teams (a division without a bracket has none).
std::optional<FinalPlaces> finalPlaces(const Tournament& t, std::string_view divisionId);

}  // namespace kovarra
