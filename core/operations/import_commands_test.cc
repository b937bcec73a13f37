// The import command as the interface sends it: a review, as inspected and
// edited, committed into the open tournament.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/engine/pools_test_support.h"
#include "core/import/import_inspect.h"
#include "core/import/import_json.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// One division whose two teams already share a pool, so a test can tell whether an import disturbs
// existing pools.
constexpr const char* kOpen = R"({
  "id": "t", "name": "Spring Open", "date": "2025-05-03", "location": "",
  "courtCount": 4, "createdAt": "2025-05-01T10:00:00.000Z",
  "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [{"id": "d1", "name": "Mixed 3.5", "startTime": "2025-05-03T10:00",
                 "poolCount": 1}],
  "teams": [{"id": "a", "divisionId": "d1", "name": "Ann / Bo"},
            {"id": "c", "divisionId": "d1", "name": "Cy / Di"}],
  "pools": [{"id": "p", "divisionId": "d1", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "p", "teamId": "a"}, {"poolId": "p", "teamId": "c"}],
  "matches": [], "playoffMatches": [], "standingsDraws": {}
})";

// The fixture must validate, since its value is taken without a check. Each test opens its own
// session, so a commit in one cannot reach another.
DeskSession opened() {
  DeskEnvironment env{countingIds(), seededSource(3)};
  DeskSession s(env);
  s.open(validateTournament(json::parse(kOpen)).value());
  return s;
}

// The review travels as JSON text, as it would from the interface, so reading it back is tested
// along with the commit.
json::object commit(DeskSession& s, const ImportReview& review) {
  json::object args{{"review", json::parse(importReviewToJson(review))}};
  return json::parse(runSessionCommand(s, "commitImportReview", json::serialize(args))).as_object();
}

// The review is inspected against the lists of the session it will be committed into, so its
// divisions and duplicates are judged by the same record.
ImportReview inspected(const DeskSession& s, std::string_view text) {
  return inspectImportText(
      text, ImportContext{s.tournament().divisions, s.tournament().teams, std::nullopt});
}

// "mixed 3.5" differs from the stored name only in case and joins d1, while "Women 3.0" matches
// nothing and becomes a second division under the name "Women's 3.0".
TEST(ImportCommands, CommitAddsTeamsAndDivisionsAndLeavesPoolsAlone) {
  DeskSession s = opened();
  ImportReview review = inspected(s, "Division,Team\nmixed 3.5,Ed / Fa\nWomen 3.0,Gi / Ho\n");
  json::object answer = commit(s, review);
  EXPECT_TRUE(answer.at("changed").as_bool());
  EXPECT_EQ(answer.at("notice"), "2 teams imported.");
  const Tournament& t = s.tournament();
  ASSERT_EQ(t.divisions.size(), 2u);
  EXPECT_EQ(t.divisions[1].name, "Women's 3.0");
  ASSERT_EQ(t.teams.size(), 4u);
  // Existing teams keep their places at the front, so index 2 is the first imported team.
  EXPECT_EQ(t.teams[2].divisionId, "d1");
  EXPECT_EQ(t.pools.size(), 1u);
  // Still the two memberships of the fixture: imported teams are put in no pool.
  EXPECT_EQ(t.poolMemberships.size(), 2u);
}

TEST(ImportCommands, AFailedCommitChangesNothingAndAnswersItsSentence) {
  DeskSession s = opened();
  ImportReview review = inspected(s, "Division,Team\nMixed 3.5,Ed / Fa\n");
  // The edit comes after the inspection, so the row is not yet flagged as a duplicate and the
  // commit itself has to find it. "ann & bo" matches "Ann / Bo" despite the case and the
  // separator.
  review.rows[0].team = "ann & bo";
  json::object answer = commit(s, review);
  EXPECT_FALSE(answer.at("changed").as_bool());
  // The header is source row 1, so the only team stands in row 2.
  EXPECT_EQ(answer.at("error"),
            "Source row 2 duplicates an existing team. Choose Include anyway if intentional.");
  EXPECT_EQ(s.tournament().teams.size(), 2u);

  // Without a review there is no specific error, so the general sentence is answered.
  json::object none = json::parse(runSessionCommand(s, "commitImportReview", "{}")).as_object();
  EXPECT_EQ(none.at("error"), "Could not import these teams.");
}

// Answers only the "data" part; at() throws, and so fails the test, when the command gives none.
json::object dialogView(DeskSession& s, const std::string& argsJson) {
  return json::parse(runSessionCommand(s, "importDialogView", argsJson))
      .as_object()
      .at("data")
      .as_object();
}

TEST(ImportCommands, TheDialogViewCountsTheReviewAndDecidesTheImport) {
  DeskSession s = opened();
  // Nothing to import before a review.
  json::object none = dialogView(s, "{}");
  EXPECT_FALSE(none.at("canImport").as_bool());
  EXPECT_EQ(none.at("importLabel"), "Import 0 teams");
  EXPECT_EQ(none.at("fileNote"), "CSV, TSV, XLSX, XLS, ODS, or PDF \u00B7 up to 10 MB");

  // The first two rows are included and complete, which makes 2 ready. The third is left out but
  // still counts as a duplicate. The fourth has a blank team, yet being left out it is neither
  // unresolved nor a source of a new division.
  const std::string rows = R"([
    ["Mixed 3.5", "Ed / Fa", true, false],
    ["M 3.5", "Gi / Ho", true, false],
    ["Mixed 3.5", "Ann / Bo", false, true],
    ["Women 3.0", " ", false, false]])";
  json::object ready = dialogView(s, R"({"review": {"rows": )" + rows + R"(, "errors": []}})");
  const json::object& counts = ready.at("counts").as_object();
  EXPECT_EQ(counts.at("ready"), 2);
  EXPECT_EQ(counts.at("duplicates"), 1);
  EXPECT_EQ(counts.at("unresolved"), 0);
  // "M 3.5" is new by the dialog's key (it expands no abbreviation).
  EXPECT_EQ(counts.at("newDivisions"), 1);
  EXPECT_TRUE(ready.at("canImport").as_bool());
  EXPECT_EQ(ready.at("importLabel"), "Import 2 teams");

  // Busy, an error, or an included row without a team each block the import.
  for (const std::string& args : std::vector<std::string>{
           R"({"busy": true, "review": {"rows": )" + rows + "}}",
           R"({"review": {"rows": )" + rows +
               R"(, "errors": ["Line 3: unterminated quoted field."]}})",
           R"({"review": {"rows": [["Open", "", true, false], ["Open", "A / B", true, false]]}})"})
    EXPECT_FALSE(dialogView(s, args).at("canImport").as_bool()) << args;

  // The division in view names itself; the stopped inspection its limit.
  json::object preselected =
      dialogView(s, R"({"preselectedDivisionId": "d1", "inspectionLimitMs": 2500})");
  // Only the ending is compared, because the general help text comes before it.
  EXPECT_TRUE(std::string(preselected.at("help").as_string())
                  .ends_with(" Teams without a division label will be assigned to Mixed 3.5; "
                             "labeled teams stay in their source divisions."));
  EXPECT_EQ(preselected.at("stoppedSentence"),
            "Could not read this workbook: reading it took longer than 2.5 seconds, so it was "
            "stopped.");
  // A whole single second takes the singular, and no fraction is written.
  EXPECT_EQ(dialogView(s, R"({"inspectionLimitMs": 1000})").at("stoppedSentence"),
            "Could not read this workbook: reading it took longer than 1 second, so it was "
            "stopped.");
}

}  // namespace
}  // namespace kovarra
