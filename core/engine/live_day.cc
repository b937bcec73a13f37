/*
 * Turns a stored tournament and a clock reading into a snapshot of the day, then answers questions
 * from it. readLiveDay works in dependent steps: division paces come first, then the pool and
 * playoff matches pointing at them by index, then the courts, and last a pass over the matches
 * that fills court slots, team holds, last results and observed durations. The LiveDay methods and
 * plannedOrder only read that snapshot, so a changed tournament or a later time needs a new one.
 * Times and durations are in milliseconds.
 */
#include "core/engine/live_day.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/engine/schedule.h"
#include "core/model/dates.h"

namespace kovarra {

namespace {

constexpr double kMinute = 60000.0;

std::optional<double> instantOf(const Text& text) {
  return text ? parseInstant(*text) : std::nullopt;
}

// Missing text and empty text both become an empty view, which later loops skip as "no team". The
// view borrows from the argument, so that string must outlive it.
std::string_view viewOf(const Text& text) { return text ? std::string_view(*text) : ""; }

template <class M>
DayMatch dayMatch(const M& m, bool playoff, std::size_t index,
                  const std::unordered_map<std::string_view, std::size_t>& divisionAt) {
  DayMatch d;
  d.playoff = playoff;
  d.index = index;
  if (m.divisionId) {
    const auto it = divisionAt.find(*m.divisionId);
    // An unknown division leaves the index at its initial value; paceOf and restOf test the range
    // before using it.
    if (it != divisionAt.end()) d.division = it->second;
  }
  d.id = viewOf(m.id);
  d.teamA = viewOf(m.teamAId);
  d.teamB = viewOf(m.teamBId);
  d.state = matchState(m);
  const double court = m.liveCourtNumber.value_or(0);
  // Court 0 means no usable court: 3 stays 3, while 2.5, -1 or a missing number becomes 0. The
  // bounds are tested before the cast.
  d.court =
      court >= 1 && std::floor(court) == court && court < 1e6 ? static_cast<std::size_t>(court) : 0;
  d.calledAt = instantOf(m.calledAt);
  d.onCourtAt = instantOf(m.onCourtAt);
  d.resultAt = instantOf(m.resultAt);
  d.round = m.roundNumber.value_or(0);
  return d;
}

// Sorts the caller's vector in place and needs at least one value, since n / 2 - 1 wraps when n is
// 0. For 10, 20, 40, 50 the result is (20 + 40) / 2 = 30.
double median(std::vector<double>& values) {
  const std::size_t n = values.size();
  std::sort(values.begin(), values.end());
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

double LiveDay::paceOf(const DayMatch& m) const {
  if (m.division < divisions.size()) return divisions[m.division].expected;
  return (DIVISION_DEFAULTS.warmupMinutes + DIVISION_DEFAULTS.gameMinutes) * kMinute;
}

double LiveDay::restOf(const DayMatch& m) const {
  if (m.division < divisions.size()) return divisions[m.division].rest;
  return DIVISION_DEFAULTS.minimumRestMinutes * kMinute;
}

// A match on court that has overrun its pace ends at now, not in the past. One not yet on court
// starts when the match occupying its court ends; the recursion stops there, because readLiveDay
// puts only on-court matches in that slot.
double LiveDay::expectedEnd(std::size_t position) const {
  const DayMatch& m = matches[position];
  if (m.state == MatchState::kOnCourt) {
    return std::max(now, m.onCourtAt.value_or(now) + paceOf(m));
  }
  double start = now;
  if (m.court >= 1 && m.court <= courts.size()) {
    const std::size_t busy = courts[m.court - 1].onCourt;
    if (busy != kNone && busy != position) start = std::max(start, expectedEnd(busy));
  }
  return start + paceOf(m);
}

std::vector<std::size_t> LiveDay::courtsInService() const {
  std::vector<std::size_t> out;
  for (std::size_t c = 0; c < courts.size(); ++c) {
    if (courts[c].inService) out.push_back(c + 1);
  }
  return out;
}

LiveDay readLiveDay(const Tournament& t, double now) {
  LiveDay day;
  day.now = now;
  std::unordered_map<std::string_view, std::size_t> divisionAt;
  day.divisions.reserve(t.divisions.size());
  for (std::size_t i = 0; i < t.divisions.size(); ++i) {
    const Division& d = t.divisions[i];
    // With duplicate ids the first division wins. A verbatim division gets no id entry but still
    // gets a pace below, keeping these indexes aligned with t.divisions.
    if (!d.verbatim && d.id) divisionAt.emplace(*d.id, i);
    DivisionPace pace;
    const double warmup = d.warmupMinutes.value_or(DIVISION_DEFAULTS.warmupMinutes);
    const double game = d.gameMinutes.value_or(DIVISION_DEFAULTS.gameMinutes);
    const double rest = d.minimumRestMinutes.value_or(DIVISION_DEFAULTS.minimumRestMinutes);
    // Warmup 5 and game 20 give 25 * 60000 = 1500000. A negative sum or a non-finite one gives 0.
    pace.slot = std::isfinite(warmup + game) ? std::max(0.0, warmup + game) * kMinute : 0;
    pace.rest = std::isfinite(rest) ? std::max(0.0, rest) * kMinute : 0;
    pace.expected = pace.slot;
    if (!d.verbatim) pace.start = divisionStartInstant(d);
    day.divisions.push_back(pace);
  }

  day.matches.reserve(t.matches.size() + t.playoffMatches.size());
  for (std::size_t i = 0; i < t.matches.size(); ++i) {
    const Match& m = t.matches[i];
    // A match without a type counts as a pool match.
    if (m.verbatim || !m.id || (m.matchType && *m.matchType != "pool")) continue;
    DayMatch d = dayMatch(m, false, i, divisionAt);
    d.plannedStart = instantOf(m.scheduledStartTime);
    d.plannedCourt = m.courtNumber.value_or(0);
    d.poolId = viewOf(m.poolId);
    day.matches.push_back(d);
  }
  for (std::size_t i = 0; i < t.playoffMatches.size(); ++i) {
    const PlayoffMatch& m = t.playoffMatches[i];
    if (m.verbatim || !m.id) continue;
    DayMatch d = dayMatch(m, true, i, divisionAt);
    d.position = m.bracketPosition.value_or(0);
    d.sourceA = viewOf(m.sourceMatchAId);
    d.sourceB = viewOf(m.sourceMatchBId);
    day.matches.push_back(d);
  }

  const auto courtCount = std::isfinite(t.courtCount) && t.courtCount >= 1 && t.courtCount < 1e5
                              ? static_cast<std::size_t>(t.courtCount)
                              : 0;
  day.courts.assign(courtCount, CourtNow{});
  if (t.courtsOutOfService) {
    for (double c : *t.courtsOutOfService) {
      if (c >= 1 && c <= static_cast<double>(courtCount) && std::floor(c) == c) {
        day.courts[static_cast<std::size_t>(c) - 1].inService = false;
      }
    }
  }

  std::vector<std::vector<double>> observed(day.divisions.size());
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    const DayMatch& m = day.matches[p];
    // Decided matches are indexed too, so this comes before the continue below.
    day.byId.emplace(m.id, p);
    if (m.state == MatchState::kDecided) {
      if (m.resultAt) {
        for (std::string_view team : {m.teamA, m.teamB}) {
          if (team.empty()) continue;
          auto [it, added] = day.lastResult.emplace(team, *m.resultAt);
          if (!added) it->second = std::max(it->second, *m.resultAt);
        }
        // A result stamped before the start is left out, so no negative duration enters the
        // median.
        if (m.onCourtAt && m.division < observed.size() && *m.resultAt >= *m.onCourtAt) {
          observed[m.division].push_back(*m.resultAt - *m.onCourtAt);
        }
      }
      continue;
    }
    if (m.state == MatchState::kWaiting) continue;
    for (std::string_view team : {m.teamA, m.teamB}) {
      // emplace keeps the first match found for a team, and pool matches come before playoffs; the
      // court slots below follow the same first-come rule.
      if (!team.empty()) day.holding.emplace(team, p);
    }
    if (m.court >= 1 && m.court <= courtCount) {
      CourtNow& court = day.courts[m.court - 1];
      std::size_t& slot = m.state == MatchState::kOnCourt ? court.onCourt : court.onDeck;
      if (slot == kNone) slot = p;
    }
  }
  for (std::size_t d = 0; d < observed.size(); ++d) {
    day.divisions[d].observed = observed[d].size();
    // Below kObservedForPace results the configured slot remains the expected pace.
    if (observed[d].size() >= kObservedForPace) day.divisions[d].expected = median(observed[d]);
  }

  for (const Team& team : t.teams) {
    if (team.verbatim || !team.id || !team.checkedInAt) continue;
    // One checked-in team is enough to set this, which tells "nobody has arrived" apart from
    // "check-in is not in use".
    day.checkInUsed = true;
    day.present.insert(*team.id);
  }
  return day;
}

std::vector<std::size_t> plannedOrder(const LiveDay& day) {
  std::vector<std::size_t> order;
  order.reserve(day.matches.size());
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    if (day.matches[p].state != MatchState::kDecided) order.push_back(p);
  }
  const auto key = [&](std::size_t p) {
    const DayMatch& m = day.matches[p];
    const bool planned = m.plannedStart.has_value();
    return std::make_tuple(m.playoff, m.playoff ? 0 : !planned, m.plannedStart.value_or(0),
                           m.playoff ? m.round : m.plannedCourt,
                           m.playoff ? static_cast<double>(m.division) : 0.0, m.position, p);
  };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  return order;
}

}  // namespace kovarra
