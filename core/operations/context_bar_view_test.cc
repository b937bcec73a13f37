// The context bar as the "contextBar" command answers it, section by
// section and division by division.
// These tests run with TZ=America/Chicago (set by the test runner).
#include "core/operations/context_bar_view.h"

#include <gtest/gtest.h>

#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

using namespace setup_fixture;

// One session walks the table in order, so each row starts from whatever the row before left
// behind. The three divisions hold 1, 3 and 0 teams, which gives the counts for d2, d1 and d3 and
// the 4 of the full scope.
TEST(ContextBarView, ContextBarCountsTheScopeAndHidesOnSetupSections) {
  DeskSession s = opened();
  const struct {
    const char* section;
    const char* filter;  // selected after navigating; empty: none
    bool shown;
    const char* count;
    const char* next;  // the next step's label, empty when none
  } cases[] = {
      {"overview", "", false, "4 teams · 1 pools", ""},
      {"divisions", "", false, "3 teams · 1 pools", ""},
      {"export", "", false, "3 teams · 1 pools", ""},
      {"teams", "", true, "4 teams", "Pools →"},
      {"teams", "d2", true, "1 teams", "Pools →"},
      {"pools", "", true, "4 teams · 1 pools", "Schedule →"},
      {"standings", "d1", true, "3 teams · 1 pools", "Playoffs →"},
      {"results", "d3", true, "0 teams · 0 pools", "Standings →"},
      {"playoffs", "", true, "4 teams · 1 pools", ""},
  };
  for (const auto& c : cases) {
    run(s, "navigateTo", {{"section", c.section}});
    // An empty filter sends no selection. The pools row comes right after teams with d2 and still
    // expects 4 teams, so navigating has to put the scope back to all divisions.
    if (*c.filter) run(s, "selectDivision", {{"divisionId", c.filter}});
    json::object bar = run(s, "contextBar").at("data").as_object();
    EXPECT_EQ(bar.at("shown").as_bool(), c.shown) << c.section;
    // On a hidden bar the flag is the one thing compared.
    if (!c.shown) continue;
    EXPECT_EQ(bar.at("count"), c.count) << c.section << " " << c.filter;
    // An empty label in the table stands for a null nextStep, not for a step with an empty label.
    if (*c.next) {
      EXPECT_EQ(bar.at("nextStep").at("label"), c.next) << c.section;
    } else {
      EXPECT_TRUE(bar.at("nextStep").is_null()) << c.section;
    }
  }
  EXPECT_EQ(run(s, "contextBar").at("data").at("options"), json::parse(R"([
    {"value": "all", "label": "All"}, {"value": "d2", "label": "Mixed"},
    {"value": "d1", "label": "Women"}, {"value": "d3", "label": "Juniors"}])"));

  // With no divisions the bar stays hidden even on teams, a section that shows it in the table
  // above.
  Tournament empty = desk();
  empty.divisions.clear();
  DeskSession bare = opened(empty);
  run(bare, "navigateTo", {{"section", "teams"}});
  EXPECT_FALSE(run(bare, "contextBar").at("data").at("shown").as_bool());
}

// A single playoff match in d2 is enough for the full scope. Narrowing to d1 leaves none in scope,
// so regeneration goes while the export button stays.
TEST(ContextBarView, ContextBarOffersBracketRegenerationOnlyWhenTheScopeHasPlayoffs) {
  Tournament t = desk();
  PlayoffMatch final;
  final.id = "f";
  final.divisionId = "d2";
  t.playoffMatches.push_back(final);
  DeskSession s = opened(t);
  run(s, "navigateTo", {{"section", "playoffs"}});
  EXPECT_TRUE(run(s, "contextBar").at("data").at("bracketRegeneration").as_bool());
  run(s, "selectDivision", {{"divisionId", "d1"}});
  json::object bar = run(s, "contextBar").at("data").as_object();
  EXPECT_FALSE(bar.at("bracketRegeneration").as_bool());
  EXPECT_TRUE(bar.at("exportButton").as_bool());
}

}  // namespace
}  // namespace kovarra
