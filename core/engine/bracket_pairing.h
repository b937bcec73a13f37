// The first-round pairing of a playoff bracket. Seed n + 1 meets seed S − n
// in a bracket of S places; when that pairs two teams of the same pool, the
// lower seed trades places with the nearest other lower-half seed of a
// different pool whose trade creates no other same-pool match, so teams of
// one pool do not meet again in the first round wherever that can be helped.
// Seeds and their labels stay as they are; only the pairing changes.
#pragma once

#include <cstddef>
#include <vector>

#include "core/engine/bracket.h"

namespace kovarra {

// For each first-round position n of a bracket of `size` places, the 0-based
// index of the seed on side B (side A is seed index n). An index past the
// last seed is a bye. REQUIRES: size is a power of two of at least 2.
std::vector<std::size_t> firstRoundOpponents(const std::vector<Seed>& seeds, int size);

}  // namespace kovarra
