/*
 * Checks the baseline builders and the completion step on small tournaments parsed from JSON. The
 * tests pass a fragment to read, which wraps it in fixed top-level fields and runs the validator,
 * so the engine gets validated records. The builder tests compare single fields, while the
 * completion tests look at the changed flag, at what was added or kept, and at whether a second
 * run finds nothing left to do.
 */
#include "core/engine/baselines.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/model/record_json.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

// The fragment's teams and poolMemberships repeat empty ones written before them; Boost.JSON keeps
// the last value of a repeated key, so the fragment's win.
Tournament read(const char* divisionsPoolsAndMore) {
  std::string text = R"({"id":"t","name":"T","date":"2025-05-03","location":"","courtCount":3,)"
                     R"("createdAt":"x","updatedAt":"x","teams":[],"poolMemberships":[],)"
                     R"("playoffMatches":[],"standingsDraws":{},)";
  text += divisionsPoolsAndMore;
  text += "}";
  Result<Tournament> t = validateTournament(boost::json::parse(text));
  EXPECT_TRUE(t.ok()) << t.error();
  return t.value();
}

// Division d1 has pools B (sortOrder 1) and A (sortOrder 0) with members;
// d2 has one pool; d3 has none.
constexpr const char* kPooled = R"(
  "divisions":[{"id":"d1","poolCount":2,"poolRoundCount":6,"startTime":"2025-05-03T09:00",
                "warmupMinutes":2,"gameMinutes":13,"minimumRestMinutes":15},
               {"id":"d2"},{"id":"d3","poolCount":2}],
  "teams":[{"id":"t3","divisionId":"d1"},{"id":"t1","divisionId":"d1"},
           {"id":"t2","divisionId":"d1"},{"id":"u1","divisionId":"d2"}],
  "pools":[{"id":"pb","divisionId":"d1","sortOrder":1},{"id":"pa","divisionId":"d1","sortOrder":0},
           {"id":"q","divisionId":"d2","sortOrder":0}],
  "poolMemberships":[{"poolId":"pb","teamId":"t3"},{"poolId":"pa","teamId":"t2"},
                     {"poolId":"pa","teamId":"t1"},{"poolId":"q","teamId":"u1"}],
  "matches":[])";

TEST(Baselines, PoolBaselineTakesPoolCountSortedTeamsAndSizesInPoolOrder) {
  const Tournament t = read(kPooled);
  const PoolGenerationBaseline b = buildPoolBaseline(t, "d1");
  EXPECT_EQ(b.poolCount, 2);
  EXPECT_EQ(b.teamIds, (std::vector<std::string>{"t1", "t2", "t3"}));
  // pa has sortOrder 0 and two members, pb has sortOrder 1 and one, so the sizes are 2 then 1
  // although pb is listed first in the JSON.
  EXPECT_EQ(b.poolSizes, (std::vector<double>{2, 1}));
  // d2 has no poolCount setting: its number of pools stands in.
  EXPECT_EQ(buildPoolBaseline(t, "d2").poolCount, 1);
}

TEST(Baselines, ScheduleBaselineSnapshotsEveryDivision) {
  const Tournament t = read(kPooled);
  const ScheduleGenerationBaseline b = buildScheduleBaseline(t);
  EXPECT_EQ(b.courtCount, 3);
  ASSERT_EQ(b.divisions->entries.size(), 3u);
  const DivisionScheduleBaseline* d1 = b.divisions->find("d1");
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(d1->startTime, "2025-05-03T09:00");
  EXPECT_EQ(d1->gameMinutes, 13);
  ASSERT_EQ(d1->pools->size(), 2u);
  EXPECT_EQ((*d1->pools)[0].id, "pa");
  EXPECT_EQ((*d1->pools)[0].teamIds, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ((*d1->pools)[1].id, "pb");
  // d3 has no pools, yet it is still snapshotted, with an empty list rather than a missing one.
  EXPECT_TRUE(b.divisions->find("d3")->pools->empty());
}

TEST(EnsureGenerationBaselines, RecordWithoutGenerationGainsOneAndReportsAChange) {
  CompletedBaselines done = ensureGenerationBaselines(read(R"("divisions":[],"pools":[],
                                                             "matches":[])"));
  EXPECT_TRUE(done.changed);
  EXPECT_NE(tournamentToJson(done.tournament).find(R"("generation":{"pools":{}})"),
            std::string::npos);
  // The empty block just added counts as present, so a second run changes nothing.
  EXPECT_FALSE(ensureGenerationBaselines(done.tournament).changed);
}

TEST(EnsureGenerationBaselines, AddsTheMissingPoolBaselineButNoScheduleWithoutStartTimes) {
  std::string text = kPooled;
  // The 9 differs from d1's own setting of 2, so it would be lost if the entry were recomputed.
  text += R"(,"generation":{"pools":{"d1":{"poolCount":9}},"kept":"no"})";
  CompletedBaselines done = ensureGenerationBaselines(read(text.c_str()));
  EXPECT_TRUE(done.changed);
  const auto& pools = *done.tournament.generation->pools;
  ASSERT_EQ(pools.entries.size(), 2u);
  EXPECT_EQ(pools.find("d1")->poolCount, 9);  // existing entry kept
  EXPECT_EQ(pools.find("d2")->poolCount, 1);
  EXPECT_EQ(pools.find("d3"), nullptr);  // no pools, no baseline
  EXPECT_FALSE(done.tournament.generation->schedule.has_value());
  EXPECT_TRUE(done.tournament.generation->extra.empty());
}

TEST(EnsureGenerationBaselines, ScheduledMatchesGainAScheduleBaselineOnce) {
  std::string text = kPooled;
  // The 12 is the length of the empty matches member, replaced here by one holding a match with a
  // start time.
  text.replace(text.find(R"("matches":[])"), 12,
               R"("matches":[{"id":"m","divisionId":"d1","scheduledStartTime":"x"}])");
  // d1 and d2 already have pool entries and d3 has no pools, so the change can only come from the
  // schedule.
  text += R"(,"generation":{"pools":{"d1":{},"d2":{}}})";
  CompletedBaselines done = ensureGenerationBaselines(read(text.c_str()));
  EXPECT_TRUE(done.changed);
  ASSERT_TRUE(done.tournament.generation->schedule.has_value());
  EXPECT_EQ(done.tournament.generation->schedule->courtCount, 3);
  CompletedBaselines again = ensureGenerationBaselines(done.tournament);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(tournamentToJson(again.tournament), tournamentToJson(done.tournament));
}

TEST(EnsureGenerationBaselines, CompleteRecordIsReturnedUnchanged) {
  std::string text = kPooled;
  // The extra note key survives here because a complete record is returned before its generation
  // block is rebuilt.
  text += R"(,"generation":{"pools":{"d1":{},"d2":{}},"note":1})";
  const Tournament t = read(text.c_str());
  CompletedBaselines done = ensureGenerationBaselines(t);
  EXPECT_FALSE(done.changed);
  EXPECT_EQ(tournamentToJson(done.tournament), tournamentToJson(t));
}

}  // namespace
}  // namespace kovarra
