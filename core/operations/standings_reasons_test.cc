/*
 * Checks the sentences for tied rows, first straight from ranked example pools and then through
 * the standings screen and its JSON. The table compares the complete list of reasons for a pool,
 * so rows that must stay without a reason are checked too. The second test places one of the same
 * examples in an open desk session and follows a reason from the ranking to the written text.
 */
#include "core/operations/standings_reasons.h"

#include <gtest/gtest.h>

#include "core/engine/pools_test_support.h"
#include "core/engine/standings_test_support.h"
#include "core/operations/desk_session.h"
#include "core/operations/standings_view.h"

namespace kovarra {
namespace {

TEST(StandingsReasons, EachRowATieBreakPlacedNamesItsNeighbourTheStepAndBothValues) {
  const struct {
    const char* name;
    StandingsRecord record;
    std::vector<double> draws;
    std::vector<std::string> reasons;  // in rank order
  } cases[] = {
      // Aces alone on wins; Cobras, Birdies and Dinks parted by average margin.
      {"average margin",
       averageMarginExample(),
       {},
       {"", "Ahead of Birdies on average points margin per game (-0.3 to -2.0).",
        "Ahead of Dinks on average points margin per game (-2.0 to -2.3).",
        "Behind Birdies on average points margin per game (-2.3 to -2.0)."}},
      {"margin against the team above",
       marginAgainstAboveExample(),
       {},
       {"", "Ahead of Birdies on average points margin against Aces (-2.0 to -10.0).",
        "Behind Cobras on average points margin against Aces (-10.0 to -2.0)."}},
      // c and d are placed by wins alone.
      {"head-to-head",
       headToHeadExample(),
       {},
       {"", "Ahead of a on head-to-head record among the tied teams (1–0 to 0–1).",
        "Behind b on head-to-head record among the tied teams (0–1 to 1–0).", ""}},
      // The draw orders c, a, b.
      {"draw",
       circleExample(),
       {0.5, 0.3, 0.1, 0.9},
       {"Ahead of a by a recorded draw, level on every tie-break.",
        "Ahead of b by a recorded draw, level on every tie-break.",
        "Behind a by a recorded draw, level on every tie-break."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case without numbers must be settled by its results, so it gets the source meant for
    // rankings that draw nothing.
    const RandomSource random = c.draws.empty() ? noDraws() : scripted(c.draws);
    EXPECT_EQ(tieBreakReasons(c.record.standings({}, random).pools[0]), c.reasons);
  }
}

TEST(StandingsReasons, TheStandingsViewCarriesEachRowsReasonAndTheColumnNote) {
  const StandingsRecord r = headToHeadExample();
  Tournament t;
  Division d;
  d.id = "d";
  d.name = "Open";
  t.divisions.push_back(d);
  for (const Pool& p : r.pools) {
    t.pools.push_back(p);
    // The screen finds pools through their division, so the example's pools have to belong to the
    // one that is selected below.
    t.pools.back().divisionId = "d";
  }
  t.teams = r.teams;
  for (Team& team : t.teams) team.divisionId = "d";
  t.poolMemberships = r.memberships;
  t.matches = r.matches;
  DeskSession session(DeskEnvironment{countingIds(), seededSource(1)});
  session.open(t);
  session.navigateTo("standings");
  // Outside all-divisions mode the view shows the current division only, so without a selection
  // the block expected below could be missing.
  session.selectDivision("d");

  // The ranking comes from the example and not from the session; the view joins the two by pool
  // identifier.
  const StandingsView view = standingsView(session, r.standings({}, noDraws()).pools);
  ASSERT_EQ(view.blocks.size(), 1u);
  ASSERT_EQ(view.blocks[0].cards.size(), 1u);
  const std::vector<StandingsLine>& rows = view.blocks[0].cards[0].rows;
  ASSERT_EQ(rows.size(), 4u);
  // c is placed by wins alone, so its row carries an empty reason.
  EXPECT_EQ(rows[0].reason, "");
  EXPECT_EQ(rows[1].teamName, "b");
  EXPECT_EQ(rows[1].reason, "Ahead of a on head-to-head record among the tied teams (1–0 to 0–1).");
  EXPECT_EQ(view.columns.back(), "+/-");
  EXPECT_EQ(view.differentialNote,
            "+/- is the average points margin per game: points for minus points against, "
            "divided by games played.");
  JsonWriter w;
  writeStandingsView(w, view);
  // The search text includes the member name, so it shows that the sentence is written under
  // "reason" and not merely somewhere in the output.
  EXPECT_NE(w.view().find(R"("reason":"Behind b on head-to-head record)"), std::string::npos);
  EXPECT_NE(w.view().find(R"("differentialNote":"+/- is the average)"), std::string::npos);
}

}  // namespace
}  // namespace kovarra
