// The court desk's operations: sending a ready match to a court (it goes on
// deck there), starting it (on deck → on court), taking a match back to the
// queue, taking a court out of service and back, marking a team present,
// entering a result from a court card, finding a match by its code, and
// re-planning what is left from now. Each is a pure transition of the open
// tournament at instant `now` (milliseconds, passed in by the desk); a bad
// request changes nothing and answers its sentence.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/records.h"
#include "core/operations/desk_outcome.h"
#include "core/operations/play_operations.h"

namespace kovarra {

// Sends the first ready match (in planned order) to the first free court in
// service: an empty one when there is, else the one whose match on court is
// expected to end first.
DeskOutcome sendNextReady(const Tournament& t, double now);

// Sends ready match `matchId` to court `court` (on deck there).
DeskOutcome sendToCourt(const Tournament& t, double now, std::string_view matchId, double court);

// Starts the match on deck at court `court` at `startAt` (now when none).
DeskOutcome startOnCourt(const Tournament& t, double now, double court,
                         std::optional<double> startAt);

// Sends an on-deck or on-court match back to the queue, its instants cleared.
DeskOutcome takeBack(const Tournament& t, std::string_view matchId);

// Takes court `court` out of service (its match on deck goes back to the
// queue; a match on court plays on) or puts it back.
DeskOutcome setCourtInService(const Tournament& t, double court, bool inService);

// Marks a team present at `now`, or not present.
DeskOutcome checkInTeam(const Tournament& t, double now, std::string_view teamId, bool present);

// Enters the result of pool or playoff match `matchId` from its court card,
// with the rules and sentences of the results and playoffs screens; the match
// leaves its court.
struct CourtResult {
  DeskOutcome outcome;
  PlayoffDrafts playoffDrafts;
};
CourtResult enterCourtResult(const Tournament& t, const PlayoffDrafts& drafts,
                             std::string_view matchId, std::string_view scoreA,
                             std::string_view scoreB, const DeskEnvironment& env);

// The match whose code was typed: its identifier, or the sentence saying no
// match has that code.
struct CodeLookup {
  std::string matchId;
  std::string error;
};
CodeLookup findMatchByCode(const Tournament& t, std::string_view typed);

// The question before re-planning: what it changes ("Re-planning moves 46
// matches; Mixed 3.5 ends at 1:40 PM instead of 1:15 PM."); none when it
// would move nothing or cannot be done (replanFromNowOperation says why).
std::optional<std::string> replanQuestion(const Tournament& t, double now);

// Re-plans every waiting pool match from now.
DeskOutcome replanFromNowOperation(const Tournament& t, double now);

}  // namespace kovarra
