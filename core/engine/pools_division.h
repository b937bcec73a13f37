// What the pool operations look up about one division: its record, the name
// their messages show, its teams, and its pool settings with the defaults
// that stand in when a record lacks them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// The division with this identifier, or null.
const Division* lookUpDivision(const Tournament& t, std::string_view divisionId);

// The division's name as messages show it ("Unassigned" when there is no
// such division).
std::string divisionLabel(const Tournament& t, std::string_view divisionId);

// The division's teams that have an identifier, in tournament order.
std::vector<Team> teamsOfDivision(const Tournament& t, std::string_view divisionId);

// The division's poolCount, or the default 2 when it has none.
double poolCountOf(const Division* division);

// The division's poolRoundCount, or the default 6 when it has none.
double poolRoundCountOf(const Division* division);

}  // namespace kovarra
