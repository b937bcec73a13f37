/*
 * Builds the units in passes that feed each other: divisions and then pools are indexed by
 * identifier, eligible matches become sortable entries, and the sorted entries are cut into units
 * wherever pool or round changes. Dense numbers come from the size of a container just before it
 * grows, so each number is also an index into the matching list. The lookup keys and the returned
 * team identifiers are views of the tournament's own strings, so the tournament must outlive the
 * result.
 */
#include "core/engine/schedule_units.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace kovarra {

namespace {

// One pool match waiting to be grouped into its unit.
struct Entry {
  std::size_t divisionPosition;
  std::size_t pool;
  double roundNumber;
  std::size_t match;
};

}  // namespace

ScheduleUnits listScheduleUnits(const Tournament& t, const std::vector<bool>* only) {
  ScheduleUnits out;

  std::unordered_map<std::string_view, std::size_t> divisionAt;
  for (std::size_t i = 0; i < t.divisions.size(); ++i) {
    const Division& d = t.divisions[i];
    if (!d.verbatim && d.id) divisionAt.emplace(*d.id, i);
  }

  std::unordered_map<std::string_view, std::size_t> poolNumber;
  std::vector<std::size_t> poolDivision;
  for (std::size_t i = 0; i < t.pools.size(); ++i) {
    const Pool& p = t.pools[i];
    if (p.verbatim || !p.id || !p.divisionId) continue;
    const auto division = divisionAt.find(*p.divisionId);
    if (division == divisionAt.end()) continue;
    // A repeated identifier is skipped before either vector grows, which keeps poolPositions and
    // poolDivision aligned on the same pool number.
    if (!poolNumber.emplace(*p.id, out.poolPositions.size()).second) continue;
    out.poolPositions.push_back(i);
    poolDivision.push_back(division->second);
  }

  std::vector<Entry> entries;
  entries.reserve(t.matches.size());
  for (std::size_t i = 0; i < t.matches.size(); ++i) {
    const Match& m = t.matches[i];
    if (m.verbatim || m.matchType != "pool" || !m.poolId || !m.roundNumber) continue;
    // The mask is indexed by match-list position, so it must be at least as long as that list.
    if (only && !(*only)[i]) continue;
    const auto pool = poolNumber.find(*m.poolId);
    if (pool == poolNumber.end()) continue;
    entries.push_back({poolDivision[pool->second], pool->second, *m.roundNumber, i});
  }
  // Pools are numbered in stored order, so (division, pool number, round)
  // is the unit order; the stable sort keeps match-list order inside a unit.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.divisionPosition, a.pool, a.roundNumber) <
           std::tie(b.divisionPosition, b.pool, b.roundNumber);
  });
  out.matchCount = entries.size();

  std::unordered_map<std::string_view, std::size_t> teamNumber;
  const auto addTeam = [&](ScheduleUnit& unit, const Text& id) {
    if (!id) return;
    // On a repeat, emplace returns the existing entry, so the team keeps its first number.
    const auto [at, added] = teamNumber.emplace(*id, teamNumber.size());
    if (added) out.teamIds.push_back(*id);
    const std::size_t team = at->second;
    if (std::find(unit.teams.begin(), unit.teams.end(), team) == unit.teams.end()) {
      unit.teams.push_back(team);
    }
  };
  for (const Entry& e : entries) {
    // Comparing with the last unit is enough because sorting made equal entries adjacent: (pool 0,
    // round 1), (0, 1), (0, 2) gives two units.
    if (out.units.empty() || out.units.back().pool != e.pool ||
        out.units.back().roundNumber != e.roundNumber) {
      out.units.push_back({e.divisionPosition, e.pool, e.roundNumber, {}, {}});
    }
    ScheduleUnit& unit = out.units.back();
    unit.matches.push_back(e.match);
    addTeam(unit, t.matches[e.match].teamAId);
    addTeam(unit, t.matches[e.match].teamBId);
  }
  out.teamCount = teamNumber.size();
  return out;
}

}  // namespace kovarra
