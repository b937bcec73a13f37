/*
 * Turns the state of the live day into starting conditions for placeUnits, then writes the
 * placements it returns into a copy of the tournament's matches. Refusals that need no placement
 * come first; after that, the times at which courts, teams and pools come free are gathered from
 * the matches already decided or under way. The last pass compares each division's pool play end
 * under both plans. Tournament matches and live-day matches are numbered differently, so the code
 * converts between the two through DayMatch::index and dayOf.
 */
#include "core/engine/replan.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "core/engine/schedule.h"
#include "core/engine/schedule_placement.h"
#include "core/engine/schedule_units.h"
#include "core/model/dates.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

// Marks a court out of service: a court that frees at infinity is never free at any finite start.
constexpr double kNever = std::numeric_limits<double>::infinity();
// The neutral value for std::max, so the first real time replaces it; a team or pool that keeps it
// has nothing to wait for.
constexpr double kUnset = -std::numeric_limits<double>::infinity();

std::string noCourtSentence() {
  return "Every court is out of service; put a court back in service before re-planning.";
}

std::string capacitySentence(const std::string& pool, std::size_t count, double round,
                             std::size_t courts) {
  return pool + " needs " + std::to_string(count) + " courts at once in round " +
         formatJsNumber(round) + ", but only " + std::to_string(courts) +
         (courts == 1 ? " court is" : " courts are") + " in service.";
}

std::string unplacedSentence(const std::string& pool, double round, const std::string& division) {
  return pool + " round " + formatJsNumber(round) + " of " + division +
         " could not be placed on the courts in service.";
}

// The latest of `a` and `b`, either possibly none.
std::optional<double> later(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

}  // namespace

Replan replanFromNow(const Tournament& t, const LiveDay& day) {
  Replan out;
  // The waiting pool matches, by position in the tournament's match list,
  // and every match's position in the live day.
  std::vector<bool> waiting(t.matches.size(), false);
  // Entries left at kNone have no pool match in the live day, and the final comparison skips them.
  std::vector<std::size_t> dayOf(t.matches.size(), kNone);
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    const DayMatch& m = day.matches[p];
    if (m.playoff) continue;
    dayOf[m.index] = p;
    waiting[m.index] = m.state == MatchState::kWaiting;
  }
  const ScheduleUnits su = listScheduleUnits(t, &waiting);

  const std::vector<std::size_t> inService = day.courtsInService();
  if (!su.units.empty() && inService.empty()) {
    out.error = noCourtSentence();
    return out;
  }
  // A unit's matches start together on distinct courts, so a unit of 4 matches cannot fit on 3
  // courts however long it waits. The first such unit ends the re-plan.
  for (const ScheduleUnit& unit : su.units) {
    if (unit.matches.size() <= inService.size()) continue;
    const Pool& pool = t.pools[su.poolPositions[unit.pool]];
    out.error = capacitySentence(pool.name.value_or(""), unit.matches.size(), unit.roundNumber,
                                 inService.size());
    return out;
  }

  std::vector<DivisionTiming> timing(t.divisions.size());
  for (std::size_t d = 0; d < t.divisions.size(); ++d) {
    const DivisionPace& pace = day.divisions[d];
    // A division that has not begun keeps its later start; one already begun, or without a start,
    // is laid from now. The expected pace takes the place of the planned slot length.
    timing[d] = {std::max(day.now, pace.start.value_or(day.now)), pace.expected, pace.rest};
  }

  PlacementStart from;
  // The list covers every court, in service or not, so that a position in it remains the court
  // number minus one when placements are written back.
  from.courtFree.assign(day.courts.size(), kNever);
  for (std::size_t c = 0; c < day.courts.size(); ++c) {
    const CourtNow& court = day.courts[c];
    if (!court.inService) continue;
    double free = day.now;
    if (court.onCourt != kNone) free = day.expectedEnd(court.onCourt);
    // When a court has both, the on-deck end replaces the on-court end, because the court is not
    // free until its on-deck match is over too.
    if (court.onDeck != kNone) free = day.expectedEnd(court.onDeck);
    from.courtFree[c] = free;
  }
  // A team is ready after its last result, or after the end of its match
  // now on a court, plus its division's rest.
  std::unordered_map<std::string_view, std::size_t> teamNumber;
  for (std::size_t i = 0; i < su.teamIds.size(); ++i) teamNumber.emplace(su.teamIds[i], i);
  from.teamReady.assign(su.teamCount, kUnset);
  std::vector<std::optional<double>> poolLast(su.poolPositions.size());
  std::unordered_map<std::string_view, std::size_t> poolNumber;
  for (std::size_t i = 0; i < su.poolPositions.size(); ++i) {
    poolNumber.emplace(*t.pools[su.poolPositions[i]].id, i);
  }
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    const DayMatch& m = day.matches[p];
    if (m.state == MatchState::kWaiting) continue;
    std::optional<double> end =
        m.state == MatchState::kDecided ? m.resultAt : std::optional<double>(day.expectedEnd(p));
    // A decided match without a result instant delays nobody.
    if (!end) continue;
    for (std::string_view team : {m.teamA, m.teamB}) {
      const auto it = teamNumber.find(team);
      if (team.empty() || it == teamNumber.end()) continue;
      double& ready = from.teamReady[it->second];
      // Playoff matches count here as well, since they tire a team just the same. With an end at
      // 10:00 and 10 minutes of rest the team is ready at 10:10, unless another match already set
      // a later time.
      ready = std::max(ready, *end + day.restOf(m));
    }
    if (!m.playoff) {
      const auto pool = poolNumber.find(m.poolId);
      if (pool != poolNumber.end()) poolLast[pool->second] = later(poolLast[pool->second], end);
    }
  }
  // Unlike teamReady, these marks hold the bare end of the pool's last match, with no rest added.
  from.poolMark.assign(su.poolPositions.size(), kUnset);
  for (std::size_t i = 0; i < poolLast.size(); ++i) {
    if (poolLast[i]) from.poolMark[i] = *poolLast[i];
  }

  const std::vector<UnitPlacement> placements = placeUnits(su, timing, day.courts.size(), from);

  out.matches = t.matches;
  std::vector<std::optional<double>> endBefore(t.divisions.size()), endAfter(t.divisions.size());
  std::vector<bool> hasWaiting(t.divisions.size(), false);
  for (std::size_t u = 0; u < su.units.size(); ++u) {
    // An error can turn up after earlier units were written, so both failure branches empty
    // out.matches rather than return a half-changed plan.
    const ScheduleUnit& unit = su.units[u];
    if (!placements[u].start) {
      const Pool& pool = t.pools[su.poolPositions[unit.pool]];
      out.error = unplacedSentence(pool.name.value_or(""), unit.roundNumber,
                                   t.divisions[unit.divisionPosition].name.value_or(""));
      out.matches.clear();
      return out;
    }
    if (!isWritableInstant(*placements[u].start)) {
      out.error = outOfRangeSentence(t.divisions[unit.divisionPosition].name.value_or(""));
      out.matches.clear();
      return out;
    }
    const std::string start = formatInstant(*placements[u].start);
    for (std::size_t k = 0; k < unit.matches.size(); ++k) {
      Match& m = out.matches[unit.matches[k]];
      const double court = static_cast<double>(placements[u].courts[k] + 1);
      // Compared before the fields are overwritten, and counted once even when both court and time
      // change. Placement courts count from 0, stored court numbers from 1.
      if (m.courtNumber != court || m.scheduledStartTime != start) ++out.moved;
      m.courtNumber = court;
      m.scheduledStartTime = start;
      m.extra.erase("courtNumber");
      m.extra.erase("scheduledStartTime");
    }
  }

  // Each division's pool play end, by the current plan and by the re-plan.
  for (std::size_t i = 0; i < t.matches.size(); ++i) {
    const std::size_t p = dayOf[i];
    if (p == kNone) continue;
    const DayMatch& m = day.matches[p];
    if (m.division >= t.divisions.size()) continue;
    const std::size_t d = m.division;
    // The old plan is measured with the planned slot and the new one with the current pace, so the
    // ends can differ for a match that did not move: a 10:00 start with a 25-minute slot and a
    // 30-minute pace gives 10:25 before and 10:30 after.
    if (m.plannedStart) endBefore[d] = later(endBefore[d], *m.plannedStart + day.divisions[d].slot);
    if (m.state == MatchState::kWaiting) {
      hasWaiting[d] = true;
      const std::optional<double> start =
          parseInstant(out.matches[i].scheduledStartTime.value_or(""));
      if (start) endAfter[d] = later(endAfter[d], *start + day.divisions[d].expected);
    } else if (m.state == MatchState::kDecided) {
      endAfter[d] = later(endAfter[d], m.resultAt);
    } else {
      endAfter[d] = later(endAfter[d], day.expectedEnd(p));
    }
  }
  for (std::size_t d = 0; d < t.divisions.size(); ++d) {
    if (hasWaiting[d]) out.ends.push_back({d, endBefore[d], endAfter[d]});
  }
  return out;
}

}  // namespace kovarra
