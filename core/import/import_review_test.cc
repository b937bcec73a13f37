/*
 * Checks the passes of the review through their combined result: all tests but the last feed a
 * short CSV text to `inspect` and look at the finished rows, warnings and new divisions. The
 * context stands for the open tournament, so what it holds decides whether a name counts as
 * existing or new. Reasons are appended as the passes run, which is why several tests look at the
 * last one.
 */
#include "core/import/import_review.h"

#include <gtest/gtest.h>

#include "core/import/import_test_support.h"
#include "core/import/review_sentences.h"

namespace kovarra {
namespace {
using namespace import_test;

// The three labels differ in wording and in word order, and all must come out with the
// tournament's own spelling.
TEST(ResolveDivisions, SpellingsMatchAnExistingDivision) {
  ImportContext context{{division("d1", "Men's 3.5")}, {}, std::nullopt};
  ImportReview r = inspect("Division,Team\nMens 3.5,A / B\nM 3.5,C / D\n3.5 Men,E / F\n", context);
  ASSERT_EQ(r.rows.size(), 3u);
  for (const ImportReviewRow& row : r.rows) {
    EXPECT_EQ(row.division, "Men's 3.5");
    EXPECT_EQ(row.reasons.back(), kReasonMatchedDivision);
  }
  EXPECT_TRUE(r.newDivisions.empty());
}

// Three rows give only two new divisions, listed in the order in which they are first met.
TEST(ResolveDivisions, NewSpellingsShareOneCanonicalName) {
  ImportReview r = inspect("Division,Team\nMens 3.5,A / B\nM 3.5,C / D\n\"Mixed 3,5\",E / F\n");
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.rows[i].division, "Men's 3.5");
    EXPECT_EQ(r.rows[i].reasons.back(), kReasonNormalizedDivision);
  }
  // A decimal comma in a level reads as a decimal point.
  EXPECT_EQ(r.rows[2].division, "Mixed 3.5");
  EXPECT_EQ(r.newDivisions, (std::vector<std::string>{"Men's 3.5", "Mixed 3.5"}));
}

// Row 0 meets a team of the tournament, row 2 repeats row 1, and row 1 stays unmarked as the first
// of its kind. The separator and the letter case differ on purpose, so the test also holds the
// team key to ignoring both.
TEST(ResolveDivisions, DuplicatesOfExistingAndEarlierRows) {
  ImportContext context{
      {division("d1", "Mixed 3.5")}, {team("t1", "d1", "Davis & Chen")}, std::nullopt};
  ImportReview r = inspect(
      "Division,Team\nmixed 3.5,Davis / Chen\nMixed 3.5,Smith / Jones\nMixed 3.5,smith/jones\n",
      context);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].duplicate, "existing");
  EXPECT_FALSE(r.rows[0].included);
  EXPECT_EQ(r.rows[0].warnings.back(), kWarningExistingTeam);
  EXPECT_EQ(r.rows[1].duplicate, std::nullopt);
  EXPECT_EQ(r.rows[2].duplicate, "source");
  EXPECT_FALSE(r.rows[2].included);
}

// The blank line splits the table into two blocks, so the first two rows share one letter and the
// third gets the next. No row has a label, which is why the second block is named although it
// holds a single row.
TEST(FallbackDivisions, BlocksWithoutLabelsGetGeneratedNames) {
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
  // Settling a row also takes away the warning that asks for a division.
  EXPECT_TRUE(r.rows[0].warnings.empty());

  // With "Division A" already in the tournament both blocks move on by one letter, rather than the
  // first block joining that division.
  ImportContext taken{{division("d1", "Division A")}, {}, std::nullopt};
  ImportReview r2 = inspect(text, taken);
  EXPECT_EQ(r2.rows[0].division, "Division B");
  EXPECT_EQ(r2.rows[2].division, "Division C");
}

// Covers the threshold on both sides: one unlabelled row beside a labelled one is left waiting,
// two in the same block are enough to get a generated name.
TEST(FallbackDivisions, AStrayRowInALabelledListWaits) {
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
  // The two entries share an id but not a name, so the result shows which one is used: the list's
  // "Open", not the preselected "Old name".
  ImportContext context{{division("d9", "Open")}, {}, division("d9", "Old name")};
  ImportReview r = inspect("Team,Division\nAnn Lee / Bo Ng,\nCy Li / Di Ko,Mixed 3.5\n", context);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].division, "Open");
  // The order follows the passes: reading the column, assigning the fallback, then matching the
  // name. The reason that a division is needed must be gone by then.
  EXPECT_EQ(r.rows[0].reasons,
            (std::vector<std::string>{
                kReasonTeamColumn,
                "No division label was provided; assigned the selected division, Open.",
                kReasonMatchedDivision}));
  EXPECT_EQ(r.rows[0].confidence, "medium");
  EXPECT_TRUE(r.rows[0].included);
  EXPECT_EQ(r.rows[1].division, "Mixed 3.5");
  // "Open" is missing here because it exists already; only the labelled row brings a new division.
  EXPECT_EQ(r.newDivisions, (std::vector<std::string>{"Mixed 3.5"}));
}

// Both lines are set aside and no row is left, so the count of ignored rows comes first and the
// nothing-ready warning after it.
TEST(ReviewImportWorkbook, WarningsAndNothingReady) {
  ImportReview r = inspect("Spring Tournament\nTotal: 0\n");
  EXPECT_EQ(r.warnings,
            (std::vector<std::string>{
                "2 row(s) were ignored because they look like headers, notes, totals, or "
                "unrelated data.",
                kWarningNothingReady}));
}

// The pairs also fix what must not change: "3.5 Men Open" has its kind in the middle and "Int" has
// no number, so both stay as written. "W 4" keeps its bare level where "MXD 3" gains a decimal.
TEST(CanonicalDivisionName, GivesTheNamesOfTheTable) {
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
  };
  for (const auto& [label, name] : cases) EXPECT_EQ(canonicalDivisionName(label), name) << label;
}

}  // namespace
}  // namespace kovarra
