// The reviews of generation: what regenerating pools, or the schedule, would
// change compared with the baselines recorded when they were generated. They
// label the pools and schedule actions, decide whether schedule generation
// must rebuild pool matches, and fill the overview's generation status.
// Stored values are compared as typed: a missing value equals only a missing
// value, and a count missing from a record is written "unknown" in a detail.
#pragma once

#include <string>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// One thing regenerating would change.
struct ChangeReason {
  std::string id;
  std::string title;   // shown in bold
  std::string detail;  // one sentence
};

struct PoolReview {
  std::string action;  // "generate", "regenerate" or "randomize"
  std::vector<ChangeReason> reasons;
};

struct ScheduleReview {
  std::string action;  // "generate", "regenerate" or "none"
  std::vector<ChangeReason> reasons;
  bool rebuildPoolMatches = false;
};

// Reviews the pools of the listed divisions (taken in stored order).
PoolReview reviewPoolGeneration(const Tournament& t, const std::vector<std::string>& divisionIds);

// Reviews the schedule of the whole tournament.
ScheduleReview reviewScheduleGeneration(const Tournament& t);

}  // namespace kovarra
