/*
 * Checks the commit against reviews that come from real inspections of small CSV texts. A test may
 * then edit the review's rows as an operator would, and compares either the resulting lists or the
 * exact failure sentence. Identifiers and the date are fixed by two helpers, so the results repeat
 * from run to run.
 */
#include "core/import/import_commit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/import/import_test_support.h"
#include "core/import/review_sentences.h"

namespace kovarra {
namespace {
using namespace import_test;

// Each request for bytes fills the whole span with the next count: 1, then 2, and so on. The
// counter is held by shared pointer so that copies of the callback continue one sequence instead
// of restarting and repeating ids.
IdentifierSource counterIds() {
  auto next = std::make_shared<int>(0);
  IdentifierSource ids;
  ids.bytes = [next](std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), static_cast<std::uint8_t>(++*next));
    return true;
  };
  ids.nowMillis = 0;
  ids.random = [] { return 0.5; };
  return ids;
}

// Each call starts a fresh counter, and the fixed date is what the start time expected below is
// built from.
Result<ImportCommit> commit(const ImportReview& review, const std::vector<Division>& divisions = {},
                            const std::vector<Team>& teams = {}) {
  return commitImportReview(review, divisions, teams, "t1", "2025-05-03", counterIds());
}

// "Mens 3.5" and "M 3.5" share one label, so three rows add a single division, while "Open" joins
// the existing d1. The old team stays first and the new ones follow in row order: 1 + 3 = 4.
TEST(CommitImportReview, CreatesOneDivisionPerKeyAndKeepsEverythingElseFirst) {
  const std::vector<Division> divisions{division("d1", "Open")};
  const std::vector<Team> teams{team("t0", "d1", "Old / Team")};
  ImportReview r = inspect("Division,Team\nMens 3.5,A / B\nM 3.5,C / D\nOpen,E / F\n",
                           ImportContext{divisions, teams, std::nullopt});
  Result<ImportCommit> c = commit(r, divisions, teams);
  ASSERT_TRUE(c.ok()) << c.error();
  ASSERT_EQ(c.value().divisions.size(), 2u);
  EXPECT_EQ(c.value().divisions[0].id, "d1");
  const Division& added = c.value().divisions[1];
  EXPECT_EQ(added.name, "Men's 3.5");
  EXPECT_EQ(added.tournamentId, "t1");
  EXPECT_EQ(added.startTime, "2025-05-03T09:00");
  EXPECT_EQ(added.poolCount, 2);
  EXPECT_EQ(added.poolRoundCount, 6);
  EXPECT_EQ(added.warmupMinutes, 2);
  EXPECT_EQ(added.gameMinutes, 13);
  EXPECT_EQ(added.minimumRestMinutes, 15);
  EXPECT_EQ(added.playoffTeamCount, 2);
  ASSERT_EQ(c.value().teams.size(), 4u);
  EXPECT_EQ(c.value().teams[0].id, "t0");
  EXPECT_EQ(c.value().teams[1].divisionId, added.id);
  EXPECT_EQ(c.value().teams[2].divisionId, added.id);
  EXPECT_EQ(c.value().teams[3].divisionId, "d1");
  EXPECT_EQ(c.value().teams[3].name, "E / F");
}

TEST(CommitImportReview, EachFailureIsItsSentence) {
  ImportReview errors = errorReview("a.doc", "Choose a CSV, XLSX, XLS, or PDF file.");
  EXPECT_EQ(commit(errors).error(), "Choose a CSV, XLSX, XLS, or PDF file.");

  ImportReview r = inspect("Division,Team\nMixed 3.5,A / B\nMixed 3.5,C / D\n");
  // Each case edits its own copy, so one change cannot cause the next failure.
  ImportReview none = r;
  for (ImportReviewRow& row : none.rows) row.included = false;
  EXPECT_EQ(commit(none).error(), "Select at least one ready row to import.");

  ImportReview blank = r;
  blank.rows[1].team = "   ";
  EXPECT_EQ(commit(blank).error(),
            "Resolve the division and team name on each selected row before importing.");

  // The operator renames a team into an existing one.
  ImportReview renamed = r;
  // Commit receives no existing teams here. The clash is with "A / B" from the row before, whose
  // members key equals that of "a/b". The sentence says row 3 because the header is source row 1.
  renamed.rows[1].team = "a/b";
  EXPECT_EQ(commit(renamed).error(),
            "Source row 3 duplicates an existing team. Choose Include anyway if intentional.");
}

TEST(CommitImportReview, AFlaggedDuplicateIncludedAnywayIsASecondTeam) {
  const std::vector<Division> divisions{division("d1", "Mixed 3.5")};
  const std::vector<Team> teams{team("t0", "d1", "Davis & Chen")};
  ImportReview r = inspect("Division,Team\nMixed 3.5,Davis / Chen\n",
                           ImportContext{divisions, teams, std::nullopt});
  // The review pairs "Davis / Chen" with "Davis & Chen", as the separator does not count. This
  // flag is what lets the row through the commit's duplicate check.
  ASSERT_EQ(r.rows[0].duplicate, "existing");
  r.rows[0].included = true;
  Result<ImportCommit> c = commit(r, divisions, teams);
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(c.value().teams.size(), 2u);
  EXPECT_EQ(c.value().teams[1].name, "Davis / Chen");
}

// A cell of more than 200 characters never becomes a name: its row waits
// with the warning, and including it anyway is refused with the row.
TEST(CommitImportReview, ANameLongerThan200CharactersIsRefusedWithItsRow) {
  const std::string huge(100000, 'x');
  ImportReview r = inspect("Division,Team\nMixed 3.5,A / B\nMixed 3.5," + huge + "\n");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_TRUE(r.rows[0].included);
  EXPECT_FALSE(r.rows[1].included);
  EXPECT_NE(std::find(r.rows[1].warnings.begin(), r.rows[1].warnings.end(), kWarningNameTooLong),
            r.rows[1].warnings.end());
  // The long name does no harm while its row is unselected, because commit checks only selected
  // rows.
  ASSERT_TRUE(commit(r).ok());
  r.rows[1].included = true;
  EXPECT_EQ(commit(r).error(),
            "Source row 3 has a division or team name of more than 200 characters. Shorten it "
            "before importing.");
}

}  // namespace
}  // namespace kovarra
