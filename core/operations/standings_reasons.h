// Why tied rows of a pool stand in their order: for each row that a
// tie-break placed (level with its neighbour on win ratio), one sentence
// naming the neighbour, the step that parted them and the values it
// compared, this row's first; and the sentence explaining the "+/-" column.
#pragma once

#include <string>
#include <vector>

#include "core/engine/standings.h"

namespace kovarra {

// One sentence per row of the pool, in rank order; empty text for a row
// that win ratio alone placed. A row above a tie-break's border reads
// "Ahead of <team> on …", the row below it "Behind <team> on …".
std::vector<std::string> tieBreakReasons(const PoolStandings& pool);

// What the "+/-" column holds.
std::string differentialNote();

}  // namespace kovarra
