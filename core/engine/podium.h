// A division's podium: who finished first, second and third. A division that
// plays off takes its podium from its bracket: the final gives first and
// second, the third-place match gives third (when a semifinal was decided by
// a bye, that match is already awarded to the other semifinal's loser), and a
// bracket of finals alone takes third from the standings (the best team that
// did not reach the final). A division without playoffs (a playoff team count
// below two and no bracket) takes its podium from its pool standings once its
// pool play is over. A place nobody can take (fewer teams than places, a
// final decided by a bye) is vacant; every other place is pending until its
// match, or pool play, is over.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/engine/standings.h"
#include "core/model/records.h"

namespace kovarra {

enum class PlaceState { decided, pending, vacant };

struct PodiumPlace {
  PlaceState state = PlaceState::pending;
  std::string teamId;  // set when decided
};

// Where the podium comes from.
enum class PodiumSource { bracket, standings };

struct Podium {
  PodiumSource source = PodiumSource::bracket;
  std::array<PodiumPlace, 3> places;  // first, second, third
};

// What the podium of one division is worked out from.
struct PodiumInput {
  const Division* division = nullptr;
  std::vector<const PlayoffMatch*> bracket;  // the division's playoff matches
  std::vector<PoolStandings> standings;      // the division's pools, in pool order
  bool poolPlayOver = false;                 // it has pool matches, every one completed
};

// True when the division plays off: it has a bracket, or its playoff team
// count (2 when missing) is at least two.
bool playsOff(const Division& division, const std::vector<const PlayoffMatch*>& bracket);

// The teams of the division's pools in one order across pools: each pool's
// own ranking is kept, and at every step the best of the pools' next teams
// is taken by win ratio, then average margin, then rank, then pool order.
// With one pool this is the pool's ranking.
std::vector<const StandingsRow*> standingsAcrossPools(const std::vector<PoolStandings>& standings);

// The division's podium. REQUIRES: input.division is set.
Podium divisionPodium(const PodiumInput& input);

}  // namespace kovarra
