/*
 * Builds a small tournament in memory, records what generation would have recorded, edits it, and
 * compares the action, the reasons and the rebuild flag that the two reviews return with exact
 * expected values. The helpers have a fixed order: divisions first, then the pool baselines, then
 * the schedule baseline, because recording pools clears the schedule baseline and recording the
 * schedule writes into a generation record that must already exist. One table drives both reviews
 * through single edits and mixed ones. The tests after it cover absent pools or baselines, stored
 * baselines with wrongly typed or absent values, and matches that have lost their times.
 */
#include "core/engine/review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <functional>

#include "core/engine/baselines.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

using Lines = std::vector<std::string>;

// ---- A small desk: divisions whose pools are filled in order, and the
// baselines recorded as generation records them.

std::string teamId(const std::string& division, int n) {
  // Pads to two digits, so teamId("d1", 9) is "d1-t09" and teamId("d1", 10) is "d1-t10". The cases
  // spell these ids out as literals, so a change of format breaks them.
  return division + (n < 10 ? "-t0" : "-t") + std::to_string(n);
}

std::string poolId(const std::string& division, int index) {
  // Adding an int to a char yields an int, so the cast is needed to append a letter. Index 0 gives
  // "d1-pa" and index 1 gives "d1-pb".
  return division + "-p" + static_cast<char>('a' + index);
}

// With no pool given, the team joins the division's roster but gets no membership. That is how the
// cases make a team that is still waiting to be assigned.
void addTeam(Tournament& t, const std::string& division, const std::string& id,
             const std::string& pool = "") {
  Team team;
  team.id = id;
  team.divisionId = division;
  team.name = "Team " + id;
  t.teams.push_back(team);
  if (pool.empty()) return;
  PoolMembership m;
  m.poolId = pool;
  m.teamId = id;
  t.poolMemberships.push_back(m);
}

// Adds a division whose pools hold the given numbers of teams: the first
// pool takes teams 01, 02, ..., the next pool the following ones.
void addDivision(Tournament& t, const std::string& id, const std::string& name,
                 const std::vector<int>& sizes) {
  Division d;
  d.id = id;
  d.tournamentId = t.id;
  d.name = name;
  d.startTime = "2025-05-03T09:00";
  // The configured count starts equal to the number of pools created, so a pool count reason can
  // only come from what a case does later. An empty size list gives a count of 0 and no pools.
  d.poolCount = static_cast<double>(sizes.size());
  d.poolRoundCount = DIVISION_DEFAULTS.poolRoundCount;
  d.warmupMinutes = DIVISION_DEFAULTS.warmupMinutes;
  d.gameMinutes = DIVISION_DEFAULTS.gameMinutes;
  d.minimumRestMinutes = DIVISION_DEFAULTS.minimumRestMinutes;
  d.playoffTeamCount = DIVISION_DEFAULTS.playoffTeamCount;
  t.divisions.push_back(d);
  // The counter runs on across pools and is not reset for each one. Sizes {4, 3} therefore put t01
  // to t04 in the first pool and t05 to t07 in the second, and the cases rely on this when they
  // pick a team by its pool.
  int n = 0;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    Pool p;
    p.id = poolId(id, static_cast<int>(k));
    p.divisionId = id;
    p.name = std::string("Pool ") + static_cast<char>('A' + k);
    p.sortOrder = static_cast<double>(k);
    t.pools.push_back(p);
    for (int i = 0; i < sizes[k]; ++i) addTeam(t, id, teamId(id, ++n), *p.id);
  }
}

// Records every pooled division's pool baseline and drops the schedule
// baseline, as generating pools does.
void recordPools(Tournament& t) {
  // Starts from the existing record when there is one, so a baseline kept for a division that has
  // since left the tournament stays in place.
  GenerationBaseline g = t.generation.value_or(GenerationBaseline{});
  DivisionKeyed<PoolGenerationBaseline> pools =
      g.pools.value_or(DivisionKeyed<PoolGenerationBaseline>{});
  // Each baseline is taken from the tournament as it stands now, so calling this again after an
  // edit makes the edited state the new reference and hides the edit from a later pool review.
  for (const Division& d : t.divisions) pools.set(*d.id, buildPoolBaseline(t, *d.id));
  g.pools = pools;
  // Only the baseline goes; the matches keep their start times and courts. A case that still needs
  // the old schedule baseline has to save it before the call and put it back afterwards.
  g.schedule.reset();
  t.generation = g;
}

// Gives every division a scheduled match and records the schedule baseline.
void recordSchedule(Tournament& t) {
  // The ids are formed from the naming scheme and not looked up, so each division should have a
  // first pool with at least two teams, as both divisions made by generated() do.
  for (const Division& d : t.divisions) {
    Match m;
    m.id = "m-" + *d.id;
    m.divisionId = d.id;
    m.matchType = "pool";
    m.poolId = poolId(*d.id, 0);
    m.roundNumber = 1;
    m.teamAId = teamId(*d.id, 1);
    m.teamBId = teamId(*d.id, 2);
    m.status = "scheduled";
    // The start time is what marks the schedule as having output. Tests that clear it get the
    // reason for missing output instead of a clean result.
    m.scheduledStartTime = "2025-05-03T14:00:00.000Z";
    m.courtNumber = 1;
    t.matches.push_back(m);
  }
  // The generation record is dereferenced without a check, so recordPools must have run first. The
  // baseline is taken after the loop, once all the matches are in place.
  t.generation->schedule = buildScheduleBaseline(t);
}

Tournament emptyTournament() {
  Tournament t;
  t.id = "tour";
  t.name = "Spring Open";
  t.date = "2025-05-03";
  t.courtCount = 4;
  t.createdAt = t.updatedAt = "2025-05-01T12:00:00.000Z";
  return t;
}

// Open (d1) with pools of the given sizes and Senior (d2) with one pool of
// three, pools and schedule generated.
Tournament generated(const std::vector<int>& openSizes) {
  // Open is added first, so its pools sit at the front of t.pools and a case can reach them by
  // index. Pools are recorded before the schedule because the reverse order would drop the
  // schedule baseline again.
  Tournament t = emptyTournament();
  addDivision(t, "d1", "Open", openSizes);
  addDivision(t, "d2", "Senior", {3});
  recordPools(t);
  recordSchedule(t);
  return t;
}

Division& division(Tournament& t, const std::string& id) {
  // The search result is dereferenced without a check, so the id must belong to a division already
  // in the tournament. The reference points into the vector, so it must not be kept across a later
  // addDivision.
  return *std::find_if(t.divisions.begin(), t.divisions.end(),
                       [&](const Division& d) { return d.id == id; });
}

// Drops the memberships along with the team, so that no pool goes on holding a team that has left.
// Pool sizes therefore shrink with the roster.
void removeTeam(Tournament& t, const std::string& id) {
  std::erase_if(t.teams, [&](const Team& team) { return team.id == id; });
  std::erase_if(t.poolMemberships, [&](const PoolMembership& m) { return m.teamId == id; });
}

// Only rewrites memberships that exist. A team without one stays unassigned, so placing such a
// team takes addTeam with a pool.
void moveTeam(Tournament& t, const std::string& id, const std::string& pool) {
  for (PoolMembership& m : t.poolMemberships) {
    if (m.teamId == id) m.poolId = pool;
  }
}

// Joins id, title and detail into one line per reason and keeps their order, so a single
// comparison checks the wording, the number and the sequence of reasons.
Lines describe(const std::vector<ChangeReason>& reasons) {
  Lines lines;
  for (const ChangeReason& r : reasons) lines.push_back(r.id + " | " + r.title + " | " + r.detail);
  return lines;
}

// ---- Both reviews after one change made at the desk since generation.

struct ChangeCase {
  const char* name;
  // Pool sizes for Open only; generated() gives Senior one pool of three in every case.
  std::vector<int> openSizes;
  std::function<void(Tournament&)> change;
  // An empty list also means that the expected pool action is "randomize"; otherwise it is
  // "regenerate".
  Lines poolReasons;      // review of d1 and d2
  // An empty list also means that the expected schedule action is "none"; otherwise it is
  // "regenerate".
  Lines scheduleReasons;  // review of the whole tournament
  // Expected rebuildPoolMatches. It is true where the roster, pools, pool count, pool-play rounds
  // or set of divisions differ, and false where only courts, times or minutes do, even though the
  // schedule is still to be regenerated.
  bool rebuild;
};

// The table is a local static, so it is built once, on the first call, and the returned reference
// stays valid for the rest of the run.
const std::vector<ChangeCase>& changeCases() {
  static const std::vector<ChangeCase> cases = {
      {"right after generation", {4, 4}, [](Tournament&) {}, {}, {}, false},
      {"one team added",
       {4, 4},
       [](Tournament& t) { addTeam(t, "d1", "d1-t09"); },
       {"pool-teams-added-d1 | Open: teams added | 1 team is not in the generated pools and "
        "would be assigned."},
       {"schedule-roster-d1 | Open: team roster changed | The current roster has 1 added; the "
        "schedule would include the current teams."},
       true},
      {"two teams added, one of them placed in a pool",
       {4, 4},
       [](Tournament& t) {
         // Both teams count as added, whether placed or not, since neither is in the recorded
         // pools. Only t09 gets a membership, and that is what brings the second schedule reason;
         // the case before, with one unplaced team, has the roster reason alone.
         addTeam(t, "d1", "d1-t09", "d1-pa");
         addTeam(t, "d1", "d1-t10");
       },
       {"pool-teams-added-d1 | Open: teams added | 2 teams are not in the generated pools and "
        "would be assigned."},
       {"schedule-roster-d1 | Open: team roster changed | The current roster has 2 added; the "
        "schedule would include the current teams.",
        "schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"one team moved by hand from Pool B to Pool A",
       {4, 4},
       [](Tournament& t) { moveTeam(t, "d1-t05", "d1-pa"); },
       {"pool-sizes-d1 | Open: pool sizes changed | The generated 4/4 split is now 5/3; pools "
        "would be rebalanced."},
       {"schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"two teams swapped between pools",
       {4, 4},
       [](Tournament& t) {
         // t04 is the last team of Pool A and t05 the first of Pool B, so the sizes stay 4/4 and
         // the pool review has nothing to report. The schedule review compares who is in each pool
         // and does notice.
         moveTeam(t, "d1-t04", "d1-pb");
         moveTeam(t, "d1-t05", "d1-pa");
       },
       {},
       {"schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"one of nine removed from 3/3/3 leaves an even split",
       {3, 3, 3},
       [](Tournament& t) { removeTeam(t, "d1-t09"); },
       {},
       {"schedule-roster-d1 | Open: team roster changed | The current roster has 1 removed; "
        "the schedule would include the current teams.",
        "schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"two removed from the same pool of 4/4",
       {4, 4},
       [](Tournament& t) {
         // Both teams come from Pool B, leaving 4/2, a gap of two. The case before it ends at
         // 3/3/2, a gap of one, and gives no pool reason: a removal is reported only when the
         // split it leaves could be more even.
         removeTeam(t, "d1-t05");
         removeTeam(t, "d1-t06");
       },
       {"pool-teams-removed-d1 | Open: pool sizes are uneven | 2 teams were removed; the "
        "current 4/2 split would be rebalanced."},
       {"schedule-roster-d1 | Open: team roster changed | The current roster has 2 removed; "
        "the schedule would include the current teams.",
        "schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"one removed from the smaller pool of 4/3",
       {4, 3},
       [](Tournament& t) { removeTeam(t, "d1-t05"); },
       {"pool-teams-removed-d1 | Open: pool sizes are uneven | 1 team was removed; the current "
        "4/2 split would be rebalanced."},
       {"schedule-roster-d1 | Open: team roster changed | The current roster has 1 removed; "
        "the schedule would include the current teams.",
        "schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"a team replaced by a new one in the same pool",
       {4, 4},
       [](Tournament& t) {
         // The newcomer takes the place of t08, so the split is 4/4 again and the pool review
         // reports the addition but not the removal. The schedule roster reason counts both.
         removeTeam(t, "d1-t08");
         addTeam(t, "d1", "d1-t09", "d1-pb");
       },
       {"pool-teams-added-d1 | Open: teams added | 1 team is not in the generated pools and "
        "would be assigned."},
       {"schedule-roster-d1 | Open: team roster changed | The current roster has 1 added, 1 "
        "removed; the schedule would include the current teams.",
        "schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"pool count raised from 2 to 3",
       {4, 4},
       [](Tournament& t) { division(t, "d1").poolCount = 3; },
       {"pool-count-d1 | Open: pool count changed | Pools would be rebuilt to use 3 pools "
        "instead of the generated 2."},
       {"schedule-settings-d1 | Open: division settings changed | Number of pools changed; the "
        "schedule would be rebuilt with the current settings."},
       true},
      {"pool count that the pools never matched",
       {4, 4},
       [](Tournament& t) {
         division(t, "d1").poolCount = 3;
         recordPools(t);
         // recordPools has just cleared the schedule baseline, so it is built again from the
         // current state. Calling recordSchedule here would instead add a second match with the
         // same id to every division.
         t.generation->schedule = buildScheduleBaseline(t);
       },
       {"pool-count-d1 | Open: pool count changed | Pools would be rebuilt to use 3 pools "
        "instead of the generated 3."},
       {"schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"pool count, additions and removals together",
       {4, 4},
       [](Tournament& t) {
         // t07 and t08 both leave Pool B while t09 arrives without a pool, so the split is 4/2
         // with one team waiting. The three pool reasons appear together in a fixed order of
         // count, additions, removals, and the uneven split is told through the removal reason,
         // not through one about pool sizes.
         division(t, "d1").poolCount = 3;
         removeTeam(t, "d1-t07");
         removeTeam(t, "d1-t08");
         addTeam(t, "d1", "d1-t09");
       },
       {"pool-count-d1 | Open: pool count changed | Pools would be rebuilt to use 3 pools "
        "instead of the generated 2.",
        "pool-teams-added-d1 | Open: teams added | 1 team is not in the generated pools and "
        "would be assigned.",
        "pool-teams-removed-d1 | Open: pool sizes are uneven | 2 teams were removed; the "
        "current 4/2 split would be rebalanced."},
       {"schedule-settings-d1 | Open: division settings changed | Number of pools changed; the "
        "schedule would be rebuilt with the current settings.",
        "schedule-roster-d1 | Open: team roster changed | The current roster has 1 added, 2 "
        "removed; the schedule would include the current teams.",
        "schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"pools reordered",
       {4, 4},
       [](Tournament& t) {
         // Indexes 0 and 1 are Open's two pools. Swapping their numbers leaves teams and sizes
         // alone, so only the schedule review reacts. The next case shows that it compares the
         // stored numbers and not the resulting order: going from 1 to 5 keeps Pool B second and
         // is still a change.
         t.pools[0].sortOrder = 1;
         t.pools[1].sortOrder = 0;
       },
       {},
       {"schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"pool sort order renumbered without reordering",
       {4, 4},
       [](Tournament& t) { t.pools[1].sortOrder = 5; },
       {},
       {"schedule-pools-d1 | Open: pools changed | The schedule would use the current pool "
        "assignments and structure."},
       true},
      {"court count only",
       {4, 4},
       [](Tournament& t) { t.courtCount = 6; },
       {},
       {"schedule-courts | Court count changed | The schedule would redistribute matches across "
        "6 courts instead of 4."},
       false},
      {"fractional court count",
       {4, 4},
       [](Tournament& t) { t.courtCount = 2.5; },
       {},
       {"schedule-courts | Court count changed | The schedule would redistribute matches across "
        "2.5 courts instead of 4."},
       false},
      {"game and rest minutes",
       {4, 4},
       [](Tournament& t) {
         // Rest is set before game minutes, yet the expected text names game minutes first. The
         // settings are listed in a fixed order, not in the order of the edits.
         division(t, "d1").minimumRestMinutes = 10;
         division(t, "d1").gameMinutes = 11;
       },
       {},
       {"schedule-settings-d1 | Open: division settings changed | Game minutes, Minimum rest "
        "minutes changed; the schedule would be rebuilt with the current settings."},
       false},
      {"start time and warm-up",
       {4, 4},
       [](Tournament& t) {
         // Again edited in the opposite order to the expected text, where the start time comes
         // first.
         division(t, "d1").warmupMinutes = 5;
         division(t, "d1").startTime = "2025-05-03T10:30";
       },
       {},
       {"schedule-settings-d1 | Open: division settings changed | Start time, Warm-up minutes "
        "changed; the schedule would be rebuilt with the current settings."},
       false},
      {"start time no longer stored",
       {4, 4},
       [](Tournament& t) { division(t, "d1").startTime.reset(); },
       {},
       {"schedule-settings-d1 | Open: division settings changed | Start time changed; the "
        "schedule would be rebuilt with the current settings."},
       false},
      {"pool-play rounds",
       {4, 4},
       [](Tournament& t) { division(t, "d2").poolRoundCount = 3; },
       {},
       {"schedule-settings-d2 | Senior: division settings changed | Pool-play rounds changed; "
        "the schedule would be rebuilt with the current settings."},
       true},
      {"settings and courts changed and changed back",
       {4, 4},
       [](Tournament& t) {
         // The last three values must equal the recorded ones: 4 courts from emptyTournament, 13
         // game minutes from the division defaults and 2 pools from the sizes {4, 4}. The reviews
         // compare values, so edits that cancel out leave no trace. If the default game length
         // changes, this case has to follow it.
         t.courtCount = 6;
         division(t, "d1").gameMinutes = 20;
         division(t, "d1").poolCount = 3;
         t.courtCount = 4;
         division(t, "d1").gameMinutes = 13;
         division(t, "d1").poolCount = 2;
       },
       {},
       {},
       false},
      {"division renamed",
       {4, 4},
       [](Tournament& t) { division(t, "d1").name = "Open Mixed"; },
       {},
       {},
       false},
      {"new division",
       {4, 4},
       [](Tournament& t) {
         // Keeps a copy, because recordPools below clears the schedule baseline. Once it is put
         // back, Junior has pools and a pool baseline but is unknown to the schedule baseline,
         // which isolates the reason about divisions.
         const auto schedule = t.generation->schedule;
         addDivision(t, "d3", "Junior", {2, 2});
         recordPools(t);
         t.generation->schedule = schedule;
       },
       {},
       {"schedule-divisions | Divisions changed | The schedule would be rebuilt to match the "
        "current divisions."},
       true},
      {"division removed",
       {4, 4},
       [](Tournament& t) {
         // The parameter is generic because the same test is applied to teams, pools and matches,
         // which all carry a division id. Memberships do not, so they are matched by pool id
         // instead.
         const auto ofSenior = [](const auto& r) { return r.divisionId == "d2"; };
         // The pool review is still asked about d2 after this, and "randomize" is expected: a
         // listed id without a division is passed over as long as another listed division can be
         // reviewed.
         std::erase_if(t.divisions, [](const Division& d) { return d.id == "d2"; });
         std::erase_if(t.teams, ofSenior);
         std::erase_if(t.poolMemberships,
                       [](const PoolMembership& m) { return m.poolId == "d2-pa"; });
         std::erase_if(t.pools, ofSenior);
         std::erase_if(t.matches, ofSenior);
       },
       {},
       {"schedule-divisions | Divisions changed | The schedule would be rebuilt to match the "
        "current divisions."},
       true},
      {"courts, a roster and another division's settings, in that order",
       {4, 4},
       [](Tournament& t) {
         // The edits run in the reverse of the expected order. Reasons come out with the courts
         // first and then division by division as stored, so d1's roster precedes d2's settings.
         division(t, "d2").gameMinutes = 20;
         addTeam(t, "d1", "d1-t09");
         t.courtCount = 6;
       },
       {"pool-teams-added-d1 | Open: teams added | 1 team is not in the generated pools and "
        "would be assigned."},
       {"schedule-courts | Court count changed | The schedule would redistribute matches across "
        "6 courts instead of 4.",
        "schedule-roster-d1 | Open: team roster changed | The current roster has 1 added; the "
        "schedule would include the current teams.",
        "schedule-settings-d2 | Senior: division settings changed | Game minutes changed; the "
        "schedule would be rebuilt with the current settings."},
       true},
  };
  return cases;
}

TEST(GenerationReview, ReportsWhatEachChangeSinceGenerationWouldChange) {
  for (const ChangeCase& c : changeCases()) {
    SCOPED_TRACE(c.name);
    // Each case gets a tournament of its own, so no edit carries over into the next one.
    Tournament t = generated(c.openSizes);
    c.change(t);

    // Senior is reviewed along with Open even when a case touches only one of them, which also
    // checks that the untouched division stays silent.
    const PoolReview pools = reviewPoolGeneration(t, {"d1", "d2"});
    EXPECT_EQ(describe(pools.reasons), c.poolReasons);
    // Both divisions have pools and baselines at the start, so "generate" is not expected in any
    // case here. With nothing to correct, making pools again would only shuffle the teams.
    EXPECT_EQ(pools.action, c.poolReasons.empty() ? "randomize" : "regenerate");

    const ScheduleReview schedule = reviewScheduleGeneration(t);
    EXPECT_EQ(describe(schedule.reasons), c.scheduleReasons);
    EXPECT_EQ(schedule.action, c.scheduleReasons.empty() ? "none" : "regenerate");
    // Checked apart from the action, because a changed court count calls for a new schedule while
    // the pool matches can stay.
    EXPECT_EQ(schedule.rebuildPoolMatches, c.rebuild);
  }
}

// ---- The pool review.

TEST(PoolReview, GenerateUnlessEveryListedDivisionHasPoolsAndABaseline) {
  const struct {
    const char* name;
    std::function<void(Tournament&)> change;
    Lines divisionIds;
  } cases[] = {
      {"no division listed", [](Tournament&) {}, {}},
      {"only unknown divisions listed", [](Tournament&) {}, {"d9"}},
      {"a listed division without pools",
       [](Tournament& t) {
         // Junior gets a team but no pools, and recordPools then gives it a baseline, so the
         // absence of pools is all that can lead to "generate". The next case is the reverse, with
         // a pool but no baseline, and lists d3 first to show that its position does not matter.
         addDivision(t, "d3", "Junior", {});
         addTeam(t, "d3", "d3-t01");
         recordPools(t);
       },
       {"d1", "d3"}},
      {"a listed division without a baseline",
       [](Tournament& t) { addDivision(t, "d3", "Junior", {2}); },
       {"d3", "d1"}},
      {"no generation record", [](Tournament& t) { t.generation.reset(); }, {"d1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tournament t = generated({4, 4});
    addTeam(t, "d1", "d1-t09");  // would give a reason if the pools were reviewed
    c.change(t);
    const PoolReview review = reviewPoolGeneration(t, c.divisionIds);
    // One division that is not ready decides for the whole list, and no reasons are given, even
    // for d1, which has both pools and a baseline in several of these cases.
    EXPECT_EQ(review.action, "generate");
    EXPECT_TRUE(review.reasons.empty());
  }
}

TEST(PoolReview, ListsReasonsInStoredDivisionOrderForListedDivisionsOnly) {
  Tournament t = emptyTournament();
  addDivision(t, "d1", "Open", {4, 4});
  addDivision(t, "d2", "Senior", {3, 3});
  addDivision(t, "d3", "Junior", {2, 2});
  recordPools(t);
  // All three divisions now differ from their recorded 2 pools. d2 is changed as well, so its
  // absence from the result shows that the list filters, while asking for d3 before d1 shows that
  // the list does not set the order.
  for (const char* d : {"d1", "d2", "d3"}) division(t, d).poolCount = 1;

  EXPECT_EQ(describe(reviewPoolGeneration(t, {"d3", "d1"}).reasons),
            (Lines{"pool-count-d1 | Open: pool count changed | Pools would be rebuilt to use 1 "
                   "pools instead of the generated 2.",
                   "pool-count-d3 | Junior: pool count changed | Pools would be rebuilt to use 1 "
                   "pools instead of the generated 2."}));
}

// A stored baseline is read as typed values: a count stored as text is no
// count at all, and missing lists count as empty ones.
TEST(PoolReview, ReadsAStoredBaselineAsTypedValues) {
  // d1's baseline has no poolSizes, and d2's has its poolCount as the text "1" and no teamIds.
  // Everything else agrees with the current data, so each expected reason can be traced to one of
  // these gaps.
  const Result<Tournament> read = validateTournament(boost::json::parse(R"({
    "id":"t","name":"T","date":"2025-05-03","location":"","courtCount":4,
    "createdAt":"x","updatedAt":"x","standingsDraws":{},"matches":[],"playoffMatches":[],
    "divisions":[{"id":"d1","name":"Open","poolCount":2},{"id":"d2","name":"Senior","poolCount":1}],
    "teams":[{"id":"a","divisionId":"d1"},{"id":"b","divisionId":"d1"},
             {"id":"c","divisionId":"d2"}],
    "pools":[{"id":"p1","divisionId":"d1","sortOrder":0},{"id":"p2","divisionId":"d1","sortOrder":1},
             {"id":"q1","divisionId":"d2","sortOrder":0}],
    "poolMemberships":[{"poolId":"p1","teamId":"a"},{"poolId":"p2","teamId":"b"},
                       {"poolId":"q1","teamId":"c"}],
    "generation":{"pools":{"d1":{"poolCount":2,"teamIds":["a","b"]},
                           "d2":{"poolCount":"1","poolSizes":[1]}}}})"));
  // Stops the test here on a failed read, since the lines below use the value.
  ASSERT_TRUE(read.ok()) << read.error();
  // The absent size list is shown as "none" against the current 1/1, and the text count as
  // "unknown". With no recorded ids, team c counts as added although it already sits in pool q1.
  EXPECT_EQ(describe(reviewPoolGeneration(read.value(), {"d1", "d2"}).reasons),
            (Lines{"pool-sizes-d1 | Open: pool sizes changed | The generated none split is now "
                   "1/1; pools would be rebalanced.",
                   "pool-count-d2 | Senior: pool count changed | Pools would be rebuilt to use 1 "
                   "pools instead of the generated unknown.",
                   "pool-teams-added-d2 | Senior: teams added | 1 team is not in the generated "
                   "pools and would be assigned."}));
}

// ---- The schedule review beyond single changes.

// A stored schedule baseline is read as typed values too: a setting stored
// with another type is no setting, and every key of its divisions counts as a
// division, whatever its value.
TEST(ScheduleReview, ReadsAStoredBaselineAsTypedValues) {
  // The baseline differs in four places: courtCount is text, startTime is a number,
  // minimumRestMinutes is 15 where the stored division has none, and there is a key d0 holding
  // null. Roster and pools agree with the current data, so no reason about them may appear.
  const Result<Tournament> read = validateTournament(boost::json::parse(R"({
    "id":"t","name":"T","date":"2025-05-03","location":"","courtCount":4,
    "createdAt":"x","updatedAt":"x","standingsDraws":{},"playoffMatches":[],
    "divisions":[{"id":"d1","name":"Open","poolCount":1,"poolRoundCount":6,
                  "startTime":"2025-05-03T09:00","warmupMinutes":2,"gameMinutes":13}],
    "teams":[{"id":"a","divisionId":"d1"}],
    "pools":[{"id":"p1","divisionId":"d1","sortOrder":0}],
    "poolMemberships":[{"poolId":"p1","teamId":"a"}],
    "matches":[{"id":"m","divisionId":"d1","scheduledStartTime":"2025-05-03T14:00:00.000Z"}],
    "generation":{"pools":{},"schedule":{"courtCount":"4","divisions":{
      "d1":{"poolCount":1,"poolRoundCount":6,"startTime":900,"warmupMinutes":2,"gameMinutes":13,
            "minimumRestMinutes":15,"teamIds":["a"],"pools":[{"id":"p1","sortOrder":0,"teamIds":["a"]}]},
      "d0":null}}}})"));
  ASSERT_TRUE(read.ok()) << read.error();
  const ScheduleReview review = reviewScheduleGeneration(read.value());
  EXPECT_EQ(describe(review.reasons),
            (Lines{"schedule-courts | Court count changed | The schedule would redistribute "
                   "matches across 4 courts instead of unknown.",
                   "schedule-divisions | Divisions changed | The schedule would be rebuilt to "
                   "match the current divisions.",
                   "schedule-settings-d1 | Open: division settings changed | Start time, Minimum "
                   "rest minutes changed; the schedule would be rebuilt with the current "
                   "settings."}));
  // The extra key d0 accounts for this. In the table above, differences in courts, start time or
  // rest alone leave the flag false.
  EXPECT_TRUE(review.rebuildPoolMatches);
}

TEST(ScheduleReview, WithoutABaselineStartTimesDecideBetweenGenerateAndRebuild) {
  Tournament never = emptyTournament();
  addDivision(never, "d1", "Open", {4, 4});
  // Only pools are recorded, so there is neither a schedule baseline nor any match with a start
  // time. That counts as never having been scheduled, so the first schedule is generated and no
  // reasons are given.
  recordPools(never);
  const ScheduleReview first = reviewScheduleGeneration(never);
  EXPECT_EQ(first.action, "generate");
  EXPECT_TRUE(first.reasons.empty());
  EXPECT_FALSE(first.rebuildPoolMatches);

  // Generating pools again drops the baseline while the matches keep their times.
  Tournament regenerated = generated({4, 4});
  recordPools(regenerated);
  const ScheduleReview review = reviewScheduleGeneration(regenerated);
  EXPECT_EQ(review.action, "regenerate");
  // With nothing to compare against, it cannot be shown that the pool matches still fit, so they
  // are rebuilt too.
  EXPECT_TRUE(review.rebuildPoolMatches);
  EXPECT_EQ(describe(review.reasons),
            (Lines{"schedule-baseline-missing | Schedule generation details are unavailable | "
                   "The schedule would be rebuilt from the current tournament data."}));
}

TEST(ScheduleReview, MissingOutputIsReportedOnlyWhenNothingElseDiffers) {
  Tournament t = generated({4, 4});
  // Takes away times and courts but keeps the matches and the baseline, so the schedule inputs
  // still agree and only the result is gone.
  for (Match& m : t.matches) {
    m.scheduledStartTime.reset();
    m.courtNumber.reset();
  }
  const ScheduleReview unchanged = reviewScheduleGeneration(t);
  EXPECT_EQ(unchanged.action, "regenerate");
  // The inputs did not change, so the existing pool matches can be kept and only need times and
  // courts again.
  EXPECT_FALSE(unchanged.rebuildPoolMatches);
  EXPECT_EQ(describe(unchanged.reasons),
            (Lines{"schedule-output-missing | Schedule output is missing | The schedule would be "
                   "generated from the current tournament data."}));

  // The matches still have no times, yet the changed court count is now the only reason: a
  // difference in the inputs replaces the notice about missing output and is not added to it.
  t.courtCount = 6;
  EXPECT_EQ(describe(reviewScheduleGeneration(t).reasons),
            (Lines{"schedule-courts | Court count changed | The schedule would redistribute "
                   "matches across 6 courts instead of 4."}));
}

}  // namespace
}  // namespace kovarra
