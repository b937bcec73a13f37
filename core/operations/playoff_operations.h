// The desk operations of playoffs: creating (or regenerating) the brackets of
// the divisions in view from their standings, rebuilding a division's bracket
// after a pool result while none of its playoff matches has a score, and
// typing, opening and saving playoff scores. Typed scores live in drafts, per
// playoff match, until they are saved; drafts are not part of the tournament.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"
#include "core/operations/desk_outcome.h"

namespace kovarra {

// The two score texts typed for one playoff match.
struct PlayoffDraft {
  std::string scoreA;
  std::string scoreB;

  bool operator==(const PlayoffDraft&) const = default;
};

// The unsaved playoff scores, by playoff match identifier.
using PlayoffDrafts = std::map<std::string, PlayoffDraft, std::less<>>;

enum class PlayoffSide { A, B };

// Builds the brackets of the divisions in scope from their standings and
// replaces their playoff matches: in all-divisions mode every division with
// teams, in start-time order, else the current division. The draws the
// standings needed are recorded in the new record.
DeskOutcome generateBrackets(const Tournament& t, const DivisionScope& scope,
                             const DeskEnvironment& env);

struct BracketRefresh {
  // `t` with the new pool matches; with the division's rebuilt bracket and
  // the draws its standings needed when `rebuilt`. Not saved yet.
  Tournament tournament;
  // The drafts, without those of the replaced playoff matches.
  PlayoffDrafts drafts;
  bool rebuilt = false;
};

// After a pool result of division `divisionId`: rebuilds that division's
// bracket from the standings of `newMatches` while it has playoff matches and
// none of them has a score; otherwise, or when the bracket cannot be built,
// the bracket stays as it was.
BracketRefresh refreshBracketAfterPoolResult(const Tournament& t, std::string_view divisionId,
                                             std::vector<Match> newMatches,
                                             const PlayoffDrafts& drafts,
                                             const DeskEnvironment& env);

// The drafts with one side of match `matchId` set to the digits 0 to 9 of
// `typed`; the other side keeps its text (empty for a new draft).
PlayoffDrafts playoffScoreInput(PlayoffDrafts drafts, std::string_view matchId, PlayoffSide side,
                                std::string_view typed);

// The drafts with match `matchId` opened for correction: its stored scores as
// text (empty for a missing score). Unchanged when there is no such match.
PlayoffDrafts editPlayoff(const Tournament& t, PlayoffDrafts drafts, std::string_view matchId);

struct PlayoffSave {
  DeskOutcome outcome;
  PlayoffDrafts drafts;
};

// The question before saving the draft of match `matchId` when the new
// result changes the winner of a match whose later matches hold recorded
// results that the correction clears; none otherwise.
std::optional<std::string> savePlayoffQuestion(const Tournament& t, const PlayoffDrafts& drafts,
                                               std::string_view matchId);

// Saves the draft of match `matchId` as its result and advances the bracket;
// does nothing while either score is empty. The draft is dropped only when
// the result is saved. With `nowMillis`, the match records it as the instant
// its result came in (its court is free from then).
PlayoffSave savePlayoff(const Tournament& t, const PlayoffDrafts& drafts, std::string_view matchId,
                        std::optional<double> nowMillis = std::nullopt);

}  // namespace kovarra
