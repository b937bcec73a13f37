/*
 * Builds playoff brackets from pool standings and records playoff scores, each time in a changed
 * copy of the tournament or drafts it was given, so the caller's own record stays as it was.
 * Bracket building runs from the divisions in scope through their standings to buildBracket and
 * carries the tie draws along, so that they can be stored with the result. Score entry runs
 * through the drafts: text is typed or reopened there, savePlayoffQuestion looks at it before
 * anything is stored, and savePlayoff turns it into a result.
 */
#include "core/operations/playoff_operations.h"

#include <cstdlib>
#include <optional>

#include "core/engine/bracket.h"
#include "core/engine/bracket_correction.h"
#include "core/engine/pool_order.h"
#include "core/engine/standings.h"
#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/operations/standings_operations.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

constexpr const char* kMissingAll = "Generate pools and matches for all divisions first.";
constexpr const char* kMissingOne = "Generate pools and matches first.";
constexpr const char* kCouldNotCreate = "Could not create the bracket.";
constexpr const char* kEnterScores = "Enter two different non-negative whole-number scores.";
constexpr const char* kCouldNotSave = "Could not save playoff result.";
constexpr const char* kResultSaved = "Playoff result saved and bracket advanced.";

// A record without a division id belongs to no division, not even when `id` is empty.
bool inDivision(const Text& divisionId, std::string_view id) {
  return divisionId && *divisionId == id;
}

// The pointer leads into `t.divisions` and holds only while that vector is unchanged. A division
// found here has an id, so generateBrackets can read `*d.id` without a test.
const Division* findDivision(const Tournament& t, std::string_view id) {
  for (const Division& d : t.divisions) {
    if (!d.verbatim && inDivision(d.id, id)) return &d;
  }
  return nullptr;
}

bool hasTeam(const Tournament& t, std::string_view divisionId) {
  for (const Team& team : t.teams) {
    if (!team.verbatim && inDivision(team.divisionId, divisionId)) return true;
  }
  return false;
}

bool hasPoolMatch(const Tournament& t, std::string_view divisionId) {
  for (const Match& m : t.matches) {
    if (!m.verbatim && inDivision(m.divisionId, divisionId)) return true;
  }
  return false;
}

// The divisions whose brackets are built, in the order they are built.
std::vector<Division> divisionsToBuild(const Tournament& t, const DivisionScope& scope) {
  std::vector<Division> listed;
  for (const std::string& id : scope.divisionIds) {
    const Division* d = findDivision(t, id);
    // An unknown id is left out without an error. A division without teams is left out only in
    // all-divisions mode; a single current division stays listed, and the checks in
    // generateBrackets decide on it.
    if (!d || (scope.allDivisionsMode && !hasTeam(t, id))) continue;
    listed.push_back(*d);
  }
  if (scope.allDivisionsMode) listed = sortDivisionsByStartTime(listed);
  return listed;
}

std::vector<Team> divisionTeams(const Tournament& t, std::string_view divisionId) {
  std::vector<Team> teams;
  for (const Team& team : t.teams) {
    if (!team.verbatim && inDivision(team.divisionId, divisionId)) teams.push_back(team);
  }
  return teams;
}

std::vector<Match> divisionMatches(const std::vector<Match>& matches, std::string_view divisionId) {
  std::vector<Match> out;
  for (const Match& m : matches) {
    if (!m.verbatim && inDivision(m.divisionId, divisionId)) out.push_back(m);
  }
  return out;
}

// The division's standings over its pools, teams and its matches in
// `matches`, settling ties with `draws`.
StandingsResult divisionStandings(const Tournament& t, std::string_view divisionId,
                                  const std::vector<Match>& matches, const StandingsDraws& draws,
                                  const DeskEnvironment& env) {
  return computeStandings(divisionPools(t, divisionId), t.poolMemberships,
                          divisionTeams(t, divisionId), divisionMatches(matches, divisionId), draws,
                          env.random);
}

// A typed score: a whole number from 0 written in digits, or none.
std::optional<double> readScore(const std::string& text) {
  // The digit test leaves strtod nothing but digits to read, so signs, points, exponents and
  // spaces are refused: "12" gives 12, "007" gives 7, "-1" and "1.5" give none.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

DeskOutcome generateBrackets(const Tournament& t, const DivisionScope& scope,
                             const DeskEnvironment& env) {
  DeskOutcome outcome;
  const std::vector<Division> listed = divisionsToBuild(t, scope);
  // An empty list counts as not ready, so a scope that names no known division gets the same
  // message as one without pools or matches. One unready division refuses the whole request.
  bool ready = !listed.empty();
  for (const Division& d : listed) {
    ready = ready && !divisionPools(t, *d.id).empty() && hasPoolMatch(t, *d.id);
  }
  if (!ready) {
    outcome.error = scope.allDivisionsMode ? kMissingAll : kMissingOne;
    return outcome;
  }
  // Every playoff team count is checked before any standings are drawn, so a
  // refusal changes nothing.
  for (const Division& d : listed) {
    const Result<int> count = checkedPlayoffTeamCount(d);
    if (!count) {
      outcome.error = count.error().empty() ? kCouldNotCreate : count.error();
      return outcome;
    }
  }

  StandingsDraws draws = t.standingsDraws;
  std::vector<PlayoffMatch> brackets;
  for (const Division& d : listed) {
    // Each division starts from the draws the one before it returned, the first from the stored
    // ones. Starting each from `t.standingsDraws` would drop the draws made earlier in the loop.
    StandingsResult standings = divisionStandings(t, *d.id, t.matches, draws, env);
    draws = std::move(standings.draws);
    Result<std::vector<PlayoffMatch>> bracket = buildBracket(d, standings.pools, env.ids);
    if (!bracket) {
      outcome.error = bracket.error().empty() ? kCouldNotCreate : bracket.error();
      // Draws made before the failure are still handed back, so this outcome can hold both an
      // error and a tournament. That tournament differs from `t` only in its draws; the brackets
      // already built in this call are discarded.
      if (!sameDraws(draws, t.standingsDraws)) {
        outcome.tournament = t;
        outcome.tournament->standingsDraws = std::move(draws);
      }
      return outcome;
    }
    for (PlayoffMatch& m : bracket.value()) brackets.push_back(std::move(m));
  }

  Tournament next = t;
  if (!sameDraws(draws, t.standingsDraws)) next.standingsDraws = std::move(draws);
  next.playoffMatches.clear();
  // Matches of divisions that are not being built keep their order and come first; the new ones
  // follow. With stored matches of divisions X, Y, X and only X built, the list becomes Y's match,
  // then X's new ones. Verbatim matches stay even when their division is rebuilt.
  for (const PlayoffMatch& m : t.playoffMatches) {
    bool replaced = false;
    for (const Division& d : listed) {
      replaced = replaced || (!m.verbatim && inDivision(m.divisionId, *d.id));
    }
    if (!replaced) next.playoffMatches.push_back(m);
  }
  for (PlayoffMatch& m : brackets) next.playoffMatches.push_back(std::move(m));
  outcome.tournament = std::move(next);
  outcome.notice = scope.allDivisionsMode ? "Playoff brackets created (" +
                                                std::to_string(listed.size()) + " divisions)."
                                          : "Playoff bracket created.";
  return outcome;
}

BracketRefresh refreshBracketAfterPoolResult(const Tournament& t, std::string_view divisionId,
                                             std::vector<Match> newMatches,
                                             const PlayoffDrafts& drafts,
                                             const DeskEnvironment& env) {
  // Each early return below hands back this starting value: the new pool matches with the old
  // bracket, the old draws and all drafts.
  BracketRefresh refresh{t, drafts, false};
  refresh.tournament.matches = std::move(newMatches);
  const Division* division = findDivision(t, divisionId);
  if (!division) return refresh;
  std::vector<std::string> replaced;
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.verbatim || !inDivision(m.divisionId, divisionId)) continue;
    // A single stored score on either side is enough to keep the whole bracket, since a rebuild
    // would discard it.
    if (m.scoreA || m.scoreB) return refresh;
    if (m.id) replaced.push_back(*m.id);
  }
  if (replaced.empty()) return refresh;

  // The matches must come from `refresh.tournament`, where the new result already counts;
  // `t.matches` still holds the old ones.
  StandingsResult standings = divisionStandings(refresh.tournament, divisionId,
                                                refresh.tournament.matches, t.standingsDraws, env);
  std::optional<std::vector<PlayoffMatch>> rebuilt =
      rebuildUnplayedBracket(t.playoffMatches, *division, standings.pools, env.ids);
  // When the rebuild fails, the draws just made for the standings are dropped with it.
  if (!rebuilt) return refresh;
  refresh.tournament.playoffMatches = std::move(*rebuilt);
  if (!sameDraws(standings.draws, t.standingsDraws)) {
    refresh.tournament.standingsDraws = std::move(standings.draws);
  }
  // Drafts are keyed by match id, so text typed for a replaced match would otherwise stay behind.
  // Drafts of other divisions are kept.
  for (const std::string& id : replaced) refresh.drafts.erase(id);
  refresh.rebuilt = true;
  return refresh;
}

PlayoffDrafts playoffScoreInput(PlayoffDrafts drafts, std::string_view matchId, PlayoffSide side,
                                std::string_view typed) {
  std::string digits;
  // Other characters are dropped rather than refused: "1-2" becomes "12" and "-5" becomes "5".
  // Text without digits empties the side.
  for (char c : typed) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  auto it = drafts.find(matchId);
  // A new draft starts with both sides empty, and savePlayoff waits until the second side is typed
  // too.
  if (it == drafts.end()) it = drafts.emplace(std::string(matchId), PlayoffDraft{}).first;
  (side == PlayoffSide::A ? it->second.scoreA : it->second.scoreB) = std::move(digits);
  return drafts;
}

PlayoffDrafts editPlayoff(const Tournament& t, PlayoffDrafts drafts, std::string_view matchId) {
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.verbatim || !m.id || *m.id != matchId) continue;
    PlayoffDraft draft{m.scoreA ? formatJsNumber(*m.scoreA) : "",
                       m.scoreB ? formatJsNumber(*m.scoreB) : ""};
    // An existing draft is overwritten, so reopening a match discards its unsaved text in favour
    // of the stored scores.
    drafts.insert_or_assign(std::string(matchId), std::move(draft));
    break;
  }
  return drafts;
}

std::optional<std::string> savePlayoffQuestion(const Tournament& t, const PlayoffDrafts& drafts,
                                               std::string_view matchId) {
  const auto it = drafts.find(matchId);
  if (it == drafts.end()) return std::nullopt;
  const std::optional<double> a = readScore(it->second.scoreA);
  const std::optional<double> b = readScore(it->second.scoreB);
  // A draft that cannot be saved raises no question; savePlayoff, which makes the same test, gives
  // the message.
  if (!a || !b || *a == *b) return std::nullopt;
  const std::vector<std::string> cleared = resultsClearedBy(t.playoffMatches, matchId, *a, *b);
  if (cleared.empty()) return std::nullopt;
  return correctionQuestion(cleared);
}

PlayoffSave savePlayoff(const Tournament& t, const PlayoffDrafts& drafts, std::string_view matchId,
                        std::optional<double> nowMillis) {
  PlayoffSave save{{}, drafts};
  const auto it = drafts.find(matchId);
  // Returns with neither error nor tournament, so an unfinished draft is not treated as a mistake.
  if (it == drafts.end() || it->second.scoreA.empty() || it->second.scoreB.empty()) return save;
  const std::optional<double> a = readScore(it->second.scoreA);
  const std::optional<double> b = readScore(it->second.scoreB);
  // Equal scores are refused because a playoff match needs a winner: 21 to 21 gives the error, 21
  // to 19 goes on.
  if (!a || !b || *a == *b) {
    save.outcome.error = kEnterScores;
    return save;
  }
  // Recording works on a copy, so a refused result leaves nothing half changed to undo.
  std::vector<PlayoffMatch> matches = t.playoffMatches;
  const Status recorded = recordPlayoffResult(matches, matchId, *a, *b);
  if (!recorded) {
    save.outcome.error = recorded.error().empty() ? kCouldNotSave : recorded.error();
    return save;
  }
  // The instant is set only after the result was accepted, and only on the match with this id, not
  // on later matches the result may reach.
  if (nowMillis) {
    for (PlayoffMatch& m : matches) {
      if (!m.verbatim && m.id == matchId) recordResultInstant(m, formatInstant(*nowMillis));
    }
  }
  advanceByes(matches);
  Tournament next = t;
  next.playoffMatches = std::move(matches);
  save.outcome.tournament = std::move(next);
  save.outcome.notice = kResultSaved;
  // `it` points into the caller's `drafts`, not into the copy in `save`, so the entry is erased by
  // key and not by iterator.
  save.drafts.erase(it->first);
  return save;
}

}  // namespace kovarra
