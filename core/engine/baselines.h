// Generation baselines: what a division's pools, and the whole schedule, were
// generated from. The reviews compare the current tournament with them to
// tell what regenerating would change. Opening a tournament completes the
// baselines an older record lacks, from the record as it stands.
#pragma once

#include <string_view>

#include "core/model/records.h"

namespace kovarra {

// The division's pool baseline: its poolCount (the number of its pools when
// the division or the setting is missing), sorted team ids, pool sizes.
PoolGenerationBaseline buildPoolBaseline(const Tournament& t, std::string_view divisionId);

// The schedule baseline: the court count and a snapshot of every division.
ScheduleGenerationBaseline buildScheduleBaseline(const Tournament& t);

struct CompletedBaselines {
  Tournament tournament;
  bool changed = false;
};

// Adds the missing pool baselines of divisions that have pools, and a
// schedule baseline when there is none and some match has a start time.
CompletedBaselines ensureGenerationBaselines(Tournament t);

}  // namespace kovarra
