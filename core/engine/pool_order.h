// How a division's pools and teams are listed wherever order matters: pools
// by sortOrder, ties by identifier; team identifiers in code-unit order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// The division's pools in pool order.
std::vector<const Pool*> divisionPools(const Tournament& t, std::string_view divisionId);

// The identifiers of the division's teams, sorted.
std::vector<std::string> sortedTeamIds(const Tournament& t, std::string_view divisionId);

// Sorts identifiers in code-unit order.
void sortIds(std::vector<std::string>& ids);

// Every pool's member team identifiers, in membership order, by pool id.
std::unordered_map<std::string, std::vector<std::string>> poolMembers(const Tournament& t);

}  // namespace kovarra
