// Round-robin rounds of one pool by the circle method. The shuffled team
// identifiers stand in a circle (with a bye in the last place when the count
// is odd); each round pairs the first with the last, the second with the one
// before last, and so on, and then every place but the first turns one step.
// With m places the rounds repeat after m − 1, sides included: over any m − 1
// consecutive rounds every two teams meet once and, for an odd count, every
// team sits out once. Rounds are transient values; only the matches built
// from them are stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/model/identifier.h"

namespace kovarra {

// The most pool-play rounds a pool is paired for.
inline constexpr int kMaxPoolRounds = 1000;

struct Pairing {
  std::string teamAId;
  std::string teamBId;
};

struct Round {
  int roundNumber = 0;  // 1-based
  std::vector<Pairing> pairings;
  std::optional<std::string> byeTeamId;  // the team that sits this round out
};

// Pairs the pool's teams into `roundCount` rounds. Fewer than two teams give
// no rounds. Otherwise fails with "Pool-play rounds must be at least 1."
// below 1, "Pool-play rounds must be a whole number." when the count is not a
// whole number, and "Pool-play rounds must be at most 1000." above
// kMaxPoolRounds.
// REQUIRES: `random` is set.
Result<std::vector<Round>> roundRobinRounds(const std::vector<std::string>& teamIds,
                                            double roundCount, const RandomSource& random);

}  // namespace kovarra
