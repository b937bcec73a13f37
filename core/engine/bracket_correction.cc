#include "core/engine/bracket_correction.h"

#include <algorithm>

#include "core/engine/bracket.h"
#include "core/model/match_state.h"

namespace kovarra {

namespace {

bool known(const Text& teamId) { return teamId && !teamId->empty(); }

PlayoffMatch* findMatch(std::vector<PlayoffMatch>& bracket, const Text& id) {
  if (!id) return nullptr;
  for (PlayoffMatch& m : bracket) {
    if (!m.verbatim && m.id == id) return &m;
  }
  return nullptr;
}

// The feeding match of a side when its winner comes to this match; none for
// the third-place match, whose sides come from losers.
const PlayoffMatch* winnerSource(std::vector<PlayoffMatch>& bracket, const PlayoffMatch& m,
                                 const Text& sourceId) {
  const PlayoffMatch* source = findMatch(bracket, sourceId);
  if (!source || source->winnerAdvancesToId != m.id) return nullptr;
  return source;
}

// The feeding match of a side when its loser comes to this match: the
// semifinals feeding the third-place match.
const PlayoffMatch* loserSource(std::vector<PlayoffMatch>& bracket, const PlayoffMatch& m,
                                const Text& sourceId) {
  const PlayoffMatch* source = findMatch(bracket, sourceId);
  if (!source || source->loserAdvancesToId != m.id) return nullptr;
  return source;
}

// A match decided without being played (a bye, or decided empty) has no
// loser to send on.
bool decidedWithoutLoser(const PlayoffMatch& match) {
  return isDecided(match) && !match.scoreA && !match.scoreB;
}

// Whether side A or B of `m` can never receive a team because the match that
// feeds it was decided without one to send.
bool sideStaysEmpty(std::vector<PlayoffMatch>& bracket, const PlayoffMatch& m,
                    const Text& sourceId) {
  if (const PlayoffMatch* source = winnerSource(bracket, m, sourceId)) {
    return decidedEmpty(*source);
  }
  if (const PlayoffMatch* source = loserSource(bracket, m, sourceId)) {
    return decidedWithoutLoser(*source);
  }
  return false;
}

void fillSlot(std::vector<PlayoffMatch>& bracket, const Text& targetId, const Text& slot,
              const std::string& teamId) {
  PlayoffMatch* target = findMatch(bracket, targetId);
  if (!target) return;
  if (slot == "A") target->teamAId = teamId;
  if (slot == "B") target->teamBId = teamId;
}

std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

void withdrawTeam(std::vector<PlayoffMatch>& bracket, const Text& targetId, const Text& slot,
                  std::vector<std::string>& cleared) {
  PlayoffMatch* target = findMatch(bracket, targetId);
  if (!target) return;
  if (slot == "A") target->teamAId.reset();
  if (slot == "B") target->teamBId.reset();
  // A match that loses a team cannot stay called to a court, and one whose
  // result is withdrawn forgets when it came in.
  if (!isDecided(*target) && !target->winnerId) {
    takeBackFromCourt(*target);
    return;
  }
  clearLiveState(*target);
  if (target->scoreA || target->scoreB) cleared.push_back(target->id.value_or(""));
  target->scoreA.reset();
  target->scoreB.reset();
  target->winnerId.reset();
  markScheduled(*target);
  // Copies: the recursion may reach matches that share nothing with this one,
  // but the links are read before anything else changes.
  const Text winnerTo = target->winnerAdvancesToId;
  const Text winnerSlot = target->winnerSlot;
  const Text loserTo = target->loserAdvancesToId;
  const Text loserSlot = target->loserSlot;
  withdrawTeam(bracket, winnerTo, winnerSlot, cleared);
  withdrawTeam(bracket, loserTo, loserSlot, cleared);
}

bool decidedEmpty(const PlayoffMatch& match) {
  return isDecided(match) && !known(match.winnerId) && !known(match.teamAId) &&
         !known(match.teamBId);
}

bool advancePastEmptyMatches(std::vector<PlayoffMatch>& bracket) {
  bool moved = false;
  for (PlayoffMatch& m : bracket) {
    if (m.verbatim || isDecided(m) || m.winnerId) continue;
    if (m.isBye.value_or(false)) {
      // A first-round bye without any team advances nobody but is decided.
      if (known(m.teamAId) || known(m.teamBId)) continue;
      markDecided(m);
      moved = true;
      continue;
    }
    const bool emptyA = sideStaysEmpty(bracket, m, m.sourceMatchAId);
    const bool emptyB = sideStaysEmpty(bracket, m, m.sourceMatchBId);
    if (emptyA) m.placeholderA = "BYE";
    if (emptyB) m.placeholderB = "BYE";
    if (emptyA && emptyB) {
      markDecided(m);
      moved = true;
      continue;
    }
    const Text team = emptyA ? m.teamBId : emptyB ? m.teamAId : Text();
    if (!known(team)) continue;
    m.winnerId = team;
    markDecided(m);
    const Text target = m.winnerAdvancesToId;
    const Text slot = m.winnerSlot;
    fillSlot(bracket, target, slot, *team);
    moved = true;
  }
  return moved;
}

std::vector<std::string> resultsClearedBy(const std::vector<PlayoffMatch>& bracket,
                                          std::string_view matchId, double scoreA, double scoreB) {
  std::vector<PlayoffMatch> trial = bracket;
  std::vector<std::string> clearedIds;
  if (!recordPlayoffResult(trial, matchId, scoreA, scoreB, &clearedIds).ok()) return {};
  std::vector<std::string> names;
  for (const PlayoffMatch& m : bracket) {
    if (m.verbatim || !m.id ||
        std::find(clearedIds.begin(), clearedIds.end(), *m.id) == clearedIds.end()) {
      continue;
    }
    const std::string stage = m.stage.value_or("");
    const auto sameStage =
        std::count_if(bracket.begin(), bracket.end(), [&](const PlayoffMatch& o) {
          return !o.verbatim && o.divisionId == m.divisionId && o.stage == m.stage;
        });
    names.push_back(sameStage > 1
                        ? stage + " " +
                              std::to_string(static_cast<int>(m.bracketPosition.value_or(0)) + 1)
                        : stage);
  }
  return names;
}

std::string correctionQuestion(const std::vector<std::string>& names) {
  return "Changing this result clears the recorded results of " + joinNames(names) + ". Continue?";
}

}  // namespace kovarra
