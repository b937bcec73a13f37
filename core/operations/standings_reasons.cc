/*
 * Puts into words why neighbouring rows of a ranked pool stand in their order. tieBreakReasons
 * walks the rows, picks for each the separation to explain, and has the wording built from the
 * step that decided it. Each separation holds the values of the row above and the row below, and
 * the caller passes them in the order that puts the row being explained first.
 */
#include "core/operations/standings_reasons.h"

#include <cstddef>

#include "core/operations/display_format.h"

namespace kovarra {

namespace {

// "2–1": the wins and losses of a head-to-head record.
std::string record(const StepValue& v) {
  return formatCount(v.part) + "–" + formatCount(v.games - v.part);
}

// What the step compared, in words, with this row's value first and its
// neighbour's second.
std::string comparison(const Separation& s, const StepValue& own, const StepValue& other,
                       const PoolStandings& pool) {
  switch (s.step) {
    case StandingsStep::kHeadToHead:
      return "on head-to-head record among the tied teams (" + record(own) + " to " +
             record(other) + ")";
    case StandingsStep::kDifferential:
      return "on average points margin per game (" + formatDifferential(own.value) + " to " +
             formatDifferential(other.value) + ")";
    case StandingsStep::kMarginAgainstAbove: {
      // The reference is a row index within this pool; outside the rows a general phrase stands in
      // for the team's name.
      const bool known = s.reference >= 0 && s.reference < static_cast<int>(pool.rows.size());
      const std::string against =
          known ? pool.rows[static_cast<std::size_t>(s.reference)].teamName : "the team above";
      return "on average points margin against " + against + " (" + formatDifferential(own.value) +
             " to " + formatDifferential(other.value) + ")";
    }
    case StandingsStep::kDraw:
      return "by a recorded draw, level on every tie-break";
    case StandingsStep::kWinRatio:
      // tieBreakReasons leaves this step out before asking for the wording; the text after the
      // switch gives the function a result on every path.
      break;
  }
  return "on win rate";
}

bool isTieBreak(const Separation& s) { return s.step != StandingsStep::kWinRatio; }

}  // namespace

std::vector<std::string> tieBreakReasons(const PoolStandings& pool) {
  const std::size_t n = pool.rows.size();
  std::vector<std::string> reasons(n);
  // separations[i] lies between rows i and i + 1, so n rows need n - 1 of them. Otherwise every
  // reason stays empty, still one per row, so callers can index the list by row.
  if (pool.separations.size() + 1 != n) return reasons;
  for (std::size_t i = 0; i < n; ++i) {
    // The border below is tried first: in a three-way tie the middle row reads "Ahead of" and only
    // the last row reads "Behind".
    if (i + 1 < n && isTieBreak(pool.separations[i])) {
      const Separation& s = pool.separations[i];
      reasons[i] = "Ahead of " + pool.rows[i + 1].teamName + " " +
                   comparison(s, s.above, s.below, pool) + ".";
    } else if (i > 0 && isTieBreak(pool.separations[i - 1])) {
      const Separation& s = pool.separations[i - 1];
      reasons[i] =
          "Behind " + pool.rows[i - 1].teamName + " " + comparison(s, s.below, s.above, pool) + ".";
    }
  }
  return reasons;
}

std::string differentialNote() {
  return "+/- is the average points margin per game: points for minus points against, divided "
         "by games played.";
}

}  // namespace kovarra
