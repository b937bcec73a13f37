// The playoff bracket: a division's single-elimination bracket seeded from its
// pool standings. Seeds are taken rank by rank across the pools in a snake
// order; the first round pairs seed n + 1 with seed S − n in a bracket of S
// places (the smallest power of two that holds the playoff teams), missing
// seeds become byes that advance at once, neighbouring positions meet in the
// next round, and the two semifinal losers meet in a third-place match.
// Results move winners, and from the semifinals losers, forward along the
// stored links. Every function here works on plain lists of PlayoffMatch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/engine/standings.h"
#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

// The most teams a bracket takes; larger playoff team counts are refused.
inline constexpr int kMaxPlayoffTeams = 256;

// The smallest power of two that is at least `count` (1 for counts of 1 or
// less). REQUIRES: count <= 2^30.
int bracketSize(int count);

// The name of round `roundIndex` (0-based) of a bracket of `roundCount`
// rounds: "Finals", "Semifinals", "Quarterfinals", "Round of 16", and
// "Opening Round" further from the final.
// REQUIRES: 0 <= roundIndex < roundCount.
std::string stageName(int roundIndex, int roundCount);

// One team entering the bracket.
struct Seed {
  std::string teamId;
  std::string poolId;
  std::string label;  // "{pool_name} #{rank}"
};

// Up to `wanted` seeds from the division's standings (in pool order), seed 1
// first: rank 1 of every pool in pool order, rank 2 in reverse pool order,
// rank 3 in pool order again, and so on.
std::vector<Seed> playoffSeeds(const std::vector<PoolStandings>& standings, std::size_t wanted);

// Checks the division's playoff team count (2 when missing): at least two,
// a whole number, and at most kMaxPlayoffTeams. Answers the count.
Result<int> checkedPlayoffTeamCount(const Division& division);

// The division's new bracket from its standings (in pool order), byes
// already advanced, in list order: the first round by position, each later
// round by position, then the third-place match.
Result<std::vector<PlayoffMatch>> buildBracket(const Division& division,
                                               const std::vector<PoolStandings>& standings,
                                               const IdentifierSource& ids);

// Advances the team of every unplayed bye match into the match its winner
// goes to, until no bye is left to advance. A first-round match without any
// team is decided empty, and a later match fed by one advances its other
// team as a bye (see bracket_correction.h).
void advanceByes(std::vector<PlayoffMatch>& bracket);

// Records the result of match `matchId` and writes its winner, and its loser
// when it has a loser link, into the matches they advance to. A completed
// match may be recorded again: when its winner changes, every later match
// the old teams reached is cleared back to "scheduled" (see
// bracket_correction.h), and the identifiers of those that lost recorded
// scores are appended to `cleared` when given.
// REQUIRES: the scores are whole numbers from 0.
Status recordPlayoffResult(std::vector<PlayoffMatch>& bracket, std::string_view matchId,
                           double scoreA, double scoreB,
                           std::vector<std::string>* cleared = nullptr);

// The whole playoff list with the division's bracket built afresh (other
// divisions' matches first), or none when the division has no playoff match,
// any of its playoff matches has a score, or the bracket cannot be built.
std::optional<std::vector<PlayoffMatch>> rebuildUnplayedBracket(
    const std::vector<PlayoffMatch>& playoffMatches, const Division& division,
    const std::vector<PoolStandings>& standings, const IdentifierSource& ids);

}  // namespace kovarra
