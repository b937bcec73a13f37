// The desk operations of play that the engine does not hold: moving a team to
// another pool of its division by hand, keeping the scores typed on a pool
// match's card and saving them once the pair is typed whole, and the Courts
// box of the schedule screen, which stores only a court count the schedule
// builder can use. Typed pool scores live in drafts, per pool match, with the
// message shown on the match's card; drafts are not part of the tournament.
// Each keystroke only changes the draft: a half-typed pair (the "1" of "11",
// or the 9-1 on the way to 9-11) is never stored. The desk saves the draft
// when the operator is done with the card (see savePoolDraft).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/records.h"
#include "core/operations/desk_outcome.h"
#include "core/operations/playoff_operations.h"

namespace kovarra {

// Moves team `teamId` into pool `poolId`: its memberships are replaced by one
// new membership at the end of the list. Fails with "Teams can only move
// within their division." when the team or the pool is missing or the pool
// belongs to another division; changes nothing when the team is already in
// that pool.
DeskOutcome moveTeamToPool(const Tournament& t, std::string_view teamId, std::string_view poolId);

// The two score texts typed on one pool match's card, and its card message.
struct PoolScoreDraft {
  std::string scoreA;
  std::string scoreB;
  std::string message;

  bool operator==(const PoolScoreDraft&) const = default;
};

// The unsaved pool scores, by match identifier.
using PoolScoreDrafts = std::map<std::string, PoolScoreDraft, std::less<>>;

enum class ScoreSide { A, B };

// A typed score: a whole number of at least 0 in decimal notation, or none.
std::optional<double> readPoolScore(std::string_view text);

// The card message for a typed pair: none while a side is empty, "Enter two
// non-negative whole-number scores." when a side is not a whole number of at
// least 0, "A match must have one final winner." when the two are equal.
std::string poolScoreMessage(std::string_view scoreA, std::string_view scoreB);

// What saving a pool score answers.
struct PoolScoreSave {
  // The draft of the match after the edit (kept also when saved).
  PoolScoreDraft draft;
  // The new record, when a result was saved (and the division's unplayed
  // bracket rebuilt from the new standings).
  std::optional<Tournament> tournament;
  // The playoff drafts, without those of a replaced bracket.
  PlayoffDrafts playoffDrafts;
};

// Applies one edit of a score box of pool match `matchId` to its draft: the
// pair is `draft` (or the stored scores when there is none, or empty texts
// when the match does not exist) with side `side` replaced by `typed`, with
// its card message. Nothing is saved.
PoolScoreDraft typePoolScore(const Tournament& t, const std::optional<PoolScoreDraft>& draft,
                             std::string_view matchId, ScoreSide side, std::string_view typed);

// Saves the typed pair `draft` of pool match `matchId` as its result when the
// pair is whole (both sides typed) and valid (no card message) and differs
// from the stored completed result, and refreshes the division's bracket.
// Anything else saves nothing: a stored result stays until a new whole pair
// replaces it.
PoolScoreSave savePoolDraft(const Tournament& t, const PoolScoreDraft& draft,
                            const PlayoffDrafts& playoffDrafts, std::string_view matchId,
                            const DeskEnvironment& env);

// typePoolScore, then savePoolDraft of the new draft: one edit that completes
// a pair, as a caller that types whole pairs sends it.
PoolScoreSave savePoolScore(const Tournament& t, const std::optional<PoolScoreDraft>& draft,
                            const PlayoffDrafts& playoffDrafts, std::string_view matchId,
                            ScoreSide side, std::string_view typed, const DeskEnvironment& env);

// The court count typed into the Courts box, when the schedule builder can
// use it: a whole number of at least 1 in decimal notation.
std::optional<double> readCourtCount(std::string_view typed);

// What one edit of the Courts box answers.
struct CourtCountEdit {
  // The record with the typed court count, when it changed.
  std::optional<Tournament> tournament;
  // The text the box shows now: the typed text while editing, the stored
  // count once the change is completed.
  std::string boxText;
  // Shown with showError when a completed change could not be stored.
  std::string error;
};

// Applies an edit of the Courts box: a usable count is written into the
// record at once; anything else is never stored, and completing the change
// (`completed`) returns the box to the stored count with "Enter a whole
// number of courts, at least 1.".
CourtCountEdit editCourtCount(const Tournament& t, std::string_view typed, bool completed);

}  // namespace kovarra
