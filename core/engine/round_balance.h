// Whether a number of pool-play rounds gives every team of a pool the same
// number of games. Round-robin rounds follow the circle method: a pool of an
// even number of teams plays every team every round, while a pool of an odd
// number n sits one team out each round and repeats itself after n rounds,
// so its teams play equally often only when the round count is a multiple of
// n. The hint names the pools that come out unequal and round counts that do
// not.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// The sizes of the division's pools: those of its pools when it has any,
// else the sizes its teams would be dealt into (as even as can be) with its
// pool count.
std::vector<int> divisionPoolSizes(const Tournament& t, const Division& division);

// "With pools of 5, 6 rounds give some teams more games than others; 5 or 10
// rounds give every team the same number." when `roundCount` rounds leave
// teams of one pool with different numbers of games; none otherwise (also
// for a round count that is not a whole number from 1).
std::optional<std::string> unequalRoundsHint(const std::vector<int>& poolSizes, double roundCount);

}  // namespace kovarra
