/*
 * Builds the schedule in stages, each of which must pass before the next: settings, then court
 * capacity, then placement by placeUnits, then a check of every placed start. Matches are cleared
 * and rewritten only after the last stage, so a refusal can return the tournament's matches as
 * they were. The public checks run the same helpers as the builder, which keeps their answers in
 * step with what it would refuse. Times are held as milliseconds in doubles until formatInstant
 * writes them.
 */
#include "core/engine/schedule.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/engine/schedule_placement.h"
#include "core/engine/schedule_units.h"
#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/text/json_writer.h"
#include "core/text/utf8.h"

namespace kovarra {

namespace {

constexpr double kMillisPerMinute = 60000.0;
// 0000-01-01T00:00:00.000Z and 9999-12-31T23:59:59.999Z: the instants a
// scheduled start time can be written as.
constexpr double kFirstInstant = -62167219200000.0;
constexpr double kLastInstant = 253402300799999.0;
// A slot or rest longer than the whole writable range could not fit in it from any start.
constexpr double kLongestSpan = kLastInstant - kFirstInstant;

std::string courtCountSentence() {
  return "Enter a whole number of courts, at least 1, before generating the schedule.";
}

std::string startTimeSentence(const std::string& divisionName) {
  return "Set a start time for " + divisionName + " before generating the schedule.";
}

std::string capacitySentence(const std::string& poolName, std::size_t matchCount, double round,
                             double courtCount) {
  return poolName + " requires " + std::to_string(matchCount) + " simultaneous courts in round " +
         formatJsNumber(round) + ", but this tournament has only " + formatJsNumber(courtCount) +
         " courts.";
}

std::string unplacedSentence(const std::string& poolName, double round,
                             const std::string& divisionName) {
  return poolName + " round " + formatJsNumber(round) + " of " + divisionName +
         " could not be placed on the courts; add courts, then generate the schedule again.";
}

// The finiteness test comes first because infinity equals its own floor and would otherwise pass.
// So 3 is accepted, while 0, 2.5 and NaN are refused.
bool isWholeCourtCount(double courtCount) {
  return std::isfinite(courtCount) && courtCount >= 1 && std::floor(courtCount) == courtCount;
}

// The division's slot and rest in milliseconds (start left at 0).
DivisionTiming minutesOf(const Division& d) {
  // Each missing setting falls back on its own default, so a division may mix stored and default
  // minutes. A warm-up of 5 and a game of 20 make a slot of 25 × 60000 = 1500000 ms.
  const double warmup = d.warmupMinutes.value_or(DIVISION_DEFAULTS.warmupMinutes);
  const double game = d.gameMinutes.value_or(DIVISION_DEFAULTS.gameMinutes);
  const double rest = d.minimumRestMinutes.value_or(DIVISION_DEFAULTS.minimumRestMinutes);
  return {0, (warmup + game) * kMillisPerMinute, rest * kMillisPerMinute};
}

// The absolute value bounds negative minutes as well, and NaN fails the comparison.
bool withinSpan(double millis) { return std::fabs(millis) <= kLongestSpan; }

CapacityError divisionError(const Division& d, std::string message) {
  return {d.id.value_or(""), d.name.value_or(""), "", "", std::move(message)};
}

CapacityError unitError(const Tournament& t, const ScheduleUnits& su, const ScheduleUnit& unit,
                        std::string message) {
  const Division& d = t.divisions[unit.divisionPosition];
  const Pool& p = t.pools[su.poolPositions[unit.pool]];
  return {d.id.value_or(""), d.name.value_or(""), p.id.value_or(""), p.name.value_or(""),
          std::move(message)};
}

std::vector<CapacityError> capacityErrors(const Tournament& t, const ScheduleUnits& su) {
  std::vector<CapacityError> errors;
  for (const ScheduleUnit& unit : su.units) {
    // The count is converted to double because courtCount is one; a round that exactly fills the
    // courts passes.
    if (static_cast<double>(unit.matches.size()) <= t.courtCount) continue;
    const Pool& p = t.pools[su.poolPositions[unit.pool]];
    errors.push_back(unitError(t, su, unit,
                               capacitySentence(p.name.value_or(""), unit.matches.size(),
                                                unit.roundNumber, t.courtCount)));
  }
  return errors;
}

std::vector<std::string> scheduledDivisionIds(const Tournament& t, const ScheduleUnits& su) {
  std::vector<std::string> ids;
  for (const ScheduleUnit& unit : su.units) {
    const std::string& id = *t.divisions[unit.divisionPosition].id;
    // Comparing with the last identifier alone removes repeats only while the units of one
    // division stand next to each other in su.units.
    if (ids.empty() || ids.back() != id) ids.push_back(id);
  }
  return ids;
}

void clearCourtAndTime(Match& m) {
  m.courtNumber.reset();
  m.scheduledStartTime.reset();
  m.extra.erase("courtNumber");
  m.extra.erase("scheduledStartTime");
  // A new plan sends every match still to be played back to the queue.
  if (!isDecided(m)) takeBackFromCourt(m);
}

}  // namespace

std::string outOfRangeSentence(const std::string& divisionName) {
  return divisionName +
         " would be scheduled outside the years 0 to 9999; check its start time and minutes.";
}

// NaN fails both comparisons, so it counts as not writable.
bool isWritableInstant(double millis) { return millis >= kFirstInstant && millis <= kLastInstant; }

std::vector<CapacityError> checkCourtCapacity(const Tournament& t) {
  return capacityErrors(t, listScheduleUnits(t));
}

std::optional<double> divisionStartInstant(const Division& division) {
  if (!division.startTime) return std::nullopt;
  if (std::optional<double> start = parseStartTime(*division.startTime)) return start;
  // The text did not read as a full date and time, so it is tried again behind a fixed date:
  // "09:30" becomes "1970-01-01T09:30". Trimming keeps surrounding spaces from landing inside the
  // joined text.
  std::string timeOfDay = "1970-01-01T";
  timeOfDay += trim(*division.startTime);
  return parseStartTime(timeOfDay);
}

std::vector<std::string> divisionsToSchedule(const Tournament& t) {
  return scheduledDivisionIds(t, listScheduleUnits(t));
}

std::vector<CapacityError> checkScheduleSettings(const Tournament& t,
                                                 const std::vector<std::string>& divisionIds) {
  std::vector<CapacityError> errors;
  if (!isWholeCourtCount(t.courtCount)) errors.push_back({"", "", "", "", courtCountSentence()});
  const std::unordered_set<std::string> listed(divisionIds.begin(), divisionIds.end());
  std::unordered_set<std::string> checked;
  for (const Division& d : t.divisions) {
    // When several divisions share an identifier, the first one that is not verbatim is checked
    // and the others are passed over.
    if (d.verbatim || !d.id || !listed.count(*d.id) || !checked.insert(*d.id).second) continue;
    const std::string name = d.name.value_or("");
    const std::optional<double> start = divisionStartInstant(d);
    const DivisionTiming timing = minutesOf(d);
    // One error at most per division: the minutes are looked at once the start has been read.
    if (!start) {
      errors.push_back(divisionError(d, startTimeSentence(name)));
    } else if (!isWritableInstant(*start) || !withinSpan(timing.slot) || !withinSpan(timing.rest)) {
      errors.push_back(divisionError(d, outOfRangeSentence(name)));
    }
  }
  return errors;
}

CourtSchedule buildCourtSchedule(const Tournament& t) {
  CourtSchedule out;
  const ScheduleUnits su = listScheduleUnits(t);
  out.errors = checkScheduleSettings(t, scheduledDivisionIds(t, su));
  // Capacity is judged only after the court count has proved to be a whole number; against NaN,
  // every round would seem too large.
  if (out.errors.empty()) out.errors = capacityErrors(t, su);
  if (!out.errors.empty()) {
    out.matches = t.matches;
    return out;
  }

  std::vector<DivisionTiming> timing(t.divisions.size());
  for (std::size_t u = 0; u < su.units.size(); ++u) {
    const std::size_t position = su.units[u].divisionPosition;
    // Neighbouring units of one division share a timing, so it is worked out at the first of them.
    // Divisions without units keep a default entry.
    if (u > 0 && su.units[u - 1].divisionPosition == position) continue;
    const Division& d = t.divisions[position];
    timing[position] = minutesOf(d);
    // The dereference relies on checkScheduleSettings having reported any listed division whose
    // start cannot be read, which ends the build above.
    timing[position].start = *divisionStartInstant(d);
  }
  // Courts are taken lowest first, so no more courts than matches can ever
  // be used; the courts beyond stay free and change nothing.
  const auto courts = static_cast<std::size_t>(
      std::min(t.courtCount, static_cast<double>(std::max<std::size_t>(su.matchCount, 1))));
  // With 40 courts and 12 matches, 12 courts are passed on; the lower bound of 1 covers a
  // tournament with no matches to place.
  const std::vector<UnitPlacement> placements = placeUnits(su, timing, courts);

  // All placements are examined before any match is touched, and the first one that is missing or
  // unwritable stops the build with that single error.
  for (std::size_t u = 0; u < su.units.size(); ++u) {
    const ScheduleUnit& unit = su.units[u];
    if (!placements[u].start) {
      const Pool& p = t.pools[su.poolPositions[unit.pool]];
      const Division& d = t.divisions[unit.divisionPosition];
      out.errors.push_back(
          unitError(t, su, unit,
                    unplacedSentence(p.name.value_or(""), unit.roundNumber, d.name.value_or(""))));
    } else if (!isWritableInstant(*placements[u].start)) {
      const Division& d = t.divisions[unit.divisionPosition];
      out.errors.push_back(unitError(t, su, unit, outOfRangeSentence(d.name.value_or(""))));
    }
    if (!out.errors.empty()) {
      out.matches = t.matches;
      return out;
    }
  }

  out.matches = t.matches;
  // Clearing has to precede the writing loop below, or it would wipe the new plan. It reaches
  // matches outside the units too, such as playoff matches, which therefore end without a court or
  // time.
  for (Match& m : out.matches) {
    if (!m.verbatim) clearCourtAndTime(m);
  }
  for (std::size_t u = 0; u < su.units.size(); ++u) {
    const std::string start = formatInstant(*placements[u].start);
    const std::vector<std::size_t>& courtsOfUnit = placements[u].courts;
    for (std::size_t k = 0; k < courtsOfUnit.size(); ++k) {
      // Matches and courts of a unit are parallel lists: match k goes on court k of the placement,
      // and every match of the unit gets the same start.
      Match& m = out.matches[su.units[u].matches[k]];
      m.courtNumber = static_cast<double>(courtsOfUnit[k] + 1);
      m.scheduledStartTime = start;
    }
  }
  return out;
}

}  // namespace kovarra
