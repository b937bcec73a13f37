// Test support for the court schedule builder: a small tournament builder
// with circle-method pool rounds, a generator of random tournaments, and a
// straightforward reference builder that recomputes every ready instant on
// every pass, against which the indexed builder is compared.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/model/records.h"

namespace kovarra::schedule_test {

// Builds tournaments by hand. Pool rounds follow the circle method without
// shuffling: team i of the pool list stays first in the circle.
class Builder {
 public:
  explicit Builder(double courtCount);

  // Adds a division with the given start time and minutes.
  Builder& division(const std::string& id, const std::string& name,
                    std::optional<std::string> startTime = "2025-05-03T09:00", double warmup = 2,
                    double game = 13, double rest = 15);
  // Adds a pool of `teams` to the division and `rounds` rounds of its
  // matches (ids "{pool}-r{round}-{k}"), appended to the match list.
  Builder& pool(const std::string& id, const std::string& divisionId, const std::string& name,
                const std::vector<std::string>& teams, int rounds, double sortOrder = 0);
  // Adds one pool match as given.
  Builder& match(const std::string& id, const std::string& poolId, double round,
                 const std::string& teamA, const std::string& teamB);

  Tournament t;
};

// `count` team ids "{prefix}1" .. "{prefix}{count}".
std::vector<std::string> teamIds(const std::string& prefix, int count);

struct Generated {
  Tournament t;
  // Pools none of whose teams plays in another pool.
  std::set<std::string> unsharedPools;
};

// The ranges a generated tournament is drawn from.
struct Shape {
  int maxDivisions = 4;
  int minPools = 1, maxPools = 4;  // per division
  int minTeams = 2, maxTeams = 9;  // per pool
  int maxRounds = 7;
  int spareCourts = 6;  // beyond the largest round
};

// A random tournament of `shape`: divisions with various start times and
// minutes, pools stored in mixed order, matches in mixed list order,
// sometimes a team that also plays in another pool, and a court count that
// fits the largest round plus up to the spare courts.
Generated generateTournament(std::mt19937& rng, const Shape& shape);

struct ReferenceSchedule {
  std::vector<Match> matches;  // placed matches carry court and time
  // The first unit left unplaced, in unit order, if any.
  std::optional<std::string> unplacedPoolId;
  std::optional<double> unplacedRound;
};

// Places the tournament's units pass by pass exactly as described, scanning
// every unplaced unit on every pass. REQUIRES: valid court count, start
// times and capacity.
ReferenceSchedule referenceSchedule(const Tournament& t, std::size_t passLimit);

// The pass limit of the builder for `t`: (units × 10) + 10.
std::size_t builderPassLimit(const Tournament& t);

}  // namespace kovarra::schedule_test
