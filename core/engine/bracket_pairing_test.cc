#include "core/engine/bracket_pairing.h"

#include <gtest/gtest.h>

#include <string>

namespace kovarra {
namespace {

// Seeds from pool letters: "AABB" is seed 1 of pool A, seed 2 of pool A, ...
std::vector<Seed> seedsFromPools(const std::string& pools) {
  std::vector<Seed> seeds;
  for (std::size_t i = 0; i < pools.size(); ++i) {
    seeds.push_back({"t" + std::to_string(i + 1), std::string(1, pools[i]), ""});
  }
  return seeds;
}

// "1-4 2-3" for the first round's seed numbers (1-based; "bye" past the last).
std::string pairing(const std::string& pools, int size) {
  const std::vector<Seed> seeds = seedsFromPools(pools);
  const std::vector<std::size_t> opponents = firstRoundOpponents(seeds, size);
  std::string out;
  for (std::size_t n = 0; n < opponents.size(); ++n) {
    if (!out.empty()) out += " ";
    out += std::to_string(n + 1) + "-" +
           (opponents[n] < seeds.size() ? std::to_string(opponents[n] + 1) : "bye");
  }
  return out;
}

TEST(FirstRoundOpponents, TradesSamePoolOpponentsWithTheNearestLowerSeedThatHelps) {
  struct Case {
    std::string pools;
    int size;
    std::string pairing;
  };
  const Case cases[] = {
      // No pool rematch: exactly seed n + 1 against seed S − n.
      {"ABCCBAAB", 8, "1-8 2-7 3-6 4-5"},
      {"AB", 2, "1-2"},
      // One pool: nothing can be avoided, the pairing stays.
      {"AAAA", 4, "1-4 2-3"},
      {"AAAAAAAA", 8, "1-8 2-7 3-6 4-5"},
      // Two pools of four, four teams (A B B A): 4 and 3 trade.
      {"ABBA", 4, "1-3 2-4"},
      // Two pools of four, eight teams (A B B A A B B A): 8 trades with 7,
      // then 6 with 5.
      {"ABBAABBA", 8, "1-7 2-8 3-5 4-6"},
      // Byes are never traded, and a team never moves into a bye's place.
      {"ABBAA", 8, "1-bye 2-bye 3-bye 4-5"},
      // The nearest lower seed (7) is of the same pool and 5 would leave
      // 4 against 8 in one pool, so 8 trades with 6.
      {"ABCABCAA", 8, "1-6 2-7 3-8 4-5"},
      // No lower seed of another pool can take 6's place without making
      // another rematch (5's partner 4 is of pool A): the pairing stays.
      {"ABAABA", 8, "1-bye 2-bye 3-6 4-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(pairing(c.pools, c.size), c.pairing) << c.pools;
}

}  // namespace
}  // namespace kovarra
