// The overview as the "overview" command answers it: the workflow's done
// marks, the figures and the generation status.
// These tests run with TZ=America/Chicago (set by the test runner).
#include "core/operations/overview_view.h"

#include <gtest/gtest.h>

#include "core/engine/baselines.h"
#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

using namespace setup_fixture;

// The workflow's done marks as "✓" or the step number, joined.
std::string marks(DeskSession& s) {
  std::string out;
  const json::object overview = run(s, "overview");
  for (const json::value& step : overview.at("data").at("workflow").as_array()) {
    out += text(step.at("mark"));
  }
  return out;
}

TEST(OverviewView, WorkflowStepsAreDoneByWhatTheTournamentHolds) {
  Tournament t = desk();
  t.teams.clear();
  t.pools.clear();
  t.poolMemberships.clear();
  {
    DeskSession s = opened(t);
    EXPECT_EQ(marks(s), "✓23456");
  }
  t = desk();
  Match m;
  m.id = "mw";
  m.divisionId = "d1";
  m.poolId = "pw";
  m.status = "scheduled";
  t.matches.push_back(m);
  {
    DeskSession s = opened(t);
    EXPECT_EQ(marks(s), "✓✓✓456");
  }
  t.matches[0].scheduledStartTime = "";  // a blank start time is not a schedule
  {
    DeskSession s = opened(t);
    EXPECT_EQ(marks(s), "✓✓✓456");
  }
  t.matches[0].scheduledStartTime = "2025-05-03T15:00:00.000Z";
  t.matches[0].status = "completed";
  PlayoffMatch final;
  final.id = "f";
  final.divisionId = "d1";
  t.playoffMatches.push_back(final);
  {
    DeskSession s = opened(t);
    EXPECT_EQ(marks(s), "✓✓✓✓✓✓");
    json::object overview = run(s, "overview").at("data").as_object();
    EXPECT_EQ(overview.at("figures"), json::parse(R"([
      {"label": "DIVISIONS", "value": 3}, {"label": "REGISTERED TEAMS", "value": 4},
      {"label": "POOL MATCHES", "value": 1}, {"label": "COURTS", "value": 4}])"));
    EXPECT_EQ(overview.at("location"), "Riverside Courts ·");
    EXPECT_EQ(overview.at("date"), "May 3, 2025");
    EXPECT_EQ(overview.at("workflow").as_array()[2].at("label"), "Generate pools & matches");
    EXPECT_EQ(overview.at("workflow").as_array()[2].at("section"), "pools");
  }
}

TEST(OverviewView, GenerationStatusIsAbsentWithoutPoolsEvenWithScheduleReasons) {
  Tournament t = desk();
  t.pools.clear();
  t.poolMemberships.clear();
  Match m;
  m.id = "mw";
  m.divisionId = "d1";
  m.scheduledStartTime = "2025-05-03T15:00:00.000Z";
  t.matches.push_back(m);  // scheduled, with no schedule baseline: a schedule reason
  DeskSession s = opened(t);
  EXPECT_TRUE(run(s, "overview").at("data").at("status").is_null());
}

TEST(OverviewView, GenerationStatusListsPoolReasonsThenScheduleReasons) {
  // Women alone, all three teams in its one pool, scheduled, with both
  // baselines recorded from the record as it stands.
  Tournament t = desk();
  t.divisions.resize(1);
  t.teams.erase(t.teams.begin() + 1);
  t.poolMemberships.push_back({});
  t.poolMemberships.back().poolId = "pw";
  t.poolMemberships.back().teamId = "w3";
  t.generation->pools->set("d1", buildPoolBaseline(t, "d1"));
  Match m;
  m.id = "mw";
  m.divisionId = "d1";
  m.poolId = "pw";
  m.scheduledStartTime = "2025-05-03T15:00:00.000Z";
  t.matches.push_back(m);
  t.generation->schedule = buildScheduleBaseline(t);
  {
    DeskSession s = opened(t);
    json::object status = run(s, "overview").at("data").at("status").as_object();
    EXPECT_EQ(status.at("reasons"), json::array{});
    EXPECT_EQ(status.at("empty"), "No pending pool or schedule generation changes.");
  }
  t.courtCount = 6;
  t.divisions[0].poolCount = 2;
  DeskSession s = opened(t);
  json::object status = run(s, "overview").at("data").at("status").as_object();
  EXPECT_EQ(status.at("empty"), "");
  std::vector<std::string> headings;
  for (const json::value& r : status.at("reasons").as_array()) {
    headings.push_back(text(r.at("heading")));
    EXPECT_FALSE(text(r.at("detail")).empty());
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Pools: Women: pool count changed",
                                                "Schedule: Court count changed",
                                                "Schedule: Women: division settings changed"}));
}

}  // namespace
}  // namespace kovarra
