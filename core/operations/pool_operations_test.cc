/*
 * Exercises the three pool desk operations against one small tournament held as JSON: the
 * confirmation question, generating pools, and building pool matches before scheduling. Each test
 * takes a fresh copy of that record, edits it where its case needs that, and runs an operation
 * with counted ids and a seeded random source so that runs repeat. The operations take the record
 * as const and hand back a new one, so a refusal is checked as an absent tournament plus an exact
 * error sentence. Most tests of pool matches start from a record whose pools were already
 * generated, since generation also clears the old matches.
 */
#include "core/operations/pool_operations.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/engine/baselines.h"
#include "core/engine/pools_test_support.h"
#include "core/model/record_json.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

using Ids = std::vector<std::string>;

// Women (d1) has four teams in one old pool, a played match with a court and
// a playoff match; Mixed 3.5 (d2) has three teams in one pool, a match and a
// playoff match; Juniors (d3) has no teams and one empty old pool. The
// schedule has a baseline; only Juniors has a pool baseline.
constexpr const char* kFixture = R"({
  "id": "t", "name": "T", "date": "2025-05-03", "location": "", "courtCount": 2,
  "createdAt": "x", "updatedAt": "x",
  "divisions": [
    {"id": "d1", "name": "Women", "poolCount": 2, "poolRoundCount": 3},
    {"id": "d2", "name": "Mixed 3.5", "poolCount": 1, "poolRoundCount": 3},
    {"id": "d3", "name": "Juniors", "poolCount": 2, "poolRoundCount": 3}],
  "teams": [{"id": "w1", "divisionId": "d1"}, {"id": "m1", "divisionId": "d2"},
            {"id": "w2", "divisionId": "d1"}, {"id": "w3", "divisionId": "d1"},
            {"id": "m2", "divisionId": "d2"}, {"id": "w4", "divisionId": "d1"},
            {"id": "m3", "divisionId": "d2"}],
  "pools": [{"id": "po", "divisionId": "d1", "name": "Pool A", "sortOrder": 0},
            {"id": "pm", "divisionId": "d2", "name": "Pool A", "sortOrder": 0},
            {"id": "pj", "divisionId": "d3", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "po", "teamId": "w1"}, {"poolId": "po", "teamId": "w2"},
                      {"poolId": "po", "teamId": "w3"}, {"poolId": "pm", "teamId": "w4"},
                      {"poolId": "pm", "teamId": "m1"}, {"poolId": "pm", "teamId": "m2"},
                      {"poolId": "pm", "teamId": "m3"}],
  "matches": [{"id": "mw", "divisionId": "d1", "poolId": "po", "roundNumber": 1,
               "teamAId": "w1", "teamBId": "w2", "status": "completed", "scoreA": 11,
               "scoreB": 4, "courtNumber": 1, "scheduledStartTime": "2025-05-03T14:00:00.000Z"},
              {"id": "mm", "divisionId": "d2", "poolId": "pm", "roundNumber": 1,
               "teamAId": "m1", "teamBId": "m2", "status": "scheduled", "courtNumber": 2,
               "scheduledStartTime": "2025-05-03T14:00:00.000Z"}],
  "playoffMatches": [{"id": "fw", "divisionId": "d1"}, {"id": "fm", "divisionId": "d2"}],
  "standingsDraws": {"po:w1:w2": 0.25},
  "generation": {"pools": {"d3": {"poolCount": 2, "teamIds": [], "poolSizes": [0]}},
                 "schedule": {"courtCount": 2, "divisions": {}}, "note": "kept"}
})";

// Parsed and validated anew on each call, so a test can edit its own copy without affecting
// another.
Tournament fixture() { return validateTournament(boost::json::parse(kFixture)).value(); }

// Calls without an argument start from the same random state; a test that generates several times
// in a row passes different seeds.
DeskEnvironment environment(std::uint32_t seed = 1) {
  return DeskEnvironment{countingIds(), seededSource(seed)};
}

// The second field is the all-divisions mode: only() names one division with it off, all() names
// the three with it on. Tests build other mixes by hand, such as no divisions with the mode on.
DivisionScope only(const std::string& id) { return DivisionScope{{id}, false}; }
DivisionScope all() { return DivisionScope{{"d1", "d2", "d3"}, true}; }

// Record ids are optional, so an item without one shows as "?" and keeps its place in the list.
template <class R>
Ids ids(const std::vector<R>& items) {
  Ids out;
  for (const R& r : items) out.push_back(r.id.value_or("?"));
  return out;
}

// Names come in record order, so a test also checks the order in which pools were added. The name
// is dereferenced unchecked: every pool in these records must have one.
Ids poolsOf(const Tournament& t, const std::string& divisionId) {
  Ids out;
  for (const Pool& p : t.pools) {
    if (p.divisionId == divisionId) out.push_back(*p.name);
  }
  return out;
}

// The membership pairs "pool:team" of the given pools.
Ids membershipsOf(const Tournament& t, const Ids& poolIds) {
  // The result follows the order of the membership list, not of poolIds, so expected lists are
  // written in record order.
  Ids out;
  for (const PoolMembership& m : t.poolMemberships) {
    if (std::find(poolIds.begin(), poolIds.end(), *m.poolId) != poolIds.end()) {
      out.push_back(*m.poolId + ":" + *m.teamId);
    }
  }
  return out;
}

// ---- the confirmation question

TEST(GeneratePoolsQuestion, AsksOnlyWhenAScopeDivisionHasAMatch) {
  const Tournament t = fixture();
  EXPECT_EQ(generatePoolsQuestion(t, only("d1")),
            "Regenerate pools and discard this division\u2019s pool schedule and results?");
  EXPECT_EQ(generatePoolsQuestion(t, all()),
            "Regenerate pools and discard all divisions\u2019 pool schedules and results?");
  // Juniors has an old pool but no match, and an empty scope has no division that could lose
  // anything, so neither asks.
  EXPECT_EQ(generatePoolsQuestion(t, only("d3")), std::nullopt);
  EXPECT_EQ(generatePoolsQuestion(t, DivisionScope{{}, true}), std::nullopt);
}

// ---- generating pools

TEST(GeneratePools, ReplacesTheDivisionsPoolsAndWhatDependedOnThem) {
  const Tournament before = fixture();
  const DeskOutcome out = generatePools(before, only("d1"), environment());
  ASSERT_TRUE(out.tournament) << out.error;
  EXPECT_EQ(out.error, "");
  const Tournament& t = *out.tournament;

  EXPECT_EQ(poolsOf(t, "d1"), (Ids{"Pool A", "Pool B"}));
  EXPECT_EQ(poolsOf(t, "d2"), (Ids{"Pool A"}));
  // Four in total: the kept pools of Mixed 3.5 and Juniors, then the two new Women pools at
  // indexes 2 and 3, which the loop below relies on.
  EXPECT_EQ(ids(t.pools).size(), 4u);
  EXPECT_EQ(ids(t.pools)[0], "pm");  // kept pools first, new ones after

  // The old pool's memberships are gone; so is w4's stray membership in
  // Mixed 3.5's pool, since w4 is a Women team.
  EXPECT_EQ(membershipsOf(t, {"po"}), Ids{});
  EXPECT_EQ(membershipsOf(t, {"pm"}), (Ids{"pm:m1", "pm:m2", "pm:m3"}));
  // Which team lands in which pool depends on the seed, so the teams of both pools are joined and
  // sorted; the check is that each of the four was dealt exactly once. An entry reads
  // "<poolId>:w1", and its last two characters are the team id.
  Ids dealt;
  for (const Pool* p : {&t.pools[2], &t.pools[3]}) {
    for (const std::string& m : membershipsOf(t, {*p->id})) dealt.push_back(m.substr(m.size() - 2));
  }
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (Ids{"w1", "w2", "w3", "w4"}));

  EXPECT_EQ(ids(t.matches), Ids{"mm"});
  EXPECT_EQ(t.matches[0].courtNumber, 2);  // other divisions keep their courts
  EXPECT_EQ(ids(t.playoffMatches), Ids{"fm"});
  // A draw stored under the removed pool's id stays in the record: generation does not prune
  // standingsDraws.
  EXPECT_EQ(t.standingsDraws.find("po:w1:w2"), 0.25);
}

TEST(GeneratePools, RecordsThePoolBaselineAndDropsTheWholeScheduleBaseline) {
  const DeskOutcome out = generatePools(fixture(), only("d1"), environment());
  ASSERT_TRUE(out.tournament);
  const Tournament& t = *out.tournament;
  ASSERT_TRUE(t.generation);
  // The schedule baseline goes entirely, although only Women was regenerated.
  EXPECT_FALSE(t.generation->schedule);
  const auto& pools = *t.generation->pools;
  ASSERT_EQ(pools.entries.size(), 2u);
  EXPECT_EQ(pools.entries[0].first, "d3");  // other baselines stay
  const PoolGenerationBaseline* b = pools.find("d1");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->poolCount, 2);
  EXPECT_EQ(b->teamIds, (Ids{"w1", "w2", "w3", "w4"}));
  // Four teams over two pools give sizes 2 and 2.
  EXPECT_EQ(b->poolSizes, (std::vector<double>{2, 2}));
  // Unknown fields of the baselines pass through.
  EXPECT_NE(tournamentToJson(t).find(R"("note":"kept")"), std::string::npos);
}

TEST(GeneratePools, ARecordWithoutBaselinesGainsThem) {
  Tournament t = fixture();
  // With no generation record at all, both it and its pools part have to be created; only Mixed
  // 3.5, the division generated, gets an entry.
  t.generation.reset();
  const DeskOutcome out = generatePools(t, only("d2"), environment());
  ASSERT_TRUE(out.tournament);
  ASSERT_TRUE(out.tournament->generation);
  ASSERT_TRUE(out.tournament->generation->pools);
  EXPECT_EQ(out.tournament->generation->pools->entries.size(), 1u);
  EXPECT_NE(out.tournament->generation->pools->find("d2"), nullptr);
}

TEST(GeneratePools, TheNoticeFollowsThePoolReview) {
  // The three runs are chained: each later one starts from the record the previous one returned,
  // because the notice depends on comparing the baseline stored by that run with the division as
  // it is now.
  Tournament t = fixture();
  t.generation->pools->entries.clear();  // Women has no baseline: "generate"
  DeskOutcome first = generatePools(t, only("d1"), environment(1));
  ASSERT_TRUE(first.tournament);
  EXPECT_EQ(first.notice, "Pools generated.");

  // Nothing changed since: "randomize".
  DeskOutcome again = generatePools(*first.tournament, only("d1"), environment(2));
  ASSERT_TRUE(again.tournament);
  EXPECT_EQ(again.notice, "Pools randomized evenly.");

  // A team added since: "regenerate".
  Tournament grown = *again.tournament;
  // Women then has five teams against the four in the last baseline. Only the team list changes;
  // the new team gets no pool membership.
  Team extra;
  extra.id = "w5";
  extra.divisionId = "d1";
  extra.name = "New";
  grown.teams.push_back(extra);
  const DeskOutcome regenerated = generatePools(grown, only("d1"), environment(3));
  ASSERT_TRUE(regenerated.tournament);
  EXPECT_EQ(regenerated.notice, "Pools regenerated.");
}

TEST(GeneratePools, AllDivisionsModeCountsTheDivisionsThatReceivedPools) {
  const DeskOutcome out = generatePools(fixture(), all(), environment());
  ASSERT_TRUE(out.tournament) << out.error;
  // Juniors has no teams: it is left as it was, old pool included.
  EXPECT_EQ(out.notice, "Pools generated. (2 divisions.)");
  EXPECT_EQ(poolsOf(*out.tournament, "d3"), Ids{"Pool A"});
  // The old pools of Women and Mixed 3.5 were removed, so Juniors' kept pool moves to the front.
  EXPECT_EQ(out.tournament->pools[0].id, "pj");
  // This is still the fixture's own entry: a division that is passed over keeps its baseline
  // unchanged.
  EXPECT_EQ(out.tournament->generation->pools->find("d3")->poolSizes, std::vector<double>{0});

  // Two divisions are in scope but only Mixed 3.5 has teams, so the notice counts 1.
  DivisionScope oneWithTeams{{"d2", "d3"}, true};
  const DeskOutcome single = generatePools(fixture(), oneWithTeams, environment());
  ASSERT_TRUE(single.tournament);
  EXPECT_EQ(single.notice, "Pools generated. (1 divisions.)");
}

TEST(GeneratePools, RefusesWithNothingChanged) {
  struct Case {
    const char* name;
    double poolCount;  // Mixed 3.5's, which has three teams
    DivisionScope scope;
    std::string error;
  };
  // In the all-divisions case Women comes first and could be generated, yet no record comes back:
  // one bad division stops the whole run. "Too many" is 4 pools against 3 teams. The last row
  // fails on Juniors' missing teams, and the count set on Mixed 3.5 has no bearing on it.
  const std::vector<Case> cases{
      {"fractional", 2.5, only("d2"), "Mixed 3.5: The number of pools must be a whole number."},
      {"fractional, all divisions", 1.5, all(),
       "Mixed 3.5: The number of pools must be a whole number."},
      {"too many", 4, only("d2"), "Mixed 3.5: A division cannot have more pools than teams."},
      {"none", 0, only("d2"), "Mixed 3.5: A division needs at least one pool."},
      {"no teams", 1, only("d3"), "Add teams before generating pools."}};
  for (const Case& c : cases) {
    Tournament t = fixture();
    t.divisions[1].poolCount = c.poolCount;
    const DeskOutcome out = generatePools(t, c.scope, environment());
    EXPECT_FALSE(out.tournament) << c.name;
    EXPECT_EQ(out.error, c.error) << c.name;
    EXPECT_EQ(out.notice, "") << c.name;
  }
}

TEST(GeneratePools, AnEmptyScopeDoesNothing) {
  // An outcome with no record, notice or error is how doing nothing differs from a refusal, which
  // carries an error.
  const DeskOutcome out = generatePools(fixture(), DivisionScope{{}, true}, environment());
  EXPECT_FALSE(out.tournament);
  EXPECT_EQ(out.notice, "");
  EXPECT_EQ(out.error, "");
}

TEST(GeneratePools, ADivisionWithoutAPoolCountGetsTheDefaultTwo) {
  Tournament t = fixture();
  // An unset count is not the same as 0, which is refused.
  t.divisions[0].poolCount.reset();
  const DeskOutcome out = generatePools(t, only("d1"), environment());
  ASSERT_TRUE(out.tournament) << out.error;
  EXPECT_EQ(poolsOf(*out.tournament, "d1"), (Ids{"Pool A", "Pool B"}));
}

// ---- ensuring pool matches

Tournament pooled() { return *generatePools(fixture(), all(), environment()).tournament; }

TEST(EnsurePoolMatches, RefusesWithoutPools) {
  Tournament t = fixture();
  t.pools.pop_back();  // Juniors loses its pool
  struct Case {
    DivisionScope scope;
    std::string error;
  };
  // An empty scope gets the short sentence even with the all-divisions mode on. With all(), one
  // division without pools is enough to refuse, though Women and Mixed 3.5 have theirs.
  const std::vector<Case> cases{{DivisionScope{{}, false}, "Generate pools first."},
                                {DivisionScope{{}, true}, "Generate pools first."},
                                {only("d3"), "Generate pools first."},
                                {all(), "Generate pools for all divisions first."}};
  for (const Case& c : cases) {
    const PoolMatchesOutcome out = ensurePoolMatches(t, c.scope, true, environment());
    EXPECT_FALSE(out.proceed);
    EXPECT_FALSE(out.tournament);
    EXPECT_EQ(out.error, c.error);
  }
}

TEST(EnsurePoolMatches, ADivisionWhosePoolsHoldOneTeamEachIsRefusedByName) {
  Tournament t = pooled();
  // Three pools for three teams is the most that generation accepts, and it leaves one team in
  // each, so no pool has a pair to play.
  t.divisions[1].poolCount = 3;
  t = *generatePools(t, only("d2"), environment()).tournament;
  // Mixed 3.5 now has three pools of one and Juniors one empty pool: neither
  // gives a match, and the first in scope is named.
  const PoolMatchesOutcome out = ensurePoolMatches(t, all(), true, environment());
  EXPECT_FALSE(out.proceed);
  EXPECT_FALSE(out.tournament);
  EXPECT_EQ(out.error, "Add at least two teams to Mixed 3.5 before generating matches.");
}

TEST(EnsurePoolMatches, RefusesRoundCountsThatCannotBePlayedWithNothingChanged) {
  // Women's pools are fine here and only the round count stands in the way. The field holds a
  // double, so 2.5 can be stored and has to be caught when matches are built.
  const std::vector<std::pair<double, std::string>> cases{
      {2.5, "Women: Pool-play rounds must be a whole number."},
      {0, "Women: Pool-play rounds must be at least 1."}};
  for (const auto& [rounds, sentence] : cases) {
    Tournament t = pooled();
    t.divisions[0].poolRoundCount = rounds;
    const PoolMatchesOutcome out = ensurePoolMatches(t, only("d1"), true, environment());
    EXPECT_FALSE(out.proceed);
    EXPECT_FALSE(out.tournament);
    EXPECT_EQ(out.error, sentence);
  }
}

TEST(EnsurePoolMatches, BuildsOnlyDivisionsWithoutMatchesUnlessRebuilding) {
  Tournament t = pooled();  // no matches left in Women or Mixed 3.5
  // One match is enough for Mixed 3.5 to count as having matches, even one without a pool, round
  // or teams.
  Match kept;
  kept.id = "kept";
  kept.divisionId = "d2";
  kept.courtNumber = 1;
  t.matches.push_back(kept);
  PlayoffMatch bracket;
  bracket.id = "bracket";
  bracket.divisionId = "d2";
  t.playoffMatches.push_back(bracket);
  const DivisionScope scope{{"d1", "d2"}, true};

  const PoolMatchesOutcome built = ensurePoolMatches(t, scope, false, environment());
  ASSERT_TRUE(built.proceed) << built.error;
  ASSERT_TRUE(built.tournament);
  const Tournament& b = *built.tournament;
  // A pool of two has one pairing per round, so Women gets 2 pools x 3 rounds = 6 matches, added
  // after the kept one.
  ASSERT_EQ(b.matches.size(), 1u + 6u);  // Women: two pools of two, three rounds
  EXPECT_EQ(b.matches[0].id, "kept");
  for (std::size_t i = 1; i < b.matches.size(); ++i) EXPECT_EQ(b.matches[i].divisionId, "d1");
  // Mixed 3.5 was passed over, so its bracket stays; the rebuild below removes it.
  EXPECT_EQ(ids(b.playoffMatches), Ids{"bracket"});

  // Every division has matches now: nothing to build.
  const PoolMatchesOutcome nothing = ensurePoolMatches(b, scope, false, environment());
  // Going on without a record means there is nothing to save, so a caller must test proceed, not
  // tournament, to tell success from refusal.
  EXPECT_TRUE(nothing.proceed);
  EXPECT_FALSE(nothing.tournament);
  EXPECT_EQ(nothing.error, "");

  // Rebuilding replaces the matches and brackets of every scope division.
  const PoolMatchesOutcome rebuilt = ensurePoolMatches(b, only("d2"), true, environment());
  ASSERT_TRUE(rebuilt.proceed);
  ASSERT_TRUE(rebuilt.tournament);
  const Tournament& r = *rebuilt.tournament;
  // A pool of three plays one match per round while one team sits out, so three rounds give 3.
  EXPECT_EQ(r.matches.size(), 6u + 3u);  // Women's kept, Mixed 3.5's three rounds of one
  // b.matches[0] was "kept", which the rebuild removed, so Women's six matches each move down one
  // place.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(r.matches[i].id, b.matches[i + 1].id);
  for (std::size_t i = 6; i < r.matches.size(); ++i) EXPECT_EQ(r.matches[i].divisionId, "d2");
  EXPECT_TRUE(r.playoffMatches.empty());
}

TEST(EnsurePoolMatches, ADivisionWithSomeOneTeamPoolsStillPasses) {
  Tournament t = fixture();
  // The pool of one gives no match, which is accepted as long as another pool of the division
  // does.
  t.divisions[1].poolCount = 2;  // Mixed 3.5: pools of two and one
  t = *generatePools(t, only("d2"), environment()).tournament;
  const PoolMatchesOutcome out = ensurePoolMatches(t, only("d2"), true, environment());
  ASSERT_TRUE(out.proceed) << out.error;
  ASSERT_TRUE(out.tournament);
  // The fixture's Women match is outside the scope and stays, while Mixed 3.5's old match went
  // when its pools were generated. The pool of two plays its single pairing in each of three
  // rounds, hence 1 + 3.
  EXPECT_EQ(out.tournament->matches.size(), 1u + 3u);  // Women's old one, three rounds
}

}  // namespace
}  // namespace kovarra
