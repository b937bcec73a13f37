// The court schedule builder: gives every pool match a court and a start
// time. The tournament has `courtCount` numbered courts; each division has
// its own start time, slot length (warm-up and game minutes) and rest. Whole
// pool rounds are placed together on distinct courts, a pool's rounds keep
// their order with the rest between them, divisions ready together take turns
// in stored order, and the lowest-numbered free courts are used first. The
// same tournament always gives the same schedule. Playoff matches are never
// scheduled.
//
// Before placing anything the builder refuses, with one sentence each: a
// court count that is not a whole number of at least 1; a division with
// matches whose start time cannot be read; a division whose minutes put its
// matches outside the years 0 to 9999; a round with more matches than
// courts; and a tournament so crowded that some round could not be placed
// within the builder's pass limit. A refusal changes no match.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// Why the schedule cannot be built. Division and pool fields are empty when
// the reason concerns the whole tournament or no single pool.
struct CapacityError {
  std::string divisionId;
  std::string divisionName;
  std::string poolId;
  std::string poolName;
  std::string message;
};

// One error per round (of each pool, divisions in stored order, pools in
// stored order, rounds ascending) whose matches outnumber the courts.
std::vector<CapacityError> checkCourtCapacity(const Tournament& t);

// The division's first instant: its startTime read as a local date and time,
// else as a local time of day on 1 January 1970; none when neither reads.
std::optional<double> divisionStartInstant(const Division& division);

// The identifiers of the divisions that have pool matches to place, in
// stored order.
std::vector<std::string> divisionsToSchedule(const Tournament& t);

// The court count's error when it is not a whole number of at least 1, then
// one error per listed division (in stored order) whose start time or
// minutes cannot be scheduled.
std::vector<CapacityError> checkScheduleSettings(const Tournament& t,
                                                 const std::vector<std::string>& divisionIds);

struct CourtSchedule {
  // Without errors: a copy of every match, in order, with court and start
  // time cleared and then set for every pool match placed. With errors: the
  // tournament's matches unchanged.
  std::vector<Match> matches;
  std::vector<CapacityError> errors;
};

// Builds the court schedule of the whole tournament.
CourtSchedule buildCourtSchedule(const Tournament& t);

// Whether a start instant can be written as a scheduled start time (the
// years 0 to 9999), and the sentence of a division whose matches would fall
// outside them.
bool isWritableInstant(double millis);
std::string outOfRangeSentence(const std::string& divisionName);

}  // namespace kovarra
