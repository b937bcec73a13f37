// The support of the schedule tests (see schedule_test_support.h). Named
// *_test.cc so that it is built into the test program only.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/engine/schedule_test_support.h"
#include "core/model/dates.h"

namespace kovarra::schedule_test {

namespace {

// Negative infinity loses to a real instant in a maximum and stays the same when rest is added, so
// an untouched court, team or pool holds nothing back.
constexpr double kUnset = -std::numeric_limits<double>::infinity();

}  // namespace

Builder::Builder(double courtCount) {
  t.id = "t";
  t.name = "Spring Open";
  t.date = "2025-05-03";
  t.courtCount = courtCount;
  t.createdAt = t.updatedAt = "2025-05-01T12:00:00.000Z";
}

Builder& Builder::division(const std::string& id, const std::string& name,
                           std::optional<std::string> startTime, double warmup, double game,
                           double rest) {
  Division d;
  d.id = id;
  d.tournamentId = t.id;
  d.name = name;
  d.startTime = std::move(startTime);
  d.poolCount = 2;
  d.poolRoundCount = 3;
  d.warmupMinutes = warmup;
  d.gameMinutes = game;
  d.minimumRestMinutes = rest;
  d.playoffTeamCount = 2;
  t.divisions.push_back(std::move(d));
  return *this;
}

// Adds the pool, its teams and memberships, and then its matches by turning the circle in the
// given order, without a shuffle, so tests can tell the pairings in advance. Teams a, b, c in pool
// p give b against c in round 1 as match "p-r1-0"; the counter skips the bye, so the numbers have
// no gaps.
Builder& Builder::pool(const std::string& id, const std::string& divisionId,
                       const std::string& name, const std::vector<std::string>& teams, int rounds,
                       double sortOrder) {
  Pool p;
  p.id = id;
  p.divisionId = divisionId;
  p.name = name;
  p.sortOrder = sortOrder;
  t.pools.push_back(std::move(p));
  for (const std::string& team : teams) {
    Team record;
    record.id = team;
    record.divisionId = divisionId;
    record.name = "Team " + team;
    t.teams.push_back(std::move(record));
    PoolMembership m;
    m.poolId = id;
    m.teamId = team;
    t.poolMemberships.push_back(std::move(m));
  }
  if (teams.size() < 2) return *this;
  std::vector<std::string> circle = teams;
  if (circle.size() % 2 == 1) circle.push_back("");  // the bye
  const std::size_t n = circle.size();
  for (int round = 1; round <= rounds; ++round) {
    int k = 0;
    for (std::size_t r = 0; r < n / 2; ++r) {
      const std::string& a = circle[r];
      const std::string& b = circle[n - 1 - r];
      if (a.empty() || b.empty()) continue;
      match(id + "-r" + std::to_string(round) + "-" + std::to_string(k++), id, round, a, b);
    }
    std::rotate(circle.begin() + 1, circle.end() - 1, circle.end());
  }
  return *this;
}

// The division is copied from the pool with this identifier, so the pool must have been added
// first; otherwise the match is left without a division.
Builder& Builder::match(const std::string& id, const std::string& poolId, double round,
                        const std::string& teamA, const std::string& teamB) {
  Match m;
  m.id = id;
  for (const Pool& p : t.pools) {
    if (p.id == poolId) m.divisionId = p.divisionId;
  }
  m.matchType = "pool";
  m.poolId = poolId;
  m.roundNumber = round;
  m.teamAId = teamA;
  m.teamBId = teamB;
  m.status = "scheduled";
  t.matches.push_back(std::move(m));
  return *this;
}

std::vector<std::string> teamIds(const std::string& prefix, int count) {
  std::vector<std::string> ids;
  for (int i = 1; i <= count; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}

// The choices share one generator, so adding, removing or moving a draw changes what is drawn
// after it and gives a seed another tournament.
Generated generateTournament(std::mt19937& rng, const Shape& shape) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static const char* const kStarts[] = {"2025-05-03T09:00", "2025-05-03T09:30", "2025-05-03T10:00",
                                        "2025-05-03T08:45", "09:15"};
  static const double kMinutes[] = {0, 1, 2, 2.5, 3, 5, 7.5, 10, 13, 15, 20};

  // Build every pool first, then store them in a shuffled order.
  struct PoolPlan {
    std::string id, divisionId;
    std::vector<std::string> teams;
    int rounds;
    double sortOrder;
  };
  Builder b(1);
  std::vector<PoolPlan> plans;
  const int divisions = pick(1, shape.maxDivisions);
  for (int d = 0; d < divisions; ++d) {
    const std::string did = "d" + std::to_string(d);
    // The index ranges lean on the ascending table: warm-up is 0 to 7.5 minutes, game 5 to 20, and
    // rest takes the whole range. A slot is therefore at least 5 minutes long. The last start has
    // no date, which exercises the fallback to 1970.
    b.division(did, "Division " + std::to_string(d), kStarts[pick(0, 4)], kMinutes[pick(0, 6)],
               kMinutes[pick(5, 10)], kMinutes[pick(0, 10)]);
    const int rounds = pick(1, shape.maxRounds);
    const int pools = pick(shape.minPools, shape.maxPools);
    for (int p = 0; p < pools; ++p) {
      const std::string pid = did + "p" + std::to_string(p);
      plans.push_back(
          {pid, did, teamIds(pid + "t", pick(shape.minTeams, shape.maxTeams)), rounds, double(p)});
    }
  }
  std::shuffle(plans.begin(), plans.end(), rng);

  Generated g;
  for (const PoolPlan& plan : plans) g.unsharedPools.insert(plan.id);
  // Sometimes a team of one pool also plays in another pool (as after a
  // team moved between divisions without clearing its matches).
  if (plans.size() >= 2 && pick(0, 3) == 0) {
    PoolPlan& into = plans[0];
    // The swap happens before matches are built, so the shared team really plays in both pools and
    // can hold up either one. Both pools leave unsharedPools, since each now has a team that plays
    // elsewhere.
    into.teams[0] = plans[1].teams[0];
    g.unsharedPools.erase(plans[0].id);
    g.unsharedPools.erase(plans[1].id);
  }
  for (const PoolPlan& plan : plans) {
    b.pool(plan.id, plan.divisionId, "Pool " + plan.id, plan.teams, plan.rounds, plan.sortOrder);
  }
  // The teams list got the shared team twice; keep the first.
  std::set<std::string> seen;
  std::erase_if(b.t.teams, [&](const Team& team) { return !seen.insert(*team.id).second; });
  if (pick(0, 1) == 0) std::shuffle(b.t.matches.begin(), b.t.matches.end(), rng);

  std::size_t largest = 1;
  // Half the team count, rounded down, is the number of matches in a round: 5 teams play 2.
  // Starting from the largest such number means no generated round outnumbers the courts, with or
  // without spare ones.
  for (const PoolPlan& plan : plans) largest = std::max(largest, plan.teams.size() / 2);
  b.t.courtCount = static_cast<double>(largest) + pick(0, shape.spareCourts);
  g.t = std::move(b.t);
  return g;
}

namespace {

struct RefUnit {
  std::size_t divisionPosition;
  const Division* division;
  std::string poolId;
  double round;
  std::vector<std::size_t> matches;
};

// Lists pool rounds by division, then pool, both in stored order, then by ascending round, which
// the set provides. The order matters because ties in readiness go to the earlier unit. Matches
// keep their stored order within a unit, and that decides which court each one gets. A pool match
// must have a round number.
std::vector<RefUnit> listUnits(const Tournament& t) {
  std::vector<RefUnit> units;
  for (std::size_t d = 0; d < t.divisions.size(); ++d) {
    for (const Pool& p : t.pools) {
      if (p.divisionId != t.divisions[d].id) continue;
      std::set<double> rounds;
      for (const Match& m : t.matches) {
        if (m.matchType == "pool" && m.poolId == p.id) rounds.insert(*m.roundNumber);
      }
      for (double r : rounds) {
        RefUnit unit{d, &t.divisions[d], *p.id, r, {}};
        for (std::size_t i = 0; i < t.matches.size(); ++i) {
          const Match& m = t.matches[i];
          if (m.matchType == "pool" && m.poolId == p.id && m.roundNumber == r) {
            unit.matches.push_back(i);
          }
        }
        units.push_back(std::move(unit));
      }
    }
  }
  return units;
}

double minutes(const Number& value, double fallback) { return value.value_or(fallback) * 60000; }

}  // namespace

// Uses the same formula as the placer's own limit, so both give up after the same number of
// passes: 3 units allow 40.
std::size_t builderPassLimit(const Tournament& t) { return listUnits(t).size() * 10 + 10; }

// Schedules by plain scans, working out each unplaced unit's readiness afresh in every pass, where
// the placer keeps it up to date in a search tree. The two can then be compared as separate routes
// to one result. Start times must be readable and both teams of a pool match set.
ReferenceSchedule referenceSchedule(const Tournament& t, std::size_t passLimit) {
  const std::vector<RefUnit> units = listUnits(t);
  ReferenceSchedule out;
  out.matches = t.matches;
  for (Match& m : out.matches) {
    m.courtNumber.reset();
    m.scheduledStartTime.reset();
  }

  std::vector<double> courtFree(static_cast<std::size_t>(t.courtCount), kUnset);
  std::map<std::string, double> teamReady;
  std::map<std::string, double> poolMark;
  std::vector<bool> placed(units.size(), false);
  long last = -1;
  std::size_t passes = 0;

  const auto startOf = [](const Division& d) {
    std::optional<double> s = parseStartTime(*d.startTime);
    if (!s) s = parseStartTime("1970-01-01T" + *d.startTime);
    return *s;
  };
  while (std::find(placed.begin(), placed.end(), false) != placed.end() && passes < passLimit) {
    ++passes;
    std::vector<double> ready(units.size(), 0);
    for (std::size_t u = 0; u < units.size(); ++u) {
      if (placed[u]) continue;
      const Division& d = *units[u].division;
      const auto mark = poolMark.find(units[u].poolId);
      double r = std::max(startOf(d), (mark == poolMark.end() ? kUnset : mark->second) +
                                          minutes(d.minimumRestMinutes, 15));
      for (std::size_t i : units[u].matches) {
        for (const Text& team : {t.matches[i].teamAId, t.matches[i].teamBId}) {
          const auto it = teamReady.find(*team);
          if (it != teamReady.end()) r = std::max(r, it->second);
        }
      }
      ready[u] = r;
    }
    double earliest = std::numeric_limits<double>::infinity();
    for (std::size_t u = 0; u < units.size(); ++u) {
      if (!placed[u]) earliest = std::min(earliest, ready[u]);
    }
    // Divisions take turns after the one served last: with three divisions, 1 is followed by 2,
    // and 2 by 0. The initial -1 makes division 0 the first choice. If the preferred division has
    // no unit among the earliest, the first of those is served.
    const std::size_t preferred =
        static_cast<std::size_t>(last + 1) % std::max<std::size_t>(t.divisions.size(), 1);
    std::optional<std::size_t> chosen;
    for (std::size_t u = 0; u < units.size(); ++u) {
      if (placed[u] || ready[u] != earliest) continue;
      if (!chosen) chosen = u;
      if (units[u].divisionPosition == preferred) {
        chosen = u;
        break;
      }
    }
    const RefUnit& unit = units[*chosen];
    const Division& d = *unit.division;
    last = static_cast<long>(unit.divisionPosition);
    // Waiting for the earliest court to free means at least one court is free at this instant,
    // though perhaps fewer than the round needs.
    const double start =
        std::max(ready[*chosen], *std::min_element(courtFree.begin(), courtFree.end()));
    std::vector<std::size_t> free;
    for (std::size_t c = 0; c < courtFree.size(); ++c) {
      if (courtFree[c] <= start) free.push_back(c);
    }
    const double rest = minutes(d.minimumRestMinutes, 15);
    if (free.size() < unit.matches.size()) {
      double next = std::numeric_limits<double>::infinity();
      for (double f : courtFree) {
        if (f > start) next = std::min(next, f);
      }
      // Readiness is the mark plus rest, so the rest is taken off here: with 15 minutes of rest
      // and a court freeing at 10:00, the mark is 9:45 and the pool may start at 10:00. The wait
      // still uses up a pass and the division's turn.
      poolMark[unit.poolId] = next - rest;
      continue;
    }
    const double end = start + minutes(d.warmupMinutes, 2) + minutes(d.gameMinutes, 13);
    // The free list is ascending and may be longer than needed. With courts 0, 2 and 3 free, two
    // matches get court numbers 1 and 3, and the last court stays free.
    for (std::size_t k = 0; k < unit.matches.size(); ++k) {
      Match& m = out.matches[unit.matches[k]];
      m.courtNumber = static_cast<double>(free[k] + 1);
      m.scheduledStartTime = formatInstant(start);
      courtFree[free[k]] = end;
      teamReady[*m.teamAId] = end + rest;
      teamReady[*m.teamBId] = end + rest;
    }
    // The pool's mark is the bare end because rest is added when readiness is worked out, while
    // the team instants above already include it. Adding rest here would count it twice.
    poolMark[unit.poolId] = end;
    placed[*chosen] = true;
  }
  // Reports only the first unplaced round in unit order, the one the builder names in its error;
  // when all are placed the fields stay unset.
  for (std::size_t u = 0; u < units.size(); ++u) {
    if (placed[u]) continue;
    out.unplacedPoolId = units[u].poolId;
    out.unplacedRound = units[u].round;
    break;
  }
  return out;
}

}  // namespace kovarra::schedule_test
