/*
 * Runs every setup operation against one small tournament, parsed and validated afresh for each
 * use, and checks the returned record, notice, error or question. Its six divisions each hold a
 * different mix of teams, pools and matches, so a test picks the division whose data isolates the
 * rule it is after. Many expectations depend on the stored order and on the exact ids and counts
 * of that fixture, so a record added to it shifts sizes, indexes and id lists throughout. Time
 * comes from a fixed instant, which keeps stamps and default dates repeatable.
 */
#include "core/operations/setup_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>

#include "core/engine/pools_test_support.h"
#include "core/model/dates.h"
#include "core/model/record_json.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

using Ids = std::vector<std::string>;

// Women (d1): two teams, a pool holding w1, a scheduled pool match. Mixed
// (d2): one team, nothing else. Juniors (d3): empty. Seniors (d4): one team
// whose only match is a playoff match. Open (d5): a pool and no teams.
// Legends (d6): a playoff match only. One draw is recorded, for Women.
constexpr const char* kFixture = R"({
  "id": "t", "name": "Spring Open", "date": "2025-05-03", "location": "", "courtCount": 4,
  "createdAt": "2025-05-01T10:00:00.000Z", "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "d1", "tournamentId": "t", "name": "Women", "startTime": "2025-05-03T09:00",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 2, "color": "teal"},
    {"id": "d2", "name": "Mixed", "startTime": "2025-05-03T10:00"},
    {"id": "d3", "name": "Juniors"},
    {"id": "d4", "name": "Seniors"},
    {"id": "d5", "name": "Open"},
    {"id": "d6", "name": "Legends"}],
  "teams": [{"id": "w1", "divisionId": "d1", "name": "Ann / Bo"},
            {"id": "w2", "divisionId": "d1", "name": "Cat / Di"},
            {"id": "m1", "divisionId": "d2", "name": "Marta / Lee"},
            {"id": "s1", "divisionId": "d4", "name": "Sal / Ty"}],
  "pools": [{"id": "pw", "divisionId": "d1", "name": "Pool A", "sortOrder": 0},
            {"id": "po", "divisionId": "d5", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "pw", "teamId": "w1"}],
  "matches": [{"id": "mw", "divisionId": "d1", "matchType": "pool", "poolId": "pw",
               "roundNumber": 1, "teamAId": "w1", "teamBId": "w2", "status": "scheduled"}],
  "playoffMatches": [{"id": "fs", "divisionId": "d4", "teamAId": "s1", "stage": "Finals"},
                     {"id": "fl", "divisionId": "d6", "stage": "Finals"}],
  "standingsDraws": {"pw:w1:w2": 0.5},
  "generation": {"pools": {"d1": {"poolCount": 1, "teamIds": ["w1", "w2"], "poolSizes": [2]}}}
})";

// The JSON goes through the real validation, so it must stay a valid record or value() has nothing
// to give. Each call builds a separate tournament that a test may change freely.
Tournament fixture() { return validateTournament(boost::json::parse(kFixture)).value(); }

constexpr double kNow = 1746280800000.0;  // 2025-05-03T14:00:00.000Z

// Only the clock is overridden. Without it, createdAt and the fallback start date could not be
// compared with fixed values.
IdentifierSource ids() {
  IdentifierSource source = countingIds();
  source.nowMillis = kNow;
  return source;
}

// Keeps the stored order, so comparing with a list checks order and count as well as membership. A
// record without an id shows up as "?" instead of vanishing.
template <class R>
Ids idsOf(const std::vector<R>& items) {
  Ids out;
  for (const R& r : items) out.push_back(r.id.value_or("?"));
  return out;
}

// The id must exist, because the search result is dereferenced unchecked. The reference points
// into t, which has to outlive it.
const Division& divisionOf(const Tournament& t, const std::string& id) {
  return *std::find_if(t.divisions.begin(), t.divisions.end(),
                       [&](const Division& d) { return d.id == id; });
}

// Same precondition as divisionOf: ask only for a team known to be in the list.
const Team& teamOf(const Tournament& t, const std::string& id) {
  return *std::find_if(t.teams.begin(), t.teams.end(), [&](const Team& x) { return x.id == id; });
}

// --- createTournament ---

TEST(CreateTournament, BuildsATrimmedRecordStampedNowWithEmptyListsAndBaselines) {
  Result<std::optional<Tournament>> made =
      createTournament({"  Spring Open ", "2025-05-03", " Community Courts  ", 6}, ids());
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_TRUE(made.value().has_value());
  const Tournament& t = *made.value();
  EXPECT_EQ(t.id.size(), 36u);  // a UUID
  // Two tournaments made one after the other must not share an id.
  EXPECT_NE(t.id, createTournament({"X", "2025-05-03", "", 6}, ids()).value()->id);
  // The id is not written into the expected text, so it is cut out first. It must be the first
  // member, found at position 1 just after the opening brace; erasing it with its comma leaves a
  // well-formed object whose other members are compared exactly, order included.
  std::string json = tournamentToJson(t);
  const std::string idMember = "\"id\":\"" + t.id + "\",";
  ASSERT_EQ(json.find(idMember), 1u);
  json.erase(1, idMember.size());
  EXPECT_EQ(json, R"({"name":"Spring Open","date":"2025-05-03","location":"Community Courts",)"
                  R"("courtCount":6,"createdAt":"2025-05-03T14:00:00.000Z",)"
                  R"("updatedAt":"2025-05-03T14:00:00.000Z","divisions":[],"teams":[],"pools":[],)"
                  R"("poolMemberships":[],"matches":[],"playoffMatches":[],"standingsDraws":{},)"
                  R"("generation":{"pools":{}}})");
}

TEST(CreateTournament, MakesNothingWithoutANameOrAUsableCourtCountAndSaysWhichField) {
  const char* kName = "Enter a name for the tournament.";
  const char* kCourts = "Enter a whole number of courts, at least 1.";
  // Each row goes through both createTournament and createFormProblem, which repeat the same
  // conditions. A change to just one of them fails here.
  const struct {
    const char* name;
    std::optional<double> courts;
    const char* field;
    const char* message;
  } cases[] = {{"", 4, "name", kName},
               {"   ", 4, "name", kName},
               {"", 0, "name", kName},  // the first field first
               {"Open", std::nullopt, "courts", kCourts},
               {"Open", 0, "courts", kCourts},
               {"Open", 0.5, "courts", kCourts},
               {"Open", -2, "courts", kCourts}};
  for (const auto& c : cases) {
    const TournamentForm form{c.name, "2025-05-03", "", c.courts};
    Result<std::optional<Tournament>> made = createTournament(form, ids());
    // An unusable form is not a failure: the result is ok and holds no tournament. That keeps it
    // apart from a record refused by validation, which the next test covers.
    ASSERT_TRUE(made.ok()) << c.name;
    EXPECT_FALSE(made.value().has_value()) << '"' << c.name << "\" " << c.courts.value_or(-99);
    const std::optional<FormProblem> problem = createFormProblem(form);
    ASSERT_TRUE(problem) << c.name;
    EXPECT_EQ(problem->field, c.field) << c.name;
    EXPECT_EQ(problem->message, c.message) << c.name;
  }
  // A court count that is not whole is the record's to refuse (below).
  EXPECT_FALSE(createFormProblem({"Open", "2025-05-03", "", 2.5}));
}

TEST(CreateTournament, FailsWithTheValidationSentenceOfARecordTheStoreWouldRefuse) {
  // These forms pass the operation's own checks, since the name is set and the courts are at least
  // 1, so the sentence can only come from validation. The blank date shows that spaces do not
  // count as a date.
  const struct {
    const char* date;
    double courts;
    const char* sentence;
  } cases[] = {
      {"2025-05-03", 2.5, "Tournament export has invalid court count."},
      {"", 4, "Tournament export is missing a date."},
      {"   ", 4, "Tournament export is missing a date."},
  };
  for (const auto& c : cases) {
    Result<std::optional<Tournament>> made =
        createTournament({"Open", c.date, "", c.courts}, ids());
    ASSERT_FALSE(made.ok()) << c.sentence;
    EXPECT_EQ(made.error(), c.sentence);
  }
}

// --- Divisions ---

TEST(AddDivision, AppendsTheDefaultsStartingAtNineOnTheTournamentDate) {
  const DivisionAdded added = addDivision(fixture(), "  Mixed 3.5 ", ids());
  ASSERT_TRUE(added.outcome.tournament);
  EXPECT_EQ(added.outcome.notice, "Division added.");
  const Tournament& t = *added.outcome.tournament;
  // Six divisions in the fixture plus the new one, which must come last.
  ASSERT_EQ(t.divisions.size(), 7u);
  const Division& d = t.divisions.back();
  // The id handed back for selection must be the one stored, although the division was moved into
  // the list in between.
  EXPECT_EQ(d.id, added.divisionId);
  EXPECT_EQ(d.tournamentId, "t");
  EXPECT_EQ(d.name, "Mixed 3.5");
  EXPECT_EQ(d.startTime, "2025-05-03T09:00");
  EXPECT_EQ(d.poolCount, 2);
  EXPECT_EQ(d.poolRoundCount, 6);
  EXPECT_EQ(d.warmupMinutes, 2);
  EXPECT_EQ(d.gameMinutes, 13);
  EXPECT_EQ(d.minimumRestMinutes, 15);
  EXPECT_EQ(d.playoffTeamCount, 2);
}

TEST(AddDivision, StartsTodayWhenTheTournamentHasNoDate) {
  Tournament t = fixture();
  t.date = "";
  const DivisionAdded added = addDivision(t, "Mixed", ids());
  ASSERT_TRUE(added.outcome.tournament);
  // The expected day is worked out from the same fixed instant that ids() supplies, so the result
  // does not hang on the day the test runs.
  EXPECT_EQ(added.outcome.tournament->divisions.back().startTime, todayDate(kNow) + "T09:00");
}

TEST(AddDivision, IgnoresAnEmptyNameSilently) {
  // The tab shows that trimming covers more than spaces. Record, notice, error and id are all
  // checked, because silence means that none of them is set.
  const DivisionAdded added = addDivision(fixture(), " \t ", ids());
  EXPECT_FALSE(added.outcome.tournament);
  EXPECT_EQ(added.outcome.notice, "");
  EXPECT_EQ(added.outcome.error, "");
  EXPECT_EQ(added.divisionId, "");
}

TEST(RenameDivision, StoresTheTrimmedNameAndIgnoresEmptyOrUnknown) {
  const DeskOutcome renamed = renameDivision(fixture(), "d2", "  Mixed 4.0 ");
  ASSERT_TRUE(renamed.tournament);
  EXPECT_EQ(divisionOf(*renamed.tournament, "d2").name, "Mixed 4.0");
  EXPECT_EQ(renamed.notice, "");
  // The first call has a known division and a blank name, the second a good name and an unknown
  // division, so each guard is tested alone.
  EXPECT_FALSE(renameDivision(fixture(), "d2", "   ").tournament);
  EXPECT_FALSE(renameDivision(fixture(), "gone", "Mixed").tournament);
}

TEST(ChangeDivisionSetting, StoresWhatEachFieldAllows) {
  // Counts are raised to 1 but not rounded: 0, -3 and an empty field give 1, 0.5 gives 1, and 2.5
  // is kept. Minutes are stored as typed, even -5, and an empty field becomes 0. An empty
  // startTime is stored as empty text, not refused.
  const struct {
    const char* field;
    SettingValue value;
    const char* stored;  // the division's JSON member after the change
  } cases[] = {
      {"poolCount", {"", 0}, R"("poolCount":1)"},
      {"poolCount", {"", -3}, R"("poolCount":1)"},
      {"poolCount", {"", 2.5}, R"("poolCount":2.5)"},
      {"poolCount", {"", std::nullopt}, R"("poolCount":1)"},
      {"poolRoundCount", {"", 0}, R"("poolRoundCount":1)"},
      {"poolRoundCount", {"", 5}, R"("poolRoundCount":5)"},
      {"playoffTeamCount", {"", 0.5}, R"("playoffTeamCount":1)"},
      {"playoffTeamCount", {"", 8}, R"("playoffTeamCount":8)"},
      {"warmupMinutes", {"", std::nullopt}, R"("warmupMinutes":0)"},
      {"warmupMinutes", {"", 3}, R"("warmupMinutes":3)"},
      {"gameMinutes", {"", std::nullopt}, R"("gameMinutes":0)"},
      {"gameMinutes", {"", 11.5}, R"("gameMinutes":11.5)"},
      {"minimumRestMinutes", {"", -5}, R"("minimumRestMinutes":-5)"},
      {"startTime", {"", std::nullopt}, R"("startTime":"")"},
      {"startTime", {"2025-05-03T10:30", std::nullopt}, R"("startTime":"2025-05-03T10:30")"},
  };
  for (const auto& c : cases) {
    const DeskOutcome changed = changeDivisionSetting(fixture(), "d1", c.field, c.value);
    ASSERT_TRUE(changed.tournament) << c.field;
    // Index 0 is d1, the division being changed. Looking at its JSON instead of the fields also
    // shows that its extra "color" member survives the copy and the change.
    JsonWriter w;
    writeDivision(w, changed.tournament->divisions[0]);
    const std::string json = w.take();
    EXPECT_NE(json.find(c.stored), std::string::npos) << json << " lacks " << c.stored;
    EXPECT_NE(json.find(R"("color":"teal")"), std::string::npos);  // unknown fields kept
  }
}

TEST(ChangeDivisionSetting, SavesAnUnchangedValueAndNeverClearsGeneratedData) {
  const Tournament before = fixture();
  const DeskOutcome same = changeDivisionSetting(before, "d1", "poolCount", {"", 1});
  ASSERT_TRUE(same.tournament);  // saved even though nothing differs
  // The whole record is compared, updatedAt included, so the operation itself must not stamp a new
  // time.
  EXPECT_EQ(tournamentToJson(*same.tournament), tournamentToJson(before));
  // Asking for 4 pools while one exists only stores the number. Pools, matches, memberships and
  // draws stay until something else rebuilds or clears them.
  const DeskOutcome more = changeDivisionSetting(before, "d1", "poolCount", {"", 4});
  ASSERT_TRUE(more.tournament);
  EXPECT_EQ(idsOf(more.tournament->pools), idsOf(before.pools));
  EXPECT_EQ(idsOf(more.tournament->matches), idsOf(before.matches));
  EXPECT_EQ(more.tournament->poolMemberships.size(), 1u);
  EXPECT_EQ(more.tournament->standingsDraws.draws.size(), 1u);
}

TEST(ChangeDivisionSetting, IgnoresAnUnknownFieldOrDivision) {
  // courtCount belongs to the tournament and name has its own operation, so neither is accepted as
  // a division setting even though both are real members.
  EXPECT_FALSE(changeDivisionSetting(fixture(), "d1", "courtCount", {"", 3}).tournament);
  EXPECT_FALSE(changeDivisionSetting(fixture(), "d1", "name", {"Men", std::nullopt}).tournament);
  EXPECT_FALSE(changeDivisionSetting(fixture(), "gone", "poolCount", {"", 3}).tournament);
}

TEST(ChangeDivisionSetting, AClearedStartTimeSortsTheDivisionLast) {
  const DeskOutcome cleared = changeDivisionSetting(fixture(), "d1", "startTime", {"", {}});
  ASSERT_TRUE(cleared.tournament);
  const std::vector<Division> sorted = sortDivisionsByStartTime(cleared.tournament->divisions);
  // d2 is now the only division with a start time and leads. The cleared d1 ties with d3 to d6,
  // which never had one, and the tie keeps stored order, so d1 comes second and not at the very
  // end.
  EXPECT_EQ(idsOf(sorted), (Ids{"d2", "d1", "d3", "d4", "d5", "d6"}));
}

TEST(DeleteDivision, NamesWhatGoesAndAsksForAnEmptyDivisionUnlessItIsTheOnlyOne) {
  const Tournament t = fixture();
  const struct {
    const char* division;
    std::optional<std::string> question;
  } cases[] = {
      {"d1", "Delete Women and its teams, pools, schedule, and results?"},
      {"d2", "Delete Mixed and its teams, pools, schedule, and results?"},  // one team
      {"d5", "Delete Open and its teams, pools, schedule, and results?"},   // a pool only
      // Regression: an empty division went unasked, so a second Enter after
      // a deletion deleted the next division too.
      {"d3", "Delete Juniors?"},
      {"d6", "Delete Legends?"},  // playoff matches alone are not named
      {"gone", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deleteDivisionQuestion(t, c.division), c.question) << c.division;
  }
  // With the other divisions gone, d3 is the only one left and is empty, which is the one case
  // where a known division is deleted unasked. The teams and pools left behind belong to other
  // divisions and must not count.
  Tournament alone = fixture();
  std::erase_if(alone.divisions, [](const Division& d) { return d.id != "d3"; });
  EXPECT_EQ(deleteDivisionQuestion(alone, "d3"), std::nullopt);
  // The match alone, with no team or pool in d3, is enough to bring the long question.
  Tournament withMatchOnly = fixture();
  withMatchOnly.matches[0].divisionId = "d3";
  EXPECT_EQ(deleteDivisionQuestion(withMatchOnly, "d3"),
            "Delete Juniors and its teams, pools, schedule, and results?");
}

TEST(DeleteDivision, RemovesItsDataAndSelectsTheFirstRemainingStoredDivision) {
  const DivisionDeleted deleted = deleteDivision(fixture(), "d1");
  ASSERT_TRUE(deleted.outcome.tournament);
  EXPECT_EQ(deleted.outcome.notice, "Division deleted.");
  // d2 is first among the divisions left in stored order; start times play no part in the choice.
  EXPECT_EQ(deleted.nextDivisionId, "d2");
  const Tournament& t = *deleted.outcome.tournament;
  EXPECT_EQ(idsOf(t.divisions), (Ids{"d2", "d3", "d4", "d5", "d6"}));
  EXPECT_EQ(idsOf(t.teams), (Ids{"m1", "s1"}));
  EXPECT_EQ(idsOf(t.pools), Ids{"po"});
  // The only membership joins pw and w1, both of which go with Women.
  EXPECT_TRUE(t.poolMemberships.empty());
  EXPECT_TRUE(t.matches.empty());
  EXPECT_EQ(t.standingsDraws.draws.size(), 1u);  // draws untouched

  Tournament single = fixture();
  // Only d1 is left, so deleting it leaves no division to select. The deletion still succeeds and
  // reports an empty id.
  single.divisions.resize(1);
  const DivisionDeleted last = deleteDivision(single, "d1");
  ASSERT_TRUE(last.outcome.tournament);
  EXPECT_EQ(last.nextDivisionId, "");
  EXPECT_FALSE(deleteDivision(fixture(), "gone").outcome.tournament);
}

// --- Teams ---

TEST(AddTeam, AppendsATrimmedTeamToTheCurrentDivisionWithoutAPool) {
  const Tournament t = fixture();
  // The pointer reaches into t, so the fixture is held in a variable for the length of the call.
  // Index 1 is Mixed.
  const DeskOutcome added = addTeam(t, false, &t.divisions[1], "  Ed / Flo ", ids());
  ASSERT_TRUE(added.tournament);
  EXPECT_EQ(added.notice, "");
  const Team& team = added.tournament->teams.back();
  EXPECT_EQ(team.divisionId, "d2");
  EXPECT_EQ(team.name, "Ed / Flo");
  EXPECT_EQ(team.id->size(), 36u);
  // Still the single membership from the fixture: a new team joins a division, not a pool.
  EXPECT_EQ(added.tournament->poolMemberships.size(), 1u);
}

TEST(AddTeam, RefusesInAllDivisionsModeAndIgnoresMissingDivisionOrName) {
  const Tournament t = fixture();
  // Division and name are both usable here, which leaves the mode as the only reason to refuse.
  const DeskOutcome refused = addTeam(t, true, &t.divisions[0], "Ed", ids());
  EXPECT_FALSE(refused.tournament);
  EXPECT_EQ(refused.error, "Select a division before adding a team.");
  // Unlike the refusal above, a missing division or a blank name must leave error and notice empty
  // as well as the record.
  for (const DeskOutcome& quiet :
       {addTeam(t, false, nullptr, "Ed", ids()), addTeam(t, false, &t.divisions[0], "  ", ids())}) {
    EXPECT_FALSE(quiet.tournament);
    EXPECT_EQ(quiet.error, "");
    EXPECT_EQ(quiet.notice, "");
  }
}

TEST(RenameTeam, StoresTheTrimmedNameAndIgnoresEmptyOrUnknown) {
  // w2 already plays in a match; renaming does not touch the id that the match refers to.
  const DeskOutcome renamed = renameTeam(fixture(), "w2", " Cat / Dee ");
  ASSERT_TRUE(renamed.tournament);
  EXPECT_EQ(teamOf(*renamed.tournament, "w2").name, "Cat / Dee");
  EXPECT_FALSE(renameTeam(fixture(), "w2", "").tournament);
  EXPECT_FALSE(renameTeam(fixture(), "gone", "Cat").tournament);
}

TEST(RemoveTeam, AsksForATeamInAPoolMatchOrABracketAndNamesTheBracketsDivision) {
  const Tournament t = fixture();
  const std::string question =
      "This team already appears in scheduled matches. Remove it and clear dependent pool data?";
  // The only pool match has w1 as team A and w2 as team B, so the two calls cover both sides.
  EXPECT_EQ(removeTeamQuestion(t, "w1"), question);
  EXPECT_EQ(removeTeamQuestion(t, "w2"), question);  // as team B
  EXPECT_EQ(removeTeamQuestion(t, "m1"), std::nullopt);
  // Regression: the question spoke only of pool data while the removal broke
  // the division's bracket.
  EXPECT_EQ(removeTeamQuestion(t, "s1"),
            "This team already appears in scheduled matches and in the playoff bracket. Remove "
            "it, clear dependent pool data, and clear the whole playoff bracket of Seniors?");
}

TEST(RemoveTeam, ClearsTheWholeBracketOfItsDivision) {
  Tournament t = fixture();
  // Without this match the test could not tell a bracket cleared as a whole from one that lost
  // only the removed team's matches.
  PlayoffMatch semi;  // a second match of the Seniors bracket, without s1
  semi.id = "fs2";
  semi.divisionId = "d4";
  semi.stage = "Semifinals";
  t.playoffMatches.push_back(semi);
  const DeskOutcome removed = removeTeam(t, "s1");
  ASSERT_TRUE(removed.tournament);
  EXPECT_EQ(idsOf(removed.tournament->teams), (Ids{"w1", "w2", "m1"}));
  // Both Seniors matches are gone, while the Legends match shows that the clearing stops at the
  // team's own division.
  EXPECT_EQ(idsOf(removed.tournament->playoffMatches), Ids{"fl"});
  EXPECT_EQ(removed.notice, "");
  EXPECT_FALSE(removeTeam(fixture(), "gone").tournament);
}

TEST(ChangeTeamDivision, DoesNothingUnlessAllDivisionsModeAndARealMove) {
  const Tournament t = fixture();
  // Each row breaks a single condition. Moving m1 to d3 in all-divisions mode does work, as the
  // next test shows, so the first row fails on the mode alone.
  const struct {
    bool all;
    const char* team;
    const char* division;
  } cases[] = {
      {false, "m1", "d3"},  // one division in view
      {true, "m1", "d2"},   // dropped on its own division
      {true, "gone", "d3"},
      {true, "m1", "gone"},
  };
  for (const auto& c : cases) {
    const DeskOutcome outcome = changeTeamDivision(t, c.all, c.team, c.division);
    EXPECT_FALSE(outcome.tournament) << c.team << " → " << c.division;
    EXPECT_EQ(outcome.notice, "");
    // The question must agree with the operation: a move that does nothing must not be asked
    // about.
    EXPECT_EQ(changeTeamDivisionQuestion(t, c.all, c.team, c.division), std::nullopt);
  }
}

TEST(ChangeTeamDivision, MovesWithoutAskingWhenNeitherDivisionHasGeneratedData) {
  const Tournament t = fixture();
  // Mixed has a team but no pool or match, and Juniors is empty. A team alone is not dependent
  // data, so there is nothing to confirm.
  EXPECT_EQ(changeTeamDivisionQuestion(t, true, "m1", "d3"), std::nullopt);
  const DeskOutcome moved = changeTeamDivision(t, true, "m1", "d3");
  ASSERT_TRUE(moved.tournament);
  EXPECT_EQ(moved.notice, "Marta / Lee moved to Juniors.");
  EXPECT_EQ(teamOf(*moved.tournament, "m1").divisionId, "d3");
  // Index 2 is m1. Comparing the whole JSON shows that the team keeps its place in the list and
  // that its divisionId is the only thing that changes.
  Tournament expected = t;
  expected.teams[2].divisionId = "d3";
  EXPECT_EQ(tournamentToJson(*moved.tournament), tournamentToJson(expected));
}

TEST(ChangeTeamDivision, AsksAndClearsBothDivisionsWhenEitherHasGeneratedData) {
  const Tournament t = fixture();
  // In each row just one of the two divisions has data, so a check that looked at only the old or
  // only the new division would miss at least one of them.
  const struct {
    const char* team;
    const char* division;
    const char* divisionName;
  } cases[] = {
      {"m1", "d5", "Open"},     // only the target has a pool
      {"w2", "d2", "Mixed"},    // only the old division has pools and matches
      {"m1", "d6", "Legends"},  // only the target has a playoff match
  };
  for (const auto& c : cases) {
    // Wrapping "m1" in a string compares the text; two bare char pointers would compare addresses.
    const std::string name = c.team == std::string("m1") ? "Marta / Lee" : "Cat / Di";
    EXPECT_EQ(changeTeamDivisionQuestion(t, true, c.team, c.division),
              "Move " + name + " to " + c.divisionName +
                  "? This will clear pools, matches, schedules, results, and playoffs for both "
                  "divisions so they can be rebuilt.");
    const DeskOutcome moved = changeTeamDivision(t, true, c.team, c.division);
    ASSERT_TRUE(moved.tournament);
    EXPECT_EQ(moved.notice, name + " moved to " + c.divisionName + ".");
    // The one recorded draw belongs to Women's pool, yet it also goes when m1 moves between Mixed
    // and Open or Legends. A clearing move drops all draws, not just those of the two divisions.
    EXPECT_TRUE(moved.tournament->standingsDraws.empty()) << c.division;
  }
  const DeskOutcome toOpen = changeTeamDivision(t, true, "m1", "d5");
  EXPECT_EQ(idsOf(toOpen.tournament->pools), Ids{"pw"});  // Open's pool cleared, Women's kept
  // Moving w2 out of Women takes the whole pool pw, its match and the membership of w1, although
  // w1 itself stays. Open's pool survives because Open is not part of the move.
  const DeskOutcome fromWomen = changeTeamDivision(t, true, "w2", "d2");
  EXPECT_EQ(idsOf(fromWomen.tournament->pools), Ids{"po"});
  EXPECT_TRUE(fromWomen.tournament->matches.empty());
  EXPECT_TRUE(fromWomen.tournament->poolMemberships.empty());
  // These matches belong to Seniors and Legends, so a move between Women and Mixed leaves both in
  // place and in order.
  EXPECT_EQ(idsOf(fromWomen.tournament->playoffMatches), (Ids{"fs", "fl"}));
}

}  // namespace
}  // namespace kovarra
