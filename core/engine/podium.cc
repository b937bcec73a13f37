/*
 * Works out a division's first three places from its bracket or its pool standings. divisionPodium
 * chooses the source through playsOff; the bracket path looks up the final and the third-place
 * match by stage, and turns to the standings merged across pools only for a third place that has
 * no match. Nothing is kept between calls: the input is only read, and team ids are copied into
 * the result.
 */
#include "core/engine/podium.h"

#include <algorithm>
#include <set>

#include "core/model/match_state.h"

namespace kovarra {
namespace {

bool known(const Text& teamId) { return teamId && !teamId->empty(); }

// A team that has not played counts as 0, which avoids dividing by zero and puts it level with a
// team that lost every match.
double winRatio(const StandingsRow& row) {
  return row.played > 0 ? static_cast<double>(row.wins) / row.played : 0;
}

// True when `a` goes before `b` across pools (their pools' positions break
// what the records leave equal).
bool aheadAcrossPools(const StandingsRow& a, std::size_t poolA, const StandingsRow& b,
                      std::size_t poolB) {
  if (winRatio(a) != winRatio(b)) return winRatio(a) > winRatio(b);
  if (a.differential != b.differential) return a.differential > b.differential;
  if (a.rank != b.rank) return a.rank < b.rank;
  return poolA < poolB;
}

// The final: the "Finals" match furthest into the bracket.
const PlayoffMatch* finalOf(const std::vector<const PlayoffMatch*>& bracket) {
  const PlayoffMatch* found = nullptr;
  for (const PlayoffMatch* m : bracket) {
    if (m->verbatim || m->stage != "Finals") continue;
    // A missing round counts as 0, and on equal rounds the match listed first stays.
    if (!found || m->roundNumber.value_or(0) > found->roundNumber.value_or(0)) found = m;
  }
  return found;
}

const PlayoffMatch* thirdPlaceOf(const std::vector<const PlayoffMatch*>& bracket) {
  for (const PlayoffMatch* m : bracket) {
    if (!m->verbatim && m->stage == "Third Place") return m;
  }
  return nullptr;
}

PodiumPlace decided(std::string teamId) { return PodiumPlace{PlaceState::decided, teamId}; }
PodiumPlace pending() { return PodiumPlace{PlaceState::pending, {}}; }
PodiumPlace vacant() { return PodiumPlace{PlaceState::vacant, {}}; }

// Place `index` (0-based) of the teams across pools, leaving out `skip`.
PodiumPlace fromStandings(const PodiumInput& input, std::size_t index,
                          const std::set<std::string>& skip) {
  std::vector<const StandingsRow*> rows;
  // Teams are left out before the index is applied: with the order A1, B1, A2 and A1 and B1
  // skipped, place 0 is A2.
  for (const StandingsRow* row : standingsAcrossPools(input.standings)) {
    if (!skip.count(row->teamId)) rows.push_back(row);
  }
  // Without pools nothing is known yet; with them, a place past the last
  // team is nobody's.
  if (input.standings.empty()) return pending();
  // Comes before the poolPlayOver test, so a two-team pool leaves third vacant even while it is
  // still playing.
  if (index >= rows.size()) return vacant();
  return input.poolPlayOver ? decided(rows[index]->teamId) : pending();
}

Podium bracketPodium(const PodiumInput& input) {
  Podium podium;
  podium.source = PodiumSource::bracket;
  const PlayoffMatch* final = finalOf(input.bracket);
  if (!final) return podium;  // no bracket yet
  if (isDecided(*final)) {
    if (known(final->winnerId)) {
      podium.places[0] = decided(*final->winnerId);
      // The loser is whichever side is not the winner; after a bye that side is empty and second
      // place becomes vacant.
      const Text& other = final->teamAId == final->winnerId ? final->teamBId : final->teamAId;
      podium.places[1] = known(other) ? decided(*other) : vacant();
    } else {
      podium.places[0] = podium.places[1] = vacant();
    }
  }
  if (const PlayoffMatch* third = thirdPlaceOf(input.bracket)) {
    if (isDecided(*third)) {
      podium.places[2] = known(third->winnerId) ? decided(*third->winnerId) : vacant();
    }
    // Returns even when the match is undecided, so third stays pending instead of being filled
    // from the standings.
    return podium;
  }
  // Finals alone: third is the best team that did not play in the bracket.
  std::set<std::string> inBracket;
  for (const PlayoffMatch* m : input.bracket) {
    if (known(m->teamAId)) inBracket.insert(*m->teamAId);
    if (known(m->teamBId)) inBracket.insert(*m->teamBId);
  }
  podium.places[2] = fromStandings(input, 0, inBracket);
  return podium;
}

}  // namespace

bool playsOff(const Division& division, const std::vector<const PlayoffMatch*>& bracket) {
  const bool anyMatch = std::any_of(bracket.begin(), bracket.end(),
                                    [](const PlayoffMatch* m) { return !m->verbatim; });
  return anyMatch || division.playoffTeamCount.value_or(2) >= 2;
}

std::vector<const StandingsRow*> standingsAcrossPools(const std::vector<PoolStandings>& standings) {
  // `next[p]` is the first row of pool p not yet taken. Only these front rows are compared, which
  // is what keeps each pool's own order.
  std::vector<std::size_t> next(standings.size(), 0);
  std::vector<const StandingsRow*> order;
  while (true) {
    std::size_t best = standings.size();
    for (std::size_t p = 0; p < standings.size(); ++p) {
      if (next[p] >= standings[p].rows.size()) continue;
      if (best == standings.size() ||
          aheadAcrossPools(standings[p].rows[next[p]], p, standings[best].rows[next[best]], best)) {
        best = p;
      }
    }
    // `best` still at the pool count means every pool is used up, or there were none. The returned
    // pointers refer to rows in `standings`, which must outlive them.
    if (best == standings.size()) return order;
    order.push_back(&standings[best].rows[next[best]++]);
  }
}

Podium divisionPodium(const PodiumInput& input) {
  if (playsOff(*input.division, input.bracket)) return bracketPodium(input);
  Podium podium;
  podium.source = PodiumSource::standings;
  for (std::size_t i = 0; i < podium.places.size(); ++i)
    podium.places[i] = fromStandings(input, i, {});
  return podium;
}

}  // namespace kovarra
