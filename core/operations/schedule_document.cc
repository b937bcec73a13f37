/*
 * Turns the tournament into the input of the pool play schedule document. For each covered
 * division it collects the pool matches, passes them through the schedule screen's own filter and
 * row builder, and regroups the rows into rounds and time slots. Teams and pools are resolved to
 * names on the way, with fallback words where a name is missing. The grouping depends on the
 * entries being sorted first, so those steps must stay in this order.
 */
#include "core/operations/schedule_document.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/operations/display.h"
#include "core/operations/schedule_view.h"
#include "core/operations/view_scope.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// A missing team, a missing name and a name of blanks alone end as "TBD". The parts are split
// after the name is settled, so they agree with it.
ScheduleTeamLine teamLine(const TeamsById& teams, const Text& teamId) {
  ScheduleTeamLine line{"TBD", {}};
  if (const Team* team = teams(teamId); team && team->name) {
    const std::string_view name = trim(*team->name);
    if (!name.empty()) line.name = std::string(name);
  }
  line.nameParts = teamNameParts(line.name);
  return line;
}

std::string poolNameOf(const Tournament& t, const Text& poolId) {
  // A match without a pool id, or whose pool has no name, ends at the fallback below.
  for (const Pool& p : t.pools)
    if (poolId && p.id == poolId && p.name) return *p.name;
  return "Pool";
}

bool startsEarlier(const ScheduleEntry& a, const ScheduleEntry& b) {
  const int byTime = compareUtf16(a.scheduledStartTime, b.scheduledStartTime);
  if (byTime != 0) return byTime < 0;
  // A match without a court counts as court 0 and so comes before court 1 at the same time.
  const double courtA = a.courtNumber.value_or(0), courtB = b.courtNumber.value_or(0);
  if (courtA != courtB) return courtA < courtB;
  return compareUtf16(a.id, b.id) < 0;
}

// `rows` are the schedule rows of the division's pool matches, completed ones
// included: the same rows, clock times and courts the schedule screen shows.
DivisionScheduleModel divisionModel(const Tournament& t, const TeamsById& teams, const Division& d,
                                    const std::vector<ScheduleRow>& rows) {
  DivisionScheduleModel model;
  model.divisionName = d.name.value_or("");
  std::vector<const Pool*> pools;
  for (const Pool& p : t.pools)
    if (p.divisionId == d.id) pools.push_back(&p);
  // Pools without a sort order count as 0, and ties keep the tournament's stored order because the
  // sort is stable.
  std::stable_sort(pools.begin(), pools.end(), [](const Pool* a, const Pool* b) {
    return a->sortOrder.value_or(0) < b->sortOrder.value_or(0);
  });
  for (const Pool* p : pools) {
    SchedulePool pool{p->name.value_or("Pool"), {}};
    // Team lines follow the stored order of the memberships; one whose team cannot be found still
    // takes a line, as "TBD".
    for (const PoolMembership& m : t.poolMemberships)
      if (m.poolId == p->id) pool.teams.push_back(teamLine(teams, m.teamId));
    model.pools.push_back(std::move(pool));
  }
  // Each entry keeps its row's clock time. The rows already run by start
  // time then court; the stable sort only settles matches that share both
  // (by id) and start times that order differently as UTF-16.
  std::vector<std::pair<ScheduleEntry, std::string>> entries;
  for (const ScheduleRow& row : rows) {
    const Match& m = *row.match;
    // A start time can be present yet empty; such a match is left out and does not add to
    // matchCount.
    if (m.scheduledStartTime->empty()) continue;
    entries.emplace_back(
        ScheduleEntry{row.matchId, poolNameOf(t, m.poolId), m.roundNumber.value_or(0),
                      *m.scheduledStartTime, m.courtNumber, teamLine(teams, m.teamAId),
                      teamLine(teams, m.teamBId)},
        row.time);
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return startsEarlier(a.first, b.first); });
  model.matchCount = entries.size();
  // The map runs the rounds in ascending order, with matches lacking a round number first, under
  // 0. Appending in sorted order keeps each round's entries sorted as well.
  std::map<double, std::vector<std::pair<ScheduleEntry, std::string>>> byRound;
  for (auto& entry : entries) byRound[entry.first.roundNumber].push_back(std::move(entry));
  for (auto& [round, roundEntries] : byRound) {
    ScheduleRoundBlock block{round, {}};
    for (auto& [e, time] : roundEntries) {
      // Comparing with the last slot alone is enough because equal start times are adjacent.
      // Entries at 09:00 on court 1, 09:00 on court 2 and 09:30 on court 1 make two slots, of two
      // matches and one. The slot takes its start time before the entry is moved into it.
      if (block.timeSlots.empty() ||
          block.timeSlots.back().scheduledStartTime != e.scheduledStartTime)
        block.timeSlots.push_back(ScheduleTimeSlot{e.scheduledStartTime, time, {}});
      block.timeSlots.back().matches.push_back(std::move(e));
    }
    model.rounds.push_back(std::move(block));
  }
  return model;
}

// The pool matches of the division, as the schedule screen's scope reads them.
std::vector<const Match*> divisionPoolMatches(const Tournament& t, const Division& d) {
  std::vector<const Match*> matches;
  for (const Match& m : t.matches)
    if (isPoolMatch(m) && m.divisionId == d.id) matches.push_back(&m);
  return matches;
}

}  // namespace

PoolScheduleInput poolScheduleInput(const Tournament& t,
                                    const std::vector<std::string>& divisionIds) {
  PoolScheduleInput input;
  input.title = t.name + " schedule";
  input.tournamentName = t.name;
  input.dateLine = formatTournamentDate(t.date);
  if (!t.location.empty()) input.dateLine += " · " + t.location;
  input.courtCount = t.courtCount;
  const TeamsById teams(t);
  // Walking the tournament's divisions, not the ids, gives the stored order and keeps a repeated
  // id from adding a division twice. Ids that fit no division are ignored.
  for (const Division& d : t.divisions) {
    if (std::find(divisionIds.begin(), divisionIds.end(), d.id.value_or("")) != divisionIds.end())
      input.divisions.push_back(divisionModel(
          t, teams, d, scheduleRows(t, scheduledMatches(divisionPoolMatches(t, d)), true)));
  }
  return input;
}

}  // namespace kovarra
