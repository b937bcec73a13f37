// The projected finish: when each division's pool play and playoffs will end
// at the current pace, and when the day will. From now, the matches still to
// play are laid one by one, in planned order, on the courts in service: a
// busy court frees at its match's expected end (live_day.h), a match lasts
// its division's pace, starts no earlier than its division's start and than
// each known team's rest after its previous match, and takes the
// lowest-numbered court free at that start (else waits for the first court
// to free). A division's playoff matches start after its pool play ends,
// each round after the matches that feed it (and their rest).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/engine/live_day.h"

namespace kovarra {

struct DivisionFinish {
  std::size_t division = 0;  // position in the tournament's divisions
  std::size_t poolMatches = 0;
  std::size_t playoffMatches = 0;
  bool poolPlayDone = false;  // every pool match decided
  bool playoffsDone = false;  // every playoff match decided
  // When the last pool (playoff) match is expected to end; none without
  // such matches, or when none can be placed (no court in service) or timed.
  std::optional<double> poolPlayEnd;
  std::optional<double> playoffsEnd;
};

struct DayFinish {
  std::vector<DivisionFinish> divisions;  // in stored order, those with matches
  std::optional<double> dayEnd;
  // Each match's expected end, by position in LiveDay::matches (a decided
  // one's result instant); none where unknown.
  std::vector<std::optional<double>> ends;
};

DayFinish projectFinish(const LiveDay& day);

}  // namespace kovarra
