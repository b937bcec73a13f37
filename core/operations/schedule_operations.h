// The desk operation of the schedule screen's "Generate schedule" /
// "Re-generate schedule" button: make sure the pool matches exist (rebuilding
// them for the divisions in view when the schedule review asks for it), lay
// every pool match of the whole tournament onto courts and start times, and
// record the schedule baseline. Rebuilding discards pool results, so the
// operator is asked first.
#pragma once

#include <optional>
#include <string>

#include "core/model/records.h"
#include "core/operations/desk_outcome.h"

namespace kovarra {

// What generating the schedule answers: the record, notice and error of every
// desk operation, and where the interface goes after a schedule was built.
struct ScheduleOutcome : DeskOutcome {
  // "scheduled" when the schedule display must switch to it; empty otherwise.
  std::string scheduleDisplay;
  // "schedule" when the desk must navigate there (all-divisions mode);
  // empty otherwise.
  std::string navigateTo;
};

// The confirmation to ask before generating the schedule, or none: asked
// when pool matches must be rebuilt and a division in view has matches, and
// not asked when the court count or a start time would refuse generation
// anyway.
std::optional<std::string> generateScheduleQuestion(const Tournament& t,
                                                    const DivisionScope& scope);

// Generates the schedule (the operator has confirmed). Refuses before
// anything changes when the court count is not a whole number of at least 1
// or a division to be scheduled has no readable start time. When the builder
// refuses after new pool matches were made, those matches are returned to be
// saved, without courts and times, together with the first error.
ScheduleOutcome generateSchedule(const Tournament& t, const DivisionScope& scope,
                                 const DeskEnvironment& env);

}  // namespace kovarra
