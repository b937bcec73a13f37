/*
 * Turns operator input into new tournament values: each operation reads a const Tournament and
 * hands back a changed copy, or none when nothing is to be stored. Typed text passes through
 * readDecimal and wholeFrom, so scores and court counts share one number syntax and differ only in
 * their minimum. Score edits go from typePoolScore, which builds the draft, to savePoolDraft,
 * which checks it again, writes the match and lets the bracket refresh produce the new record.
 * Callers must adopt the returned tournament and drafts, since no state is kept here between
 * calls.
 */
#include "core/operations/play_operations.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

constexpr const char* kWithinDivision = "Teams can only move within their division.";
constexpr const char* kWholeScores = "Enter two non-negative whole-number scores.";
constexpr const char* kOneWinner = "A match must have one final winner.";
constexpr const char* kWholeCourts = "Enter a whole number of courts, at least 1.";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number a browser number box holds as text: an optional sign, digits
// with an optional fraction (at least one digit), an optional exponent.
std::optional<double> readDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so ".5" and "5." pass while "." and "-" do
  // not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // The syntax is checked by hand first because strtod alone would skip leading spaces, accept
  // "inf" or hex, and ignore trailing text. The copy supplies the terminating null that a
  // string_view may lack.
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  // Well-formed text can still overflow: "1e400" becomes infinity and is refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value + 0.0;  // -0 reads as 0
}

// The value when it is a whole number of at least `least`.
std::optional<double> wholeFrom(std::optional<double> value, double least) {
  // Works on the value, not the spelling: "1e1" gives 10 and passes, while "2.5" has floor 2 and
  // fails.
  if (!value || *value < least || std::floor(*value) != *value) return std::nullopt;
  return value;
}

// The pointer refers into `t.matches`, so it is valid only while that list is alive and
// unmodified.
const Match* findMatch(const Tournament& t, std::string_view matchId) {
  for (const Match& m : t.matches) {
    if (!m.verbatim && m.id == matchId) return &m;
  }
  return nullptr;
}

std::string storedScore(const Number& score) { return score ? formatJsNumber(*score) : ""; }

}  // namespace

DeskOutcome moveTeamToPool(const Tournament& t, std::string_view teamId, std::string_view poolId) {
  DeskOutcome outcome;
  const Team* team = nullptr;
  for (const Team& candidate : t.teams) {
    if (!candidate.verbatim && candidate.id == teamId) {
      team = &candidate;
      break;
    }
  }
  const Pool* pool = nullptr;
  for (const Pool& candidate : t.pools) {
    if (!candidate.verbatim && candidate.id == poolId) {
      pool = &candidate;
      break;
    }
  }
  // The team's division must be present, otherwise a team and a pool that both lack one would
  // compare equal and pass.
  if (!team || !pool || !team->divisionId || pool->divisionId != team->divisionId) {
    outcome.error = kWithinDivision;
    return outcome;
  }
  for (const PoolMembership& m : t.poolMemberships) {
    // Neither a tournament nor an error is set, which tells the caller that nothing changed.
    if (!m.verbatim && m.teamId == teamId && m.poolId == poolId) return outcome;
  }
  Tournament next = t;
  next.poolMemberships.clear();
  for (const PoolMembership& m : t.poolMemberships) {
    // Verbatim entries are carried over untouched, even when their team matches.
    if (m.verbatim || m.teamId != teamId) next.poolMemberships.push_back(m);
  }
  PoolMembership moved;
  moved.poolId = std::string(poolId);
  moved.teamId = std::string(teamId);
  next.poolMemberships.push_back(std::move(moved));
  outcome.tournament = std::move(next);
  return outcome;
}

std::optional<double> readPoolScore(std::string_view text) {
  return wholeFrom(readDecimal(text), 0);
}

std::string poolScoreMessage(std::string_view scoreA, std::string_view scoreB) {
  // Emptiness is tested before syntax, so "" against "abc" gives no message yet.
  if (scoreA.empty() || scoreB.empty()) return "";
  const std::optional<double> a = readPoolScore(scoreA);
  const std::optional<double> b = readPoolScore(scoreB);
  if (!a || !b) return kWholeScores;
  // Compares numbers, so "11" and "11.0" are a tie.
  if (*a == *b) return kOneWinner;
  return "";
}

PoolScoreDraft typePoolScore(const Tournament& t, const std::optional<PoolScoreDraft>& draft,
                             std::string_view matchId, ScoreSide side, std::string_view typed) {
  PoolScoreDraft next;
  if (draft) {
    // An existing draft wins over the stored scores, so text typed earlier on the other side
    // survives this edit.
    next = *draft;
  } else if (const Match* match = findMatch(t, matchId)) {
    next.scoreA = storedScore(match->scoreA);
    next.scoreB = storedScore(match->scoreB);
  }
  (side == ScoreSide::A ? next.scoreA : next.scoreB) = std::string(typed);
  next.message = poolScoreMessage(next.scoreA, next.scoreB);
  return next;
}

PoolScoreSave savePoolDraft(const Tournament& t, const PoolScoreDraft& draft,
                            const PlayoffDrafts& playoffDrafts, std::string_view matchId,
                            const DeskEnvironment& env) {
  PoolScoreSave save;
  save.draft = draft;
  save.draft.message = poolScoreMessage(draft.scoreA, draft.scoreB);
  save.playoffDrafts = playoffDrafts;
  // An empty message alone does not mean a whole pair, because a half-typed one has none either.
  if (!save.draft.message.empty() || draft.scoreA.empty() || draft.scoreB.empty()) return save;
  const Match* match = findMatch(t, matchId);
  if (!match) return save;
  // Both reads must succeed here: two non-empty sides without a message have already parsed.
  const double a = *readPoolScore(draft.scoreA);
  const double b = *readPoolScore(draft.scoreB);
  // Retyping a stored 11:7 stops here, so the bracket is not refreshed for an unchanged result.
  if (isDecided(*match) && match->scoreA == a && match->scoreB == b) return save;

  // Edits a copy, so `match` still points into the untouched `t` when its division is read below.
  std::vector<Match> matches = t.matches;
  for (Match& m : matches) {
    if (m.verbatim || m.id != matchId) continue;
    m.scoreA = a;
    m.scoreB = b;
    markDecided(m);
    recordResultInstant(m, formatInstant(env.ids.nowMillis));
    break;
  }
  BracketRefresh refresh = refreshBracketAfterPoolResult(t, match->divisionId.value_or(""),
                                                         std::move(matches), playoffDrafts, env);
  save.tournament = std::move(refresh.tournament);
  save.playoffDrafts = std::move(refresh.drafts);
  return save;
}

PoolScoreSave savePoolScore(const Tournament& t, const std::optional<PoolScoreDraft>& draft,
                            const PlayoffDrafts& playoffDrafts, std::string_view matchId,
                            ScoreSide side, std::string_view typed, const DeskEnvironment& env) {
  return savePoolDraft(t, typePoolScore(t, draft, matchId, side, typed), playoffDrafts, matchId,
                       env);
}

std::optional<double> readCourtCount(std::string_view typed) {
  return wholeFrom(readDecimal(typed), 1);
}

CourtCountEdit editCourtCount(const Tournament& t, std::string_view typed, bool completed) {
  CourtCountEdit edit;
  const std::optional<double> count = readCourtCount(typed);
  if (count && *count != t.courtCount) {
    edit.tournament = t;
    edit.tournament->courtCount = *count;
  }
  if (!completed) {
    edit.boxText = std::string(typed);
  } else {
    // A completed "6.0" is shown as "6"; unusable text falls back to the count in `t`.
    edit.boxText = formatJsNumber(count.value_or(t.courtCount));
    if (!count) edit.error = kWholeCourts;
  }
  return edit;
}

}  // namespace kovarra
