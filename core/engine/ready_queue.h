// The ready queue: which matches can go on a court now, in planned order. A
// match is ready when it is still to play and not called to a court, both
// its teams are known (a playoff match as soon as both sides are filled),
// neither team is on a court or on deck elsewhere, each team has rested its
// division's minimum rest since its last result, and — once check-in is in
// use, that is once any team of the tournament is marked present — both
// teams are present. A match that is ready but for check-in is listed apart
// with the teams still awaited.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/engine/live_day.h"

namespace kovarra {

// A match ready but for check-in, and the teams not yet present.
struct AwaitedMatch {
  std::size_t match = 0;  // position in LiveDay::matches
  std::vector<std::string_view> absentTeams;
};

struct ReadyQueue {
  std::vector<std::size_t> ready;  // positions in LiveDay::matches, planned order
  std::vector<AwaitedMatch> awaitingCheckIn;
};

// Why a match cannot go on a court now, or kReady.
enum class Readiness {
  kReady,
  kNotToPlay,     // decided, or already on deck or on court
  kSideUnknown,   // a team is not known yet
  kTeamBusy,      // a team is on a court or on deck elsewhere
  kResting,       // a team has not rested its minimum since its last result
  kNotCheckedIn,  // check-in is in use and a team is not present
};

// Whether match `m` (a position in day.matches) can go on a court now.
Readiness readinessOf(const LiveDay& day, std::size_t m);

ReadyQueue readyQueue(const LiveDay& day);

}  // namespace kovarra
