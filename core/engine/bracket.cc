/*
 * Turns pool standings into a linked single-elimination bracket and moves teams along its links as
 * results arrive. Building checks the team count, takes the seeds, pairs them, creates the matches
 * round by round and last of all settles the byes. The match list is the only state: links are
 * identifiers looked up in that list, not pointers. Recording a result fills the matches it feeds
 * but settles no bye there, so advanceByes has to run again afterwards.
 */
#include "core/engine/bracket.h"

#include <algorithm>
#include <cmath>

#include "core/engine/bracket_correction.h"
#include "core/engine/bracket_pairing.h"
#include "core/model/match_state.h"
#include "core/text/utf8.h"

namespace kovarra {

namespace {

constexpr const char* kTooFewTeams = "At least two teams are needed to create playoffs.";
constexpr const char* kTied = "Playoff scores cannot be tied.";
constexpr const char* kNotReady = "This playoff match is not ready for a result.";

// A side's team is known when it names a team.
bool known(const Text& teamId) { return teamId && !teamId->empty(); }

// The sentence with the division's name in front, when it has one.
std::string aboutDivision(const Division& division, std::string_view sentence) {
  // The view must not outlive the name it trims: keep the name first.
  const std::string full = division.name.value_or("");
  const std::string_view name = trim(full);
  if (name.empty()) return std::string(sentence);
  std::string out(name);
  out += ": ";
  out += sentence;
  return out;
}

// Scans the list in order. The answer points into the vector, so it must not be kept across
// anything that adds or removes matches.
PlayoffMatch* findMatch(std::vector<PlayoffMatch>& bracket, std::string_view id) {
  for (PlayoffMatch& m : bracket) {
    if (!m.verbatim && m.id && *m.id == id) return &m;
  }
  return nullptr;
}

// Writes `teamId` into side `slot` ("A" or "B") of match `targetId`; a
// missing match or an unknown slot takes nothing.
void fillSlot(std::vector<PlayoffMatch>& bracket, const Text& targetId, const Text& slot,
              const std::string& teamId) {
  if (!targetId) return;
  PlayoffMatch* target = findMatch(bracket, *targetId);
  if (!target) return;
  if (slot == "A") target->teamAId = teamId;
  if (slot == "B") target->teamBId = teamId;
}

// Goes by the rank stored in the row, not by its place in the list; of rows sharing a rank the
// first is taken.
const StandingsRow* rowOfRank(const PoolStandings& pool, int rank) {
  for (const StandingsRow& row : pool.rows) {
    if (row.rank == rank) return &row;
  }
  return nullptr;
}

}  // namespace

int bracketSize(int count) {
  int size = 1;
  while (size < count) size *= 2;
  return size;
}

std::string stageName(int roundIndex, int roundCount) {
  // Counts rounds back from the final: round 0 of 3 is at distance 2, "Quarterfinals". Distances
  // of 4 and more share one name, so a name alone does not identify a round.
  switch (roundCount - 1 - roundIndex) {
    case 0:
      return "Finals";
    case 1:
      return "Semifinals";
    case 2:
      return "Quarterfinals";
    case 3:
      return "Round of 16";
    default:
      return "Opening Round";
  }
}

std::vector<Seed> playoffSeeds(const std::vector<PoolStandings>& standings, std::size_t wanted) {
  std::vector<Seed> seeds;
  std::size_t deepest = 0;
  for (const PoolStandings& pool : standings) deepest = std::max(deepest, pool.rows.size());
  const std::size_t poolCount = standings.size();
  // Both loops test the wanted count, so seeding can stop in the middle of a rank: three pools of
  // three and wanted = 4 give A1, B1, C1, C2.
  for (std::size_t rank = 1; rank <= deepest && seeds.size() < wanted; ++rank) {
    for (std::size_t k = 0; k < poolCount && seeds.size() < wanted; ++k) {
      const PoolStandings& pool = standings[rank % 2 == 1 ? k : poolCount - 1 - k];
      const StandingsRow* row = rowOfRank(pool, static_cast<int>(rank));
      // A pool too short for this rank uses up no seed number, so the seeds stay free of gaps.
      if (!row) continue;
      seeds.push_back({row->teamId, pool.poolId, pool.poolName + " #" + std::to_string(rank)});
    }
  }
  return seeds;
}

Result<int> checkedPlayoffTeamCount(const Division& division) {
  const double count = division.playoffTeamCount.value_or(DIVISION_DEFAULTS.playoffTeamCount);
  // This runs before the whole-number check, so 1.5 is reported as too few teams. NaN compares
  // false here and is caught by the next check; infinity passes both and meets the upper limit.
  if (count < 2) return Failure{kTooFewTeams};
  if (std::isnan(count) || (std::isfinite(count) && std::floor(count) != count)) {
    return Failure{aboutDivision(division, "The number of playoff teams must be a whole number.")};
  }
  if (count > kMaxPlayoffTeams) {
    return Failure{aboutDivision(division, "The number of playoff teams cannot be more than " +
                                               std::to_string(kMaxPlayoffTeams) + ".")};
  }
  return static_cast<int>(count);
}

Result<std::vector<PlayoffMatch>> buildBracket(const Division& division,
                                               const std::vector<PoolStandings>& standings,
                                               const IdentifierSource& ids) {
  const Result<int> count = checkedPlayoffTeamCount(division);
  if (!count) return count.failure();
  const std::vector<Seed> seeds = playoffSeeds(standings, static_cast<std::size_t>(count.value()));
  // The size follows the configured count, not the seeds found: a count of 8 with three teams
  // still makes eight places, five of them empty.
  const int size = bracketSize(count.value());
  int roundCount = 0;
  while ((1 << roundCount) < size) ++roundCount;

  // Sets what all matches share and draws one identifier from `ids` per call. It leaves isBye
  // unset, which advanceByes reads as false; only the first round sets it.
  auto newMatch = [&](int roundIndex, int position, const std::string& stage) {
    PlayoffMatch m;
    m.id = createIdentifier("playoff", ids);
    m.divisionId = division.id;
    m.matchType = "playoff";
    m.roundNumber = roundIndex + 1;
    markScheduled(m);
    m.stage = stage;
    m.bracketPosition = position;
    return m;
  };

  std::vector<std::vector<PlayoffMatch>> rounds(static_cast<std::size_t>(roundCount));
  const std::string firstStage = stageName(0, roundCount);
  const std::vector<std::size_t> opponents = firstRoundOpponents(seeds, size);
  for (int n = 0; n < size / 2; ++n) {
    PlayoffMatch m = newMatch(0, n, firstStage);
    const std::size_t a = static_cast<std::size_t>(n);
    const std::size_t b = opponents[a];
    if (a < seeds.size()) m.teamAId = seeds[a].teamId;
    m.placeholderA = a < seeds.size() ? seeds[a].label : "BYE";
    if (b < seeds.size()) m.teamBId = seeds[b].teamId;
    m.placeholderB = b < seeds.size() ? seeds[b].label : "BYE";
    // Also true when both seeds are missing: with three seeds in eight places, position 3 pairs
    // indexes 3 and 4, both past the end.
    m.isBye = a >= seeds.size() || b >= seeds.size();
    rounds[0].push_back(std::move(m));
  }
  for (int i = 1; i < roundCount; ++i) {
    const std::string stage = stageName(i, roundCount);
    // This reference holds while round i grows, because the outer vector got its full length
    // beforehand.
    std::vector<PlayoffMatch>& previous = rounds[static_cast<std::size_t>(i - 1)];
    for (int position = 0; position < size >> (i + 1); ++position) {
      PlayoffMatch m = newMatch(i, position, stage);
      PlayoffMatch& feedA = previous[static_cast<std::size_t>(2 * position)];
      PlayoffMatch& feedB = previous[static_cast<std::size_t>(2 * position + 1)];
      m.sourceMatchAId = feedA.id;
      m.sourceMatchBId = feedB.id;
      m.placeholderA = "Winner of " + *feedA.stage + " " + std::to_string(2 * position + 1);
      m.placeholderB = "Winner of " + *feedB.stage + " " + std::to_string(2 * position + 2);
      // Links are stored in both directions: these forward ones move teams, while the source links
      // let the correction code see that a feeding match was decided empty.
      feedA.winnerAdvancesToId = m.id;
      feedA.winnerSlot = "A";
      feedB.winnerAdvancesToId = m.id;
      feedB.winnerSlot = "B";
      rounds[static_cast<std::size_t>(i)].push_back(std::move(m));
    }
  }

  std::vector<PlayoffMatch> bracket;
  for (std::vector<PlayoffMatch>& round : rounds) {
    for (PlayoffMatch& m : round) bracket.push_back(std::move(m));
  }
  if (roundCount >= 2) {
    // The two semifinals come right before the final, which is last.
    PlayoffMatch third = newMatch(roundCount - 1, 0, "Third Place");
    const std::size_t finalIndex = bracket.size() - 1;
    PlayoffMatch& semi1 = bracket[finalIndex - 2];
    PlayoffMatch& semi2 = bracket[finalIndex - 1];
    third.sourceMatchAId = semi1.id;
    third.sourceMatchBId = semi2.id;
    third.placeholderA = "Loser of Semifinal 1";
    third.placeholderB = "Loser of Semifinal 2";
    // The semifinals are linked before the push_back below, which may move the list's elements and
    // leave these references dangling.
    semi1.loserAdvancesToId = third.id;
    semi1.loserSlot = "A";
    semi2.loserAdvancesToId = third.id;
    semi2.loserSlot = "B";
    bracket.push_back(std::move(third));
  }
  // Comes last because settling byes follows the finished links, those of the third-place match
  // included.
  advanceByes(bracket);
  return bracket;
}

void advanceByes(std::vector<PlayoffMatch>& bracket) {
  bool moved = true;
  while (moved) {
    moved = false;
    for (std::size_t i = 0; i < bracket.size(); ++i) {
      PlayoffMatch& m = bracket[i];
      // Matches already decided are skipped, and each change decides one more, so the outer loop
      // comes to an end.
      if (m.verbatim || !m.isBye.value_or(false) || m.winnerId || isDecided(m)) {
        continue;
      }
      const Text team = known(m.teamAId) ? m.teamAId : known(m.teamBId) ? m.teamBId : Text();
      // A bye with no team on either side is left to advancePastEmptyMatches, which decides it
      // without a winner.
      if (!team) continue;
      m.winnerId = team;
      markDecided(m);
      const Text target = m.winnerAdvancesToId;
      const Text slot = m.winnerSlot;
      fillSlot(bracket, target, slot, *team);
      moved = true;
    }
    moved = advancePastEmptyMatches(bracket) || moved;
  }
}

Status recordPlayoffResult(std::vector<PlayoffMatch>& bracket, std::string_view matchId,
                           double scoreA, double scoreB, std::vector<std::string>* cleared) {
  // Both refusals come before the first write, so a refused result leaves the bracket as it was.
  if (scoreA == scoreB) return Failure{kTied};
  PlayoffMatch* m = findMatch(bracket, matchId);
  if (!m || !known(m->teamAId) || !known(m->teamBId)) return Failure{kNotReady};
  // Read before the match is marked decided below; it stays empty for a first result, which
  // therefore withdraws nothing.
  const Text previousWinner = isDecided(*m) ? m->winnerId : Text();
  m->scoreA = scoreA;
  m->scoreB = scoreB;
  markDecided(*m);
  const std::string winner = scoreA > scoreB ? *m->teamAId : *m->teamBId;
  const std::string loser = scoreA > scoreB ? *m->teamBId : *m->teamAId;
  m->winnerId = winner;
  // Copies: filling a slot may touch this very match.
  const Text winnerTo = m->winnerAdvancesToId;
  const Text winnerSlot = m->winnerSlot;
  const Text loserTo = m->loserAdvancesToId;
  const Text loserSlot = m->loserSlot;
  if (previousWinner && previousWinner != winner) {
    // A correction that swaps winner and loser: the later matches these two
    // teams reached lose what was decided with the old teams.
    std::vector<std::string> clearedHere;
    // Withdrawing must precede the fillSlot calls below: it empties the same sides, and would wipe
    // the new teams if it ran after them.
    withdrawTeam(bracket, winnerTo, winnerSlot, clearedHere);
    withdrawTeam(bracket, loserTo, loserSlot, clearedHere);
    if (cleared) cleared->insert(cleared->end(), clearedHere.begin(), clearedHere.end());
  }
  fillSlot(bracket, winnerTo, winnerSlot, winner);
  fillSlot(bracket, loserTo, loserSlot, loser);
  return {};
}

std::optional<std::vector<PlayoffMatch>> rebuildUnplayedBracket(
    const std::vector<PlayoffMatch>& playoffMatches, const Division& division,
    const std::vector<PoolStandings>& standings, const IdentifierSource& ids) {
  // Two missing identifiers compare equal, so without this check every match lacking a division
  // would be taken for this one's.
  if (!division.id) return std::nullopt;
  std::vector<PlayoffMatch> rebuilt;
  bool hasBracket = false;
  for (const PlayoffMatch& m : playoffMatches) {
    if (!m.verbatim && m.divisionId == division.id) {
      // Tests whether a score is present, so a recorded 0 blocks the rebuild too. Byes are decided
      // without scores and do not.
      if (m.scoreA || m.scoreB) return std::nullopt;
      hasBracket = true;
    } else {
      rebuilt.push_back(m);
    }
  }
  if (!hasBracket) return std::nullopt;
  Result<std::vector<PlayoffMatch>> bracket = buildBracket(division, standings, ids);
  if (!bracket) return std::nullopt;
  for (PlayoffMatch& m : bracket.value()) rebuilt.push_back(std::move(m));
  return rebuilt;
}

}  // namespace kovarra
