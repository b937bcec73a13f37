/*
 * Checks which pools and matches a division scope brings into view, and when the draws of a
 * ranking are written back to the tournament. The tournaments are JSON bodies passed through the
 * model's validation, so the fixtures follow the same rules as a stored record. The display tests
 * rank a scope and compare pool order and row figures. The recording tests hand a draws map to
 * recordStandingsDraws and look at whether a new tournament comes back. The tied-pool test joins
 * the two halves: it ranks, records, then ranks the recorded tournament again.
 */
#include "core/operations/standings_operations.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/standings_test_support.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

// Wraps the members in `body` with the fixed fields of a tournament. The fixed part ends in a
// comma and the closing brace follows the body directly, so `body` must hold at least one member
// and must not end in a comma.
Tournament read(const std::string& body) {
  const std::string text =
      R"({"id":"t","name":"T","date":"2025-05-03","location":"","courtCount":2,)"
      R"("createdAt":"x","updatedAt":"x","playoffMatches":[],)" +
      body + "}";
  Result<Tournament> t = validateTournament(boost::json::parse(text));
  EXPECT_TRUE(t.ok()) << t.error();
  return t.value();
}

// Division d1 has pools "d1-b" and "d1-a" sharing sortOrder 0 and "d1-c"
// (sortOrder 1); d2 has one pool with sortOrder 0; d3 has no pool. In d1-a,
// a1 beat a2; a match filed under d2 names the same pool and teams the
// other way round.
constexpr const char* kTwoDivisions = R"(
  "divisions":[{"id":"d1"},{"id":"d2"},{"id":"d3"}],
  "teams":[{"id":"a1","divisionId":"d1","name":"A One"},{"id":"a2","divisionId":"d1","name":"A Two"},
           {"id":"b1","divisionId":"d1","name":"B One"},{"id":"c1","divisionId":"d1","name":"C One"},
           {"id":"e1","divisionId":"d2","name":"E One"},{"id":"x1","divisionId":"d3","name":"X"}],
  "pools":[{"id":"d1-c","divisionId":"d1","name":"Pool C","sortOrder":1},
           {"id":"d2-a","divisionId":"d2","name":"Pool A","sortOrder":0},
           {"id":"d1-b","divisionId":"d1","name":"Pool B","sortOrder":0},
           {"id":"d1-a","divisionId":"d1","name":"Pool A","sortOrder":0}],
  "poolMemberships":[{"poolId":"d1-a","teamId":"a1"},{"poolId":"d1-a","teamId":"a2"},
                     {"poolId":"d1-b","teamId":"b1"},{"poolId":"d1-c","teamId":"c1"},
                     {"poolId":"d2-a","teamId":"e1"}],
  "matches":[{"id":"m1","divisionId":"d1","poolId":"d1-a","teamAId":"a1","teamBId":"a2",
              "status":"completed","scoreA":11,"scoreB":4},
             {"id":"m2","divisionId":"d2","poolId":"d1-a","teamAId":"a2","teamBId":"a1",
              "status":"completed","scoreA":11,"scoreB":0}],
  "standingsDraws":{"old:key":0.5})";

// The pool identifiers in the order of the result, so that one comparison checks both which pools
// were ranked and their order.
std::vector<std::string> poolIds(const StandingsResult& s) {
  std::vector<std::string> ids;
  for (const PoolStandings& p : s.pools) ids.push_back(p.poolId);
  return ids;
}

// A scope outside all-divisions mode. Only the first identifier is read there, so one is enough.
DivisionScope current(std::string id) { return DivisionScope{{std::move(id)}, false}; }

// The pools are stored as d1-c, d1-b, d1-a, so the expected order can only come from sorting, not
// from storage. Match m2 names a pool and teams of d1 but is filed under d2, which shows that
// matches are chosen by their own division and not by their pool.
TEST(StandingsForDisplay, CurrentDivisionRanksItsPoolsInPoolOrderFromItsOwnMatches) {
  const Tournament t = read(kTwoDivisions);
  const StandingsResult s = standingsForDisplay(t, current("d1"), noDraws());
  // Equal sortOrders are taken by identifier, as in every list of a division's pools.
  EXPECT_EQ(poolIds(s), (std::vector<std::string>{"d1-a", "d1-b", "d1-c"}));
  const PoolStandings& a = s.pools[0];
  EXPECT_EQ(a.poolName, "Pool A");
  // The rows are read by index below, so a wrong count has to end the test here.
  ASSERT_EQ(a.rows.size(), 2u);
  EXPECT_EQ(a.rows[0].teamId, "a1");
  EXPECT_EQ(a.rows[0].teamName, "A One");
  EXPECT_EQ(a.rows[0].wins, 1);
  EXPECT_EQ(a.rows[0].played, 1);  // the match filed under d2 is not counted
  EXPECT_EQ(a.rows[1].teamId, "a2");
  // a2's 4 points come from m1 alone; with m2 counted as well they would be 4 + 11 = 15.
  EXPECT_EQ(a.rows[1].pointsFor, 4);
}

TEST(StandingsForDisplay, AllDivisionsModeRanksEveryPoolFromEveryMatch) {
  const Tournament t = read(kTwoDivisions);
  // The mode flag decides here: with it set, standingsForDisplay takes the pools and matches of
  // the whole tournament and does not read the listed identifiers.
  const StandingsResult s =
      standingsForDisplay(t, DivisionScope{{"d1", "d2", "d3"}, true}, noDraws());
  // Every pool in ascending sortOrder, equal ones in stored order.
  EXPECT_EQ(poolIds(s), (std::vector<std::string>{"d2-a", "d1-b", "d1-a", "d1-c"}));
  const PoolStandings& a = s.pools[2];
  // Both matches of d1-a count: one win each, a2 ahead on margin.
  EXPECT_EQ(a.rows[0].teamId, "a2");
  EXPECT_EQ(a.rows[0].played, 2);
  // a2 scored 4 + 11 = 15 points and gave up 11 + 0 = 11, a margin of 4 over two games, so 2 per
  // game; a1 stands at -2.
  EXPECT_EQ(a.rows[0].differential, 2);
}

// The three scopes reach the empty result in different ways: d3 exists but has no pool, "gone"
// matches no pool's division, and the last scope names no division at all. In each case the stored
// draws come back unchanged, so there is nothing to record.
TEST(StandingsForDisplay, NothingIsRankedWithoutAPoolInView) {
  const Tournament t = read(kTwoDivisions);
  for (const DivisionScope& scope : {current("d3"), current("gone"), DivisionScope{}}) {
    const StandingsResult s = standingsForDisplay(t, scope, noDraws());
    EXPECT_TRUE(s.pools.empty());
    EXPECT_EQ(s.draws.find("old:key"), 0.5);
    EXPECT_FALSE(recordStandingsDraws(t, s.draws));
  }
}

TEST(StandingsForDisplay, FirstViewOfATiedPoolRecordsItsDrawOnce) {
  // A second team joins Pool B.
  Tournament t = read(kTwoDivisions);
  // Neither c0 nor b1 appears in a match, so no result can part them and Pool B has to be settled
  // by a draw.
  Team c0;
  c0.id = "c0";
  c0.divisionId = "d1";
  c0.name = "C Zero";
  t.teams.push_back(c0);
  PoolMembership m;
  m.poolId = "d1-b";
  m.teamId = "c0";
  t.poolMemberships.push_back(m);

  // The a1 and a2 pair is parted by m1 and Pool C has a single team, so the scripted numbers are
  // all left for Pool B.
  const StandingsResult first = standingsForDisplay(t, current("d1"), scripted({0.3, 0.2, 0.6}));
  // Index 1 is d1-b, because pools with equal sortOrder are taken by identifier and d1-a comes
  // first.
  ASSERT_EQ(first.pools[1].rows.size(), 2u);
  EXPECT_EQ(first.pools[1].rows[0].teamId, "c0");
  const std::optional<Tournament> recorded = recordStandingsDraws(t, first.draws);
  ASSERT_TRUE(recorded);
  // The ranking returns the whole map and not just its new draws. As recording replaces the stored
  // map, an unrelated key such as this one would otherwise be lost.
  EXPECT_EQ(recorded->standingsDraws.find("old:key"), 0.5);
  // The first scripted number is stored under the key of the tied group, the pool followed by its
  // teams; the third is under that key extended by c0.
  EXPECT_EQ(recorded->standingsDraws.find("d1-b:b1:c0"), 0.3);
  EXPECT_EQ(recorded->standingsDraws.find("d1-b:b1:c0:c0"), 0.6);

  // The next view of the saved record draws nothing and saves nothing.
  const StandingsResult second = standingsForDisplay(*recorded, current("d1"), noDraws());
  EXPECT_EQ(second.pools[1].rows[0].teamId, "c0");
  // The draws found in the record settle the tie again, so the returned map equals the stored one
  // and no further save follows.
  EXPECT_FALSE(recordStandingsDraws(*recorded, second.draws));
}

TEST(RecordStandingsDraws, RecordsWhenKeysOrNumbersDiffer) {
  Tournament t = read(kTwoDivisions);
  // Drops the fixture's "old:key" so that the two entries added here are the whole stored map.
  t.standingsDraws = StandingsDraws{};
  t.standingsDraws.add("g", 0.5);
  t.standingsDraws.add("g:a", 0.25);

  struct Case {
    const char* name;
    std::vector<Draw> given;
    bool records;
  };
  // The reordered list fails the quick comparison in list order and is found equal only by key.
  // The case with another key has an equal count, so only the lookup of each key can tell it
  // apart. Numbers are compared exactly: 0.2500001 is not taken for 0.25.
  const Case cases[] = {
      {"same keys and numbers", {{"g", 0.5}, {"g:a", 0.25}}, false},
      {"same keys in another order", {{"g:a", 0.25}, {"g", 0.5}}, false},
      {"one more key", {{"g", 0.5}, {"g:a", 0.25}, {"g:b", 0.75}}, true},
      {"another number", {{"g", 0.5}, {"g:a", 0.2500001}}, true},
      {"same count, another key", {{"g", 0.5}, {"g:b", 0.25}}, true},
      {"one key fewer", {{"g", 0.5}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandingsDraws given;
    given.draws = c.given;
    const std::optional<Tournament> next = recordStandingsDraws(t, given);
    ASSERT_EQ(next.has_value(), c.records);
    if (!next) continue;
    // The size shows that the given map replaces the stored one instead of being merged into it:
    // after "one key fewer" a single draw is left.
    ASSERT_EQ(next->standingsDraws.draws.size(), c.given.size());
    for (const Draw& d : c.given) EXPECT_EQ(next->standingsDraws.find(d.key), d.value);
    EXPECT_EQ(next->teams.size(), t.teams.size());
    // Recording a draw leaves the time of the last update as it was.
    EXPECT_EQ(next->updatedAt, t.updatedAt);
  }
}

TEST(RecordStandingsDraws, KeptEntriesThatAreNotNumbersTakePartInTheComparison) {
  Tournament t = read(kTwoDivisions);
  t.standingsDraws.extra["odd"] = "text";
  StandingsDraws same = t.standingsDraws;
  EXPECT_FALSE(recordStandingsDraws(t, same));
  StandingsDraws changed = t.standingsDraws;
  // Key and count stay the same here, so only the comparison of the kept values can notice the
  // change.
  changed.extra["odd"] = "other";
  EXPECT_TRUE(recordStandingsDraws(t, changed));
  StandingsDraws dropped = t.standingsDraws;
  // The numbers still agree, but the stored map has two keys, "old:key" and "odd", against one in
  // the given map.
  dropped.extra.clear();
  EXPECT_TRUE(recordStandingsDraws(t, dropped));
}

}  // namespace
}  // namespace kovarra
