/*
 * Picks side B for each first-round place: the mirrored seed first, then one pass from the top
 * place down that swaps same-pool pairs apart. The swaps permute only the returned index list; the
 * seeds are just read to compare pools.
 */
#include "core/engine/bracket_pairing.h"

namespace kovarra {

std::vector<std::size_t> firstRoundOpponents(const std::vector<Seed>& seeds, int size) {
  const std::size_t half = static_cast<std::size_t>(size / 2);
  std::vector<std::size_t> opponents(half);
  for (std::size_t n = 0; n < half; ++n) opponents[n] = static_cast<std::size_t>(size) - 1 - n;

  auto present = [&](std::size_t index) { return index < seeds.size(); };
  auto samePool = [&](std::size_t x, std::size_t y) { return seeds[x].poolId == seeds[y].poolId; };
  for (std::size_t n = 0; n < half; ++n) {
    const std::size_t b = opponents[n];
    if (!present(n) || !present(b) || !samePool(n, b)) continue;
    // The nearest lower-half seed that can take this place; on equal
    // distance the lower-ranked one, so the higher seed keeps the easier draw.
    std::size_t best = half;
    std::size_t bestDistance = 0;
    for (std::size_t j = 0; j < half; ++j) {
      const std::size_t other = opponents[j];
      // samePool reads both seeds without a bounds check. Seed j is in range here because other is
      // at least half and j is below it, so a present other implies a present j.
      if (j == n || !present(other) || samePool(n, other) || samePool(j, b)) continue;
      const std::size_t distance = other > b ? other - b : b - other;
      const bool nearer = best == half || distance < bestDistance ||
                          (distance == bestDistance && other > opponents[best]);
      if (nearer) {
        best = j;
        bestDistance = distance;
      }
    }
    if (best != half) std::swap(opponents[n], opponents[best]);
  }
  return opponents;
}

}  // namespace kovarra
