#include "core/operations/standings_reasons.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "core/engine/pools_test_support.h"
#include "core/operations/desk_session.h"
#include "core/operations/standings_view.h"

namespace kovarra {
namespace {

// One pool, "p" of division "d", with its teams named as their ids.
struct PoolRecord {
  Tournament t;

  explicit PoolRecord(std::initializer_list<const char*> teams) {
    Division d;
    d.id = "d";
    d.name = "Open";
    t.divisions.push_back(d);
    Pool p;
    p.id = "p";
    p.divisionId = "d";
    p.name = "Pool A";
    p.sortOrder = 0;
    t.pools.push_back(p);
    for (const char* id : teams) {
      Team team;
      team.id = id;
      team.divisionId = "d";
      team.name = id;
      t.teams.push_back(team);
      PoolMembership m;
      m.poolId = "p";
      m.teamId = id;
      t.poolMemberships.push_back(m);
    }
  }

  void result(const char* a, double scoreA, const char* b, double scoreB) {
    Match m;
    m.id = "m" + std::to_string(t.matches.size());
    m.divisionId = "d";
    m.poolId = "p";
    m.matchType = "pool";
    m.teamAId = a;
    m.teamBId = b;
    m.status = "completed";
    m.scoreA = scoreA;
    m.scoreB = scoreB;
    t.matches.push_back(m);
  }

  PoolStandings standings(RandomSource random) const {
    return computeStandings({&t.pools[0]}, t.poolMemberships, t.teams, t.matches, {}, random)
        .pools[0];
  }
};

RandomSource scripted(std::deque<double> values) {
  auto queue = std::make_shared<std::deque<double>>(std::move(values));
  return [queue] {
    const double v = queue->empty() ? 0.0 : queue->front();
    if (!queue->empty()) queue->pop_front();
    return v;
  };
}

TEST(StandingsReasons, EachRowATieBreakPlacedNamesItsNeighbourTheStepAndBothValues) {
  struct Case {
    const char* name;
    PoolRecord record;
    std::deque<double> draws;
    std::vector<std::string> reasons;  // in rank order
  };
  std::vector<Case> cases;
  {
    // Aces 3-0; the other three 1-2, level on head-to-head, parted by
    // average margin.
    PoolRecord r{"Aces", "Birdies", "Cobras", "Dinks"};
    r.result("Aces", 11, "Birdies", 6);
    r.result("Cobras", 4, "Aces", 11);
    r.result("Aces", 11, "Dinks", 9);
    r.result("Birdies", 11, "Cobras", 9);
    r.result("Cobras", 11, "Dinks", 3);
    r.result("Birdies", 8, "Dinks", 11);
    cases.push_back({"average margin",
                     r,
                     {},
                     {"", "Ahead of Birdies on average points margin per game (-0.3 to -2.0).",
                      "Ahead of Dinks on average points margin per game (-2.0 to -2.3).",
                      "Behind Birdies on average points margin per game (-2.3 to -2.0)."}});
  }
  {
    // Cobras and Birdies level to average margin, parted against Aces.
    PoolRecord r{"Aces", "Birdies", "Cobras"};
    r.result("Aces", 11, "Birdies", 1);
    r.result("Aces", 11, "Birdies", 1);
    r.result("Aces", 11, "Cobras", 9);
    r.result("Aces", 11, "Cobras", 9);
    r.result("Birdies", 11, "Cobras", 1);
    r.result("Cobras", 11, "Birdies", 9);
    cases.push_back({"margin against the team above",
                     r,
                     {},
                     {"", "Ahead of Birdies on average points margin against Aces (-2.0 to -10.0).",
                      "Behind Cobras on average points margin against Aces (-10.0 to -2.0)."}});
  }
  {
    // b and a both 1-1; b won their meeting. c and d are placed by wins.
    PoolRecord r{"a", "b", "c", "d"};
    r.result("b", 11, "a", 9);
    r.result("a", 11, "d", 0);
    r.result("c", 11, "b", 0);
    cases.push_back({"head-to-head",
                     r,
                     {},
                     {"", "Ahead of a on head-to-head record among the tied teams (1–0 to 0–1).",
                      "Behind b on head-to-head record among the tied teams (0–1 to 1–0).", ""}});
  }
  {
    // A circle of equal margins: the draw orders c, a, b.
    PoolRecord r{"a", "b", "c"};
    r.result("a", 11, "b", 5);
    r.result("b", 11, "c", 5);
    r.result("c", 11, "a", 5);
    cases.push_back({"draw",
                     r,
                     {0.5, 0.3, 0.1, 0.9},
                     {"Ahead of a by a recorded draw, level on every tie-break.",
                      "Ahead of b by a recorded draw, level on every tie-break.",
                      "Behind a by a recorded draw, level on every tie-break."}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tieBreakReasons(c.record.standings(scripted(c.draws))), c.reasons);
  }
}

TEST(StandingsReasons, TheStandingsViewCarriesEachRowsReasonAndTheColumnNote) {
  PoolRecord r{"a", "b", "c", "d"};
  r.result("b", 11, "a", 9);
  r.result("a", 11, "d", 0);
  r.result("c", 11, "b", 0);
  DeskSession session(DeskEnvironment{countingIds(), seededSource(1)});
  session.open(r.t);
  session.navigateTo("standings");
  session.selectDivision("d");
  const StandingsView view = standingsView(session, {r.standings(scripted({}))});
  ASSERT_EQ(view.blocks.size(), 1u);
  ASSERT_EQ(view.blocks[0].cards.size(), 1u);
  const std::vector<StandingsLine>& rows = view.blocks[0].cards[0].rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].reason, "");
  EXPECT_EQ(rows[1].teamName, "b");
  EXPECT_EQ(rows[1].reason, "Ahead of a on head-to-head record among the tied teams (1–0 to 0–1).");
  EXPECT_EQ(view.columns.back(), "+/-");
  EXPECT_EQ(view.differentialNote,
            "+/- is the average points margin per game: points for minus points against, "
            "divided by games played.");
  JsonWriter w;
  writeStandingsView(w, view);
  EXPECT_NE(w.view().find(R"("reason":"Behind b on head-to-head record)"), std::string::npos);
  EXPECT_NE(w.view().find(R"("differentialNote":"+/- is the average)"), std::string::npos);
}

}  // namespace
}  // namespace kovarra
