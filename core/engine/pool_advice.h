// Advice on a division's pool settings before its pools and matches are made.
// Round-robin rounds follow the circle method (round_robin.h): a pool of n
// teams goes through every pairing once in c rounds (c = n − 1 for an even
// n, n for an odd one) and then repeats itself, so more rounds than c make
// the same teams meet again: with the defaults of 2 pools and 6 rounds, a
// 4-team division plays two pools of 2 and the same two teams meet 6 times.
// The advice says how many matches the settings make, warns when pairings
// repeat, and suggests the pool count that gives pools of 4 to 7 teams with
// the rounds of one full round robin.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// The fewest and most teams the suggested pools hold.
inline constexpr int kAdvisedLeastPoolSize = 4;
inline constexpr int kAdvisedMostPoolSize = 7;

// The rounds in which a pool of `size` teams meets every other team once
// (0 below two teams).
int fullRoundRobinRounds(int size);

// How often the two teams of a pool of `size` who meet most often meet over
// `rounds` rounds (0 below two teams).
int mostMeetings(int size, int rounds);

// The matches `rounds` rounds make in a pool of `size` teams.
long long poolMatchCount(int size, int rounds);

// Settings that make a better day, in one action.
struct PoolSuggestion {
  int poolCount = 0;
  int roundCount = 0;
  // "Suggested: 1 pool of 4 teams and 3 rounds, one full round robin (6 matches)."
  std::string text;
  // "Use 1 pool and 3 rounds"
  std::string label;
};

struct PoolAdvice {
  // The matches pool play makes: "These settings make 12 matches: 2 pools of
  // 2 teams, 6 rounds."; empty when it makes none or the settings are not
  // usable (a round count that is not a whole number from 1).
  std::string matches;
  // "In pools of 2 the same teams meet 6 times."; empty when no pairing repeats.
  std::string warning;
  // Only with a warning, and only when it differs from the settings as they are.
  std::optional<PoolSuggestion> suggestion;
};

// The advice for pools of `poolSizes` (as they stand or as they would be
// dealt) from `teamCount` teams, set to `poolCount` pools and `roundCount`
// rounds.
PoolAdvice poolAdvice(const std::vector<int>& poolSizes, int teamCount, double poolCount,
                      double roundCount);

// The advice for the division's pools (its pools when it has any, else the
// pools its teams would be dealt into) and its settings.
PoolAdvice divisionPoolAdvice(const Tournament& t, const Division& division);

}  // namespace kovarra
