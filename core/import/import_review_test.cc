/*
 * Runs short delimited texts through the import and compares the resulting review's rows, reasons,
 * warnings and new divisions with exact expectations. The context lists the tournament's
 * divisions, then its teams, then a preselected division. Fallback divisions are assigned before
 * division names are resolved, and both steps append their reason, so reasons.back() shows the
 * last step that explained the row. canonicalDivisionName is also checked directly, against a
 * table of labels.
 */
#include "core/import/import_review.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/import/import_test_support.h"
#include "core/import/review_sentences.h"

namespace kovarra {
namespace {
using namespace import_test;

TEST(ResolveDivisions, SpellingsMatchAnExistingDivision) {
  ImportContext context{{division("d1", "Men's 3.5")}, {}, std::nullopt};
  // All three labels must give the same normalized key as the existing name, because the lookup
  // compares keys and then copies the tournament's spelling into the row.
  ImportReview r = inspect("Division,Team\nMens 3.5,A / B\nM 3.5,C / D\n3.5 Men,E / F\n", context);
  ASSERT_EQ(r.rows.size(), 3u);
  for (const ImportReviewRow& row : r.rows) {
    EXPECT_EQ(row.division, "Men's 3.5");
    EXPECT_EQ(row.reasons.back(), kReasonMatchedDivision);
  }
  // A label found among the existing divisions never reaches the canonical naming, so nothing is
  // proposed as new.
  EXPECT_TRUE(r.newDivisions.empty());
}

TEST(ResolveDivisions, NewSpellingsShareOneCanonicalName) {
  // The quotes keep "Mixed 3,5" one field; bare, its comma would split the row into three.
  ImportReview r = inspect("Division,Team\nMens 3.5,A / B\nM 3.5,C / D\n\"Mixed 3,5\",E / F\n");
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.rows[i].division, "Men's 3.5");
    EXPECT_EQ(r.rows[i].reasons.back(), kReasonNormalizedDivision);
  }
  // A decimal comma in a level reads as a decimal point.
  EXPECT_EQ(r.rows[2].division, "Mixed 3.5");
  // New names are listed in the order they are first met, and the two men's spellings add a single
  // entry.
  EXPECT_EQ(r.newDivisions, (std::vector<std::string>{"Men's 3.5", "Mixed 3.5"}));
}

TEST(ResolveDivisions, DuplicatesOfExistingAndEarlierRows) {
  ImportContext context{
      {division("d1", "Mixed 3.5")}, {team("t1", "d1", "Davis & Chen")}, std::nullopt};
  // The separator between players plays no part in the comparison: "Davis / Chen" has the same
  // players as "Davis & Chen". The last row differs from the one before it only by case and
  // spacing.
  ImportReview r = inspect(
      "Division,Team\nmixed 3.5,Davis / Chen\nMixed 3.5,Smith / Jones\nMixed 3.5,smith/jones\n",
      context);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].duplicate, "existing");
  EXPECT_FALSE(r.rows[0].included);
  EXPECT_EQ(r.rows[0].warnings.back(),
            "This team already exists in the tournament as Davis & Chen in Mixed 3.5. Choose "
            "Include anyway only if this is intentional.");
  // A duplicate's sentence is added to both lists; they are equal here because nothing else put a
  // warning or note on the row.
  EXPECT_EQ(r.rows[0].notes, r.rows[0].warnings);
  EXPECT_EQ(r.rows[1].duplicate, std::nullopt);
  EXPECT_EQ(r.rows[2].duplicate, "source");
  EXPECT_FALSE(r.rows[2].included);
  EXPECT_EQ(r.rows[2].notes, (std::vector<std::string>{
                                 "This team appears more than once in the selected source rows; "
                                 "it repeats row 3."}));
}

// Exports list each player with a partner column: every pair twice, in both
// orders; spellings of one division resolve to one; accents and case.
TEST(ResolveDivisions, TheSamePlayersInOneResolvedDivisionAreOneTeam) {
  ImportContext context{
      {division("d1", "Women's 3.0")}, {team("t1", "d1", "Cy Li & Di Ko")}, std::nullopt};
  ImportReview r = inspect(
      "Division,Team\n"
      "Mixed 3.5,Ann Lee / Bo Ng\n"
      "Mixed 3.5,Bo Ng / Ann Lee\n"
      "Mixed 3.5 Doubles,Ann Lee / Bo Ng\n"
      "Women 3.0,Di Ko / Cy Li\n"
      "Mixed 3.5,Jos\u00E9 N\u00FA\u00F1ez / Eva Ruiz\n"
      "Mixed 3.5,jose nunez / Eva Ruiz\n",
      context);
  ASSERT_EQ(r.rows.size(), 6u);
  EXPECT_EQ(r.rows[0].duplicate, std::nullopt);
  EXPECT_EQ(r.rows[1].duplicate, "source");
  EXPECT_EQ(r.rows[1].team, "Bo Ng / Ann Lee");
  // Teams are compared under the resolved division, so this row repeats the first one although its
  // label was written differently.
  EXPECT_EQ(r.rows[2].division, "Mixed 3.5");
  EXPECT_EQ(r.rows[2].duplicate, "source");
  EXPECT_EQ(r.rows[3].duplicate, "existing");
  EXPECT_EQ(r.newDivisions, (std::vector<std::string>{"Mixed 3.5"}));
  // Likely the same team: included, with a note naming the row.
  EXPECT_EQ(r.rows[5].duplicate, std::nullopt);
  EXPECT_TRUE(r.rows[5].included);
  // The plain spelling has no exact match, but it equals the accent-folded key kept for the
  // earlier row. That gives a note and a warning without excluding the row.
  EXPECT_EQ(r.rows[5].notes, (std::vector<std::string>{
                                 "This may be the same team as row 6 (Jos\u00E9 N\u00FA\u00F1ez "
                                 "/ Eva Ruiz): the names differ only by accents or case."}));
  // Proposed: the pair once, and both spellings of the likely pair.
  const int included = static_cast<int>(
      std::count_if(r.rows.begin(), r.rows.end(), [](const auto& row) { return row.included; }));
  // Rows 0, 4 and 5 by index remain: 1 and 2 repeat row 0, and 3 repeats the tournament's team.
  EXPECT_EQ(included, 3);
}

TEST(FallbackDivisions, BlocksWithoutLabelsGetGeneratedNames) {
  // The blank line starts a second block. No row has a division, so even the block with the single
  // row E / F gets a generated name.
  const char* text = "Team,Phone\nA / B,1\nC / D,2\n\nE / F,3\n";
  ImportReview r = inspect(text);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].division, "Division A");
  EXPECT_EQ(r.rows[2].division, "Division B");
  EXPECT_EQ(r.rows[0].confidence, "medium");
  EXPECT_TRUE(r.rows[0].included);
  EXPECT_EQ(r.rows[0].reasons.back(),
            "No division label was available; grouped this row by its position and assigned "
            "Division A.");
  // Assigning a fallback also withdraws the warning that asks for a division.
  EXPECT_TRUE(r.rows[0].warnings.empty());

  ImportContext taken{{division("d1", "Division A")}, {}, std::nullopt};
  ImportReview r2 = inspect(text, taken);
  // The generator skips names the tournament already uses, so the two blocks move on to B and C.
  EXPECT_EQ(r2.rows[0].division, "Division B");
  EXPECT_EQ(r2.rows[2].division, "Division C");
}

TEST(FallbackDivisions, AStrayRowInALabelledListWaits) {
  // One unlabelled row among labelled ones is not enough for a generated division; a group needs
  // at least two rows once any row has a label.
  ImportReview lone = inspect("Team,Division\nStray / One,\nA / B,Mixed 3.5\n");
  const ImportReviewRow& stray = lone.rows.front();
  EXPECT_EQ(stray.division, "");
  EXPECT_FALSE(stray.included);
  EXPECT_EQ(stray.warnings, (std::vector<std::string>{kWarningChooseDivision}));

  ImportReview two = inspect("Team,Division\nS / One,\nT / Two,\nA / B,Mixed 3.5\n");
  EXPECT_EQ(two.rows[0].division, "Division A");
  EXPECT_EQ(two.rows[1].division, "Division A");
}

TEST(FallbackDivisions, PreselectedDivisionTakesUnlabelledRowsOnly) {
  // The preselected copy has the same id but an outdated name. The name is looked up by id in the
  // current divisions, so "Open" must win.
  ImportContext context{{division("d9", "Open")}, {}, division("d9", "Old name")};
  ImportReview r = inspect("Team,Division\nAnn Lee / Bo Ng,\nCy Li / Di Ko,Mixed 3.5\n", context);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].division, "Open");
  EXPECT_EQ(r.rows[0].reasons,
            (std::vector<std::string>{
                kReasonTeamColumn,
                "No division label was provided; assigned the selected division, Open.",
                kReasonMatchedDivision}));
  EXPECT_EQ(r.rows[0].confidence, "medium");
  EXPECT_TRUE(r.rows[0].included);
  EXPECT_EQ(r.rows[1].division, "Mixed 3.5");
  EXPECT_EQ(r.newDivisions, (std::vector<std::string>{"Mixed 3.5"}));
}

TEST(ReviewImportWorkbook, WarningsAndNothingReady) {
  // Both lines are set aside, leaving no proposed team. The count of ignored rows is added before
  // the nothing-ready warning, and the comparison depends on that order.
  ImportReview r = inspect("Spring Tournament\nTotal: 0\n");
  EXPECT_EQ(r.warnings,
            (std::vector<std::string>{
                "2 row(s) were ignored because they look like headers, notes, totals, or "
                "unrelated data.",
                kWarningNothingReady}));
}

TEST(ResolveDivisions, AgesAndRangesKeepDivisionsApart) {
  ImportReview r = inspect(
      "Division,Team\n"
      "Doubles - Men 3.5 50+,A / B\nDoubles - Men 3.5 65+,C / D\nDoubles - Men 3.5 19+,E / F\n"
      "Men's 50+ 4.0,G / H\nMen's 50+ 4.5,I / J\nMixed 50+ 3.5,K / L\n"
      "Women's 3.5-4.0,M / N\nWomen's 3.5,O / P\nMixed Doubles 3.5,Q / R\n");
  // Nine labels must stay nine divisions. Keeping just the first number of "Women's 3.5-4.0" would
  // make it the same as "Women's 3.5".
  EXPECT_EQ(r.newDivisions.size(), 9u);
}

TEST(CanonicalDivisionName, GivesTheNamesOfTheTable) {
  // A whole level gains ".0" only for mixed, so "MXD 3" gives "Mixed 3.0" while "W 4" gives
  // "Women's 4". "Mixed 50+" has a single number, but the plus sign marks an age bracket and keeps
  // the label as written.
  const std::pair<const char*, const char*> cases[] = {
      {"mens 3.5", "Men's 3.5"},
      {"M 3.5", "Men's 3.5"},
      {"Womens 4.0", "Women's 4.0"},
      {"W 4", "Women's 4"},
      {"Ladies 10", "Women's 10"},
      {"MXD 3", "Mixed 3.0"},
      {"Mixed 3.5 Doubles", "Mixed 3.5"},
      {"Mixed 3.5 \u2014 Sat", "Mixed 3.5"},
      {"3.5 Men Open", "3.5 Men Open"},
      {"B/I", "Beginner/Intermediate"},
      {"beg", "Beginner"},
      {"Int", "Int"},
      {"Mixed 3,5", "Mixed 3.5"},
      // Every level, range and age bracket the label carries stays.
      {"Doubles - Men 3.5 50+", "Doubles - Men 3.5 50+"},
      {"Men's 50+ 4.0", "Men's 50+ 4.0"},
      {"Mixed 50+ 3.5", "Mixed 50+ 3.5"},
      {"Mixed 50+", "Mixed 50+"},
      {"Women's 3.5-4.0", "Women's 3.5-4.0"},
      {"Women's 3.5\u20134.0", "Women's 3.5\u20134.0"},
  };
  for (const auto& [label, name] : cases) EXPECT_EQ(canonicalDivisionName(label), name) << label;
}

}  // namespace
}  // namespace kovarra
