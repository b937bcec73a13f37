// The pool play schedule document's input, built from the tournament: one
// model per covered division (in the tournament's stored order), its pools
// with their team lines, and its scheduled pool matches grouped by round and
// start time. The matches come from the schedule screen's rows (every one,
// completed or not), so the screen and the page agree on which matches are
// scheduled, in which order, at which clock time.
#pragma once

#include <string>
#include <vector>

#include "core/documents/pool_schedule.h"
#include "core/model/records.h"

namespace kovarra {

// The document's input for the divisions whose ids are in `divisionIds`.
PoolScheduleInput poolScheduleInput(const Tournament& t,
                                    const std::vector<std::string>& divisionIds);

}  // namespace kovarra
