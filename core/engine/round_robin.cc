/*
 * Checks the requested count, shuffles the teams once, and then reads each round off a circle of
 * positions that turns one step between rounds. The count is checked while still a double, so it
 * is narrowed to an int only when it is whole and within the limit.
 */
#include "core/engine/round_robin.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/engine/pools.h"

namespace kovarra {

Result<std::vector<Round>> roundRobinRounds(const std::vector<std::string>& teamIds,
                                            double roundCount, const RandomSource& random) {
  if (teamIds.size() < 2) return std::vector<Round>{};
  if (roundCount < 1) return Failure{"Pool-play rounds must be at least 1."};
  // NaN gets past the comparison above, because comparing with it is false, and is caught here.
  // Infinity equals its own floor, so it needs the finite test.
  if (!std::isfinite(roundCount) || std::floor(roundCount) != roundCount) {
    return Failure{"Pool-play rounds must be a whole number."};
  }
  if (roundCount > kMaxPoolRounds) {
    return Failure{"Pool-play rounds must be at most " + std::to_string(kMaxPoolRounds) + "."};
  }
  const int rounds = static_cast<int>(roundCount);

  // The circle holds positions into the shuffled identifiers; the bye is the
  // position one past the last team, so no team identifier can be taken for
  // it.
  const std::vector<std::string> shuffled = shuffleList(teamIds, random);
  const std::size_t bye = shuffled.size();
  std::vector<std::size_t> circle(shuffled.size());
  for (std::size_t i = 0; i < circle.size(); ++i) circle[i] = i;
  if (circle.size() % 2 == 1) circle.push_back(bye);
  const std::size_t m = circle.size();

  std::vector<Round> out;
  out.reserve(static_cast<std::size_t>(rounds));
  for (int k = 1; k <= rounds; ++k) {
    Round round;
    round.roundNumber = k;
    for (std::size_t r = 0; r < m / 2; ++r) {
      const std::size_t a = circle[r];
      const std::size_t b = circle[m - 1 - r];
      if (a == bye) {
        round.byeTeamId = shuffled[b];
      } else if (b == bye) {
        round.byeTeamId = shuffled[a];
      } else {
        round.pairings.push_back({shuffled[a], shuffled[b]});
      }
    }
    out.push_back(std::move(round));
    // Moves the last place to second: 0 1 2 3 becomes 0 3 1 2. With two places nothing moves.
    std::rotate(circle.begin() + 1, circle.end() - 1, circle.end());
  }
  return out;
}

}  // namespace kovarra
