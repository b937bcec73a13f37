/*
 * Tests a match against a fixed sequence of obstacles and reports the first one met, then sorts
 * the planned matches by that answer into ready ones and ones held back by check-in. Presence is
 * tested last, so an awaited match has already passed every other test.
 */
#include "core/engine/ready_queue.h"

namespace kovarra {

Readiness readinessOf(const LiveDay& day, std::size_t position) {
  const DayMatch& m = day.matches[position];
  if (m.state != MatchState::kWaiting) return Readiness::kNotToPlay;
  if (m.teamA.empty() || m.teamB.empty()) return Readiness::kSideUnknown;
  for (std::string_view team : {m.teamA, m.teamB}) {
    if (day.holding.count(team)) return Readiness::kTeamBusy;
  }
  const double rest = day.restOf(m);
  for (std::string_view team : {m.teamA, m.teamB}) {
    const auto last = day.lastResult.find(team);
    // The boundary counts as rested: after a result at 10:00 with 15 minutes of rest, a team is
    // resting at 10:14 and free at 10:15.
    if (last != day.lastResult.end() && last->second + rest > day.now) return Readiness::kResting;
  }
  if (day.checkInUsed && (!day.present.count(m.teamA) || !day.present.count(m.teamB))) {
    return Readiness::kNotCheckedIn;
  }
  return Readiness::kReady;
}

ReadyQueue readyQueue(const LiveDay& day) {
  ReadyQueue queue;
  for (std::size_t p : plannedOrder(day)) {
    const Readiness readiness = readinessOf(day, p);
    if (readiness == Readiness::kReady) {
      queue.ready.push_back(p);
    } else if (readiness == Readiness::kNotCheckedIn) {
      AwaitedMatch awaited{p, {}};
      for (std::string_view team : {day.matches[p].teamA, day.matches[p].teamB}) {
        if (!day.present.count(team)) awaited.absentTeams.push_back(team);
      }
      queue.awaitingCheckIn.push_back(std::move(awaited));
    }
  }
  return queue;
}

}  // namespace kovarra
