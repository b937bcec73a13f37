// The live day as it stands at one instant: every pool and playoff match
// with its state, the courts with what is on them and on deck, each team's
// last result and whether it holds a court, each division's pace, and which
// courts are in service. The ready queue, the projection of the day's end
// and the re-plan all start from it; reading it changes nothing.
//
// A division's pace: a match lasts its warm-up + game minutes until five of
// the division's matches have finished with both their on-court and result
// instants recorded; from then on, the median of those times on court.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/match_state.h"
#include "core/model/records.h"

namespace kovarra {

inline constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Finished matches a division needs before its median replaces its minutes.
inline constexpr std::size_t kObservedForPace = 5;

// One pool or playoff match as the live day reads it.
struct DayMatch {
  bool playoff = false;
  std::size_t index = 0;         // in the tournament's matches or playoffMatches
  std::size_t division = kNone;  // position in the tournament's divisions
  std::string_view id;
  std::string_view teamA;  // empty while unknown
  std::string_view teamB;
  MatchState state = MatchState::kWaiting;
  std::size_t court = 0;  // the court it was sent to (1-based), 0 when none
  std::optional<double> calledAt;
  std::optional<double> onCourtAt;
  std::optional<double> resultAt;
  std::optional<double> plannedStart;  // pool matches: scheduledStartTime
  double plannedCourt = 0;
  double round = 0;
  double position = 0;                // playoff: bracketPosition
  std::string_view poolId;            // pool matches
  std::string_view sourceA, sourceB;  // playoff: the matches feeding each side
};

struct DivisionPace {
  double slot = 0;      // warm-up + game, in milliseconds
  double rest = 0;      // minimum rest, in milliseconds
  double expected = 0;  // how long a match is expected to take now
  std::size_t observed = 0;
  std::optional<double> start;  // the division's first instant
};

// What is on a court now: positions in LiveDay::matches, kNone when empty.
struct CourtNow {
  bool inService = true;
  std::size_t onCourt = kNone;
  std::size_t onDeck = kNone;
};

struct LiveDay {
  double now = 0;
  std::vector<DayMatch> matches;  // pool matches in list order, then playoff matches
  std::vector<DivisionPace> divisions;
  std::vector<CourtNow> courts;  // court c at position c - 1, 1…courtCount
  std::unordered_map<std::string_view, double> lastResult;    // team → its last result instant
  std::unordered_map<std::string_view, std::size_t> holding;  // team → match holding a court
  bool checkInUsed = false;                                   // some team is marked present
  std::unordered_set<std::string_view> present;
  std::unordered_map<std::string_view, std::size_t> byId;  // match id → position

  // The instant match `m` (holding a court) is expected to leave it: on
  // court, its start plus its division's pace (now if that has passed); on
  // deck, the pace after the court's match on court is expected to end.
  double expectedEnd(std::size_t m) const;
  // The pace of the match's division (warm-up + game defaults when it has
  // no division).
  double paceOf(const DayMatch& m) const;
  double restOf(const DayMatch& m) const;
  // The court numbers in service, ascending.
  std::vector<std::size_t> courtsInService() const;
};

// Reads the live day of `t` at instant `now` (milliseconds).
LiveDay readLiveDay(const Tournament& t, double now);

// Planned order of the matches still to play: pool matches by planned start
// (as text), then planned court, then list order, those without a plan
// after; then playoff matches by round, division stored order, bracket
// position and list order. Positions in day.matches.
std::vector<std::size_t> plannedOrder(const LiveDay& day);

}  // namespace kovarra
