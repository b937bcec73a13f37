/*
 * Computes pool and schedule baselines from the tournament's present records and fills in those a
 * stored tournament lacks. ensureGenerationBaselines walks the divisions, calls buildPoolBaseline
 * for each gap, then calls buildScheduleBaseline once if no schedule baseline exists and some
 * match has a start time. Both builders take pool order and sorted team ids from shared helpers,
 * so baselines taken at different times can be compared directly. Baselines already in the record
 * are carried over, not recomputed.
 */
#include "core/engine/baselines.h"

#include <algorithm>
#include <unordered_map>

#include "core/engine/pool_order.h"

namespace kovarra {

namespace {

const Division* findDivision(const Tournament& t, std::string_view id) {
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id == id) return &d;
  }
  return nullptr;
}

// A pool without an id counts no members: the m.poolId test keeps two missing ids from comparing
// equal.
std::size_t memberCount(const Tournament& t, const Pool& pool) {
  return static_cast<std::size_t>(
      std::count_if(t.poolMemberships.begin(), t.poolMemberships.end(),
                    [&](const PoolMembership& m) { return m.poolId && m.poolId == pool.id; }));
}

DivisionScheduleBaseline snapshot(
    const Tournament& t, const Division& d,
    const std::unordered_map<std::string, std::vector<std::string>>& members) {
  DivisionScheduleBaseline s;
  s.poolCount = d.poolCount;
  s.poolRoundCount = d.poolRoundCount;
  s.startTime = d.startTime;
  s.warmupMinutes = d.warmupMinutes;
  s.gameMinutes = d.gameMinutes;
  s.minimumRestMinutes = d.minimumRestMinutes;
  s.teamIds = sortedTeamIds(t, d.id.value_or(""));
  std::vector<PoolLayoutEntry> layout;
  for (const Pool* p : divisionPools(t, d.id.value_or(""))) {
    PoolLayoutEntry e;
    e.id = p->id;
    e.sortOrder = p->sortOrder;
    std::vector<std::string> ids;
    if (p->id) {
      if (auto it = members.find(*p->id); it != members.end()) ids = it->second;
    }
    // Sorting makes the entry independent of membership row order; a pool without an id or members
    // still gets an entry, with an empty list.
    sortIds(ids);
    e.teamIds = std::move(ids);
    layout.push_back(std::move(e));
  }
  s.pools = std::move(layout);
  return s;
}

}  // namespace

PoolGenerationBaseline buildPoolBaseline(const Tournament& t, std::string_view divisionId) {
  const std::vector<const Pool*> pools = divisionPools(t, divisionId);
  const Division* division = findDivision(t, divisionId);
  PoolGenerationBaseline b;
  b.poolCount =
      division && division->poolCount ? *division->poolCount : static_cast<double>(pools.size());
  b.teamIds = sortedTeamIds(t, divisionId);
  std::vector<double> sizes;
  for (const Pool* p : pools) sizes.push_back(static_cast<double>(memberCount(t, *p)));
  b.poolSizes = std::move(sizes);
  return b;
}

ScheduleGenerationBaseline buildScheduleBaseline(const Tournament& t) {
  const auto members = poolMembers(t);
  ScheduleGenerationBaseline b;
  b.courtCount = t.courtCount;
  DivisionKeyed<DivisionScheduleBaseline> divisions;
  for (const Division& d : t.divisions) {
    // Entries are keyed by id, so a division without one cannot be stored.
    if (d.verbatim || !d.id) continue;
    divisions.set(*d.id, snapshot(t, d, members));
  }
  b.divisions = std::move(divisions);
  return b;
}

CompletedBaselines ensureGenerationBaselines(Tournament t) {
  // A record with no generation block counts as changed even if nothing is added to it below.
  bool changed = !t.generation.has_value();
  const GenerationBaseline current = t.generation.value_or(GenerationBaseline{});
  DivisionKeyed<PoolGenerationBaseline> pools =
      current.pools.value_or(DivisionKeyed<PoolGenerationBaseline>{});
  for (const Division& d : t.divisions) {
    if (d.verbatim || !d.id || pools.find(*d.id)) continue;
    if (divisionPools(t, *d.id).empty()) continue;
    pools.set(*d.id, buildPoolBaseline(t, *d.id));
    changed = true;
  }
  std::optional<ScheduleGenerationBaseline> schedule = current.schedule;
  if (!schedule && std::any_of(t.matches.begin(), t.matches.end(),
                               [](const Match& m) { return m.scheduledStartTime.has_value(); })) {
    schedule = buildScheduleBaseline(t);
    changed = true;
  }
  if (!changed) return {std::move(t), false};
  // The block is built anew from pools and schedule, so other keys the old one held are dropped;
  // the early return above leaves them in place.
  GenerationBaseline completed;
  completed.pools = std::move(pools);
  completed.schedule = std::move(schedule);
  t.generation = std::move(completed);
  return {std::move(t), true};
}

}  // namespace kovarra
