// The setup commands as the interface sends them: arguments and answers in
// JSON, the session's filter and section deciding what they apply to. These
// tests run with TZ=America/Chicago (set by the test runner).
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/engine/baselines.h"
#include "core/engine/pools_test_support.h"
#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"
#include "core/operations/setup_views.h"

namespace kovarra {
namespace {

namespace json = boost::json;

constexpr double kNow = 1746280800000.0;  // 2025-05-03T14:00:00.000Z

DeskEnvironment environment() {
  DeskEnvironment env{countingIds(), seededSource(3)};
  env.ids.nowMillis = kNow;
  return env;
}

// Women (stored first, starting 10:00) has three teams, two of them in
// Pool A; Mixed (starting 8:00) has one team; Juniors has no start time and
// no teams.
constexpr const char* kDesk = R"({
  "id": "t", "name": "Spring Open!", "date": "2025-05-03", "location": "Riverside Courts",
  "courtCount": 4, "createdAt": "2025-05-01T10:00:00.000Z",
  "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "d1", "name": "Women", "startTime": "2025-05-03T10:00:00", "poolCount": 1,
     "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13, "minimumRestMinutes": 15,
     "playoffTeamCount": 2},
    {"id": "d2", "name": "Mixed", "startTime": "2025-05-03T08:00", "poolCount": 2},
    {"id": "d3", "name": "Juniors", "startTime": ""}],
  "teams": [{"id": "w1", "divisionId": "d1", "name": "Ann / Bo"},
            {"id": "m1", "divisionId": "d2", "name": "Marta / Lee"},
            {"id": "w2", "divisionId": "d1", "name": "Cat / Di"},
            {"id": "w3", "divisionId": "d1", "name": "Eve / Flo"}],
  "pools": [{"id": "pw", "divisionId": "d1", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "pw", "teamId": "w1"}, {"poolId": "pw", "teamId": "w2"}],
  "matches": [], "playoffMatches": [], "standingsDraws": {},
  "generation": {"pools": {"d1": {"poolCount": 1, "teamIds": ["w1", "w2"], "poolSizes": [2]}}}
})";

Tournament desk() { return validateTournament(json::parse(kDesk)).value(); }

json::object run(DeskSession& s, std::string_view name, const json::object& args = {}) {
  return json::parse(runSessionCommand(s, name, json::serialize(args))).as_object();
}

std::string text(const json::value& v) { return std::string(v.as_string()); }

// The session with the desk tournament open.
DeskSession opened(Tournament t = desk()) {
  DeskSession s(environment());
  s.open(std::move(t));
  return s;
}

json::object snapshot(const DeskSession& s) { return json::parse(sessionSnapshot(s)).as_object(); }

const json::object& byId(const json::object& record, const char* list, std::string_view id) {
  for (const json::value& v : record.at(list).as_array()) {
    if (v.as_object().at("id").as_string() == id) return v.as_object();
  }
  throw std::out_of_range(std::string(id));
}

std::optional<std::string> ask(const DeskSession& s, std::string_view name,
                               const json::object& args) {
  return sessionQuestion(s, name, json::serialize(args));
}

// --- Tournaments as a whole ---

TEST(SetupCommands, CreateAnswersTheRecordToStoreThenOpensItOnTheOverview) {
  DeskSession s(environment());
  json::object none =
      run(s, "createTournament", {{"name", "Spring Open"}, {"date", "2025-05-03"}, {"courts", ""}});
  EXPECT_FALSE(none.contains("data"));
  EXPECT_EQ(none.at("error"), "");

  json::object bad = run(s, "createTournament",
                         {{"name", "Spring Open"}, {"date", "2025-05-03"}, {"courts", "2.5"}});
  EXPECT_EQ(bad.at("error"), "Tournament export has invalid court count.");
  EXPECT_FALSE(bad.contains("data"));

  json::object made = run(s, "createTournament",
                          {{"name", " Spring Open "},
                           {"date", "2025-05-03"},
                           {"location", " Riverside "},
                           {"courts", 6},
                           {"now", kNow + 60000}});
  ASSERT_TRUE(made.contains("data")) << json::serialize(made);
  const json::object& record = made.at("data").at("tournament").as_object();
  EXPECT_EQ(record.at("name"), "Spring Open");
  EXPECT_EQ(record.at("location"), "Riverside");
  EXPECT_EQ(record.at("courtCount"), 6);
  EXPECT_EQ(record.at("createdAt"), "2025-05-03T14:01:00.000Z");
  EXPECT_FALSE(made.at("view").at("open").as_bool());  // stored first, opened after

  json::object open = run(s, "openCreated", {{"tournament", record}});
  EXPECT_EQ(open.at("notice"), "Tournament created.");
  EXPECT_FALSE(open.at("changed").as_bool());
  EXPECT_TRUE(open.at("view").at("open").as_bool());
  EXPECT_EQ(open.at("view").at("section"), "overview");
  EXPECT_EQ(open.at("view").at("divisionFilter"), "");
  EXPECT_EQ(snapshot(s), record);
}

TEST(SetupCommands, BackupTextReadsBackAsTheTournamentInMemory) {
  DeskSession s = opened();
  run(s, "addDivision", {{"name", "Masters"}});  // unsaved changes are in the backup too
  json::object backup = run(s, "backupFile", {{"now", kNow}});
  ASSERT_TRUE(backup.contains("data"));
  const json::object& file = backup.at("data").as_object();
  EXPECT_EQ(file.at("fileName"), "spring-open.tournament");
  EXPECT_EQ(file.at("mediaType"), "application/json");
  const std::string body = text(file.at("text"));
  EXPECT_EQ(body.rfind("{\n  \"format\": \"meloran\",\n  \"schemaVersion\": 1,\n"
                       "  \"exportedAt\": \"2025-05-03T14:00:00.000Z\",\n",
                       0),
            0u)
      << body.substr(0, 200);

  json::object restored = run(s, "restoreBackup", {{"text", body}});
  ASSERT_TRUE(restored.contains("data"));
  EXPECT_EQ(restored.at("data").at("tournament"), snapshot(s));
}

TEST(SetupCommands, NoBackupFileForARecordThatFailsValidation) {
  Tournament broken = desk();
  broken.courtCount = 0;
  DeskSession s = opened();
  s.replace(broken);
  json::object backup = run(s, "backupFile");
  EXPECT_EQ(backup.at("error"), "Tournament export has invalid court count.");
  EXPECT_FALSE(backup.contains("data"));
}

TEST(SetupCommands, RestoreReadsTheFileAndOpeningCompletesBaselines) {
  DeskSession s(environment());
  json::object notJson = run(s, "restoreBackup", {{"text", "{ nope"}});
  EXPECT_EQ(notJson.at("error"), "That file is not valid JSON.");
  EXPECT_FALSE(notJson.contains("data"));

  json::value bare = json::parse(kDesk);
  bare.as_object().erase("generation");  // an older record
  json::object read = run(s, "restoreBackup", {{"text", json::serialize(bare)}});
  ASSERT_TRUE(read.contains("data"));
  EXPECT_FALSE(read.at("data").at("tournament").as_object().contains("generation"));

  json::object open = run(s, "openRestored", {{"tournament", read.at("data").at("tournament")}});
  EXPECT_EQ(open.at("notice"), "Tournament restored.");
  EXPECT_TRUE(open.at("changed").as_bool());  // saved once more after the baselines
  EXPECT_EQ(open.at("view").at("divisionFilter"), "d1");
  EXPECT_TRUE(snapshot(s).contains("generation"));
}

// A file whose divisions repeat an id is refused with the kind and the id,
// and gives nothing to store.
TEST(SetupCommands, RestoreRefusesRepeatedIdentifiers) {
  DeskSession s(environment());
  json::value repeated = json::parse(kDesk);
  json::array& teams = repeated.as_object().at("teams").as_array();
  teams.push_back(teams.at(2));
  json::object read = run(s, "restoreBackup", {{"text", json::serialize(repeated)}});
  EXPECT_EQ(read.at("error"),
            "This backup cannot be restored: more than one team has the id \"w2\".");
  EXPECT_FALSE(read.contains("data"));
}

// A record already stored with a repeated id still opens and its views read.
TEST(SetupCommands, AStoredRecordWithRepeatedIdentifiersStillOpens) {
  DeskSession s(environment());
  json::value repeated = json::parse(kDesk);
  json::array& divisions = repeated.as_object().at("divisions").as_array();
  divisions.push_back(divisions.at(0));
  json::object open = run(s, "openRestored", {{"tournament", repeated}});
  EXPECT_EQ(open.at("error"), "");
  EXPECT_EQ(open.at("notice"), "Tournament restored.");
  EXPECT_EQ(open.at("view").at("divisionFilter"), "d1");
}

// --- Divisions and teams through the session's state ---

TEST(SetupCommands, AddingADivisionSelectsIt) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "divisions"}});
  json::object added = run(s, "addDivision", {{"name", "  Masters "}});
  EXPECT_TRUE(added.at("changed").as_bool());
  EXPECT_EQ(added.at("notice"), "Division added.");
  const json::object record = snapshot(s);
  const json::object& last = record.at("divisions").as_array().back().as_object();
  EXPECT_EQ(last.at("name"), "Masters");
  EXPECT_EQ(last.at("startTime"), "2025-05-03T09:00");
  EXPECT_EQ(added.at("view").at("divisionFilter"), last.at("id"));
  EXPECT_FALSE(run(s, "addDivision", {{"name", "   "}}).at("changed").as_bool());
}

TEST(SetupCommands, HeldCopiesKeepEachChangeAsItWasWhenStamped) {
  DeskSession s = opened();
  run(s, "addDivision", {{"name", "Masters"}});
  run(s, "stamp", {{"now", 1746280800000.0}, {"hold", true}});
  run(s, "addDivision", {{"name", "Juniors"}});
  run(s, "stamp", {{"now", 1746280801000.0}, {"hold", true}});
  run(s, "stamp", {{"now", 1746280802000.0}});  // a stamp without hold keeps no copy

  auto divisions = [](const std::string& held) {
    std::vector<std::string> names;
    const json::object record = json::parse(held).as_object();
    for (const json::value& d : record.at("divisions").as_array()) {
      names.emplace_back(d.at("name").as_string());
    }
    return std::pair{std::string(record.at("updatedAt").as_string()), names.back()};
  };
  EXPECT_EQ(divisions(sessionTakeHeld(s)),
            (std::pair<std::string, std::string>{"2025-05-03T14:00:00.000Z", "Masters"}));
  EXPECT_EQ(divisions(sessionTakeHeld(s)),
            (std::pair<std::string, std::string>{"2025-05-03T14:00:01.000Z", "Juniors"}));
  EXPECT_EQ(sessionTakeHeld(s), "");
}

TEST(SetupCommands, HeadingShowsNameDateAndLocation) {
  DeskSession s = opened();
  const json::object heading = run(s, "heading").at("data").as_object();
  EXPECT_EQ(heading.at("date"), "May 3, 2025");
  EXPECT_EQ(heading.at("name"), snapshot(s).at("name"));
  s.close();
  EXPECT_FALSE(run(s, "heading").contains("data"));
}

TEST(SetupCommands, SettingsApplyToTheCurrentDivisionEvenWhenTheFilterIsStale) {
  DeskSession s = opened();
  run(s, "selectDivision", {{"divisionId", "d2"}});
  run(s, "changeDivisionSetting", {{"field", "poolCount"}, {"value", "0"}});
  run(s, "changeDivisionSetting", {{"field", "warmupMinutes"}, {"value", ""}});
  run(s, "changeDivisionSetting", {{"field", "gameMinutes"}, {"value", 11}});
  json::object record = snapshot(s);
  EXPECT_EQ(byId(record, "divisions", "d2").at("poolCount"), 1);
  EXPECT_EQ(byId(record, "divisions", "d2").at("warmupMinutes"), 0);
  EXPECT_EQ(byId(record, "divisions", "d2").at("gameMinutes"), 11);

  run(s, "selectDivision", {{"divisionId", "deleted"}});
  json::object changed = run(s, "changeDivisionSetting", {{"field", "startTime"}, {"value", ""}});
  EXPECT_TRUE(changed.at("changed").as_bool());
  EXPECT_EQ(byId(snapshot(s), "divisions", "d1").at("startTime"), "");
}

TEST(SetupCommands, DeletingAsksForADivisionWithTeamsThenSelectsTheFirstStoredDivision) {
  DeskSession s = opened();
  EXPECT_EQ(ask(s, "deleteDivision", {{"divisionId", "d1"}}),
            "Delete Women and its teams, pools, schedule, and results?");
  EXPECT_EQ(ask(s, "deleteDivision", {{"divisionId", "d3"}}), "Delete Juniors?");
  run(s, "selectDivision", {{"divisionId", "d3"}});
  json::object deleted = run(s, "deleteDivision", {{"divisionId", "d1"}});
  EXPECT_EQ(deleted.at("notice"), "Division deleted.");
  EXPECT_EQ(deleted.at("view").at("divisionFilter"), "d2");
}

TEST(SetupCommands, AddingATeamNeedsOneDivisionInView) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "teams"}});  // all divisions
  json::object refused = run(s, "addTeam", {{"name", "Zed / Yu"}});
  EXPECT_EQ(refused.at("error"), "Select a division before adding a team.");
  EXPECT_FALSE(refused.at("changed").as_bool());

  run(s, "selectDivision", {{"divisionId", "d2"}});
  json::object added = run(s, "addTeam", {{"name", " Zed / Yu "}});
  EXPECT_TRUE(added.at("changed").as_bool());
  EXPECT_EQ(added.at("notice"), "");
  const json::object record = snapshot(s);
  const json::object& team = record.at("teams").as_array().back().as_object();
  EXPECT_EQ(team.at("divisionId"), "d2");
  EXPECT_EQ(team.at("name"), "Zed / Yu");
}

TEST(SetupCommands, MovingATeamAsksOnlyWhenItClearsAndOnlyInAllDivisionsMode) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "teams"}});
  EXPECT_EQ(ask(s, "changeTeamDivision", {{"teamId", "w3"}, {"divisionId", "d2"}}),
            "Move Eve / Flo to Mixed? This will clear pools, matches, schedules, results, and "
            "playoffs for both divisions so they can be rebuilt.");
  EXPECT_EQ(ask(s, "changeTeamDivision", {{"teamId", "m1"}, {"divisionId", "d3"}}), std::nullopt);
  json::object moved = run(s, "changeTeamDivision", {{"teamId", "m1"}, {"divisionId", "d3"}});
  EXPECT_EQ(moved.at("notice"), "Marta / Lee moved to Juniors.");
  EXPECT_EQ(byId(snapshot(s), "teams", "m1").at("divisionId"), "d3");

  run(s, "selectDivision", {{"divisionId", "d1"}});  // one division in view
  EXPECT_EQ(ask(s, "changeTeamDivision", {{"teamId", "w3"}, {"divisionId", "d2"}}), std::nullopt);
  json::object ignored = run(s, "changeTeamDivision", {{"teamId", "w3"}, {"divisionId", "d2"}});
  EXPECT_FALSE(ignored.at("changed").as_bool());
  EXPECT_EQ(ignored.at("notice"), "");
}

TEST(SetupCommands, RemovingATeamAsksWhenItPlaysAPoolMatch) {
  Tournament t = desk();
  Match m;
  m.id = "mw";
  m.divisionId = "d1";
  m.poolId = "pw";
  m.teamAId = "w1";
  m.teamBId = "w2";
  t.matches.push_back(m);
  DeskSession s = opened(t);
  EXPECT_EQ(ask(s, "removeTeam", {{"teamId", "w2"}}),
            "This team already appears in scheduled matches. Remove it and clear dependent pool "
            "data?");
  EXPECT_EQ(ask(s, "removeTeam", {{"teamId", "w3"}}), std::nullopt);
  EXPECT_TRUE(run(s, "removeTeam", {{"teamId", "w2"}}).at("changed").as_bool());
  EXPECT_TRUE(snapshot(s).at("matches").as_array().empty());
}

// --- Views ---

TEST(SetupViews, HomeCardsKeepTheListOrderWithCountsAndDate) {
  DeskSession s(environment());
  json::value other = json::parse(kDesk);
  other.as_object()["id"] = "t2";
  other.as_object()["name"] = "Fall Classic";
  other.as_object()["date"] = "2025-11-02";
  other.as_object()["courtCount"] = 1;
  other.as_object()["divisions"] = json::array{};
  other.as_object()["teams"] = json::array{};
  json::object cards =
      run(s, "homeCards", {{"tournaments", json::array{other, json::parse(kDesk), 7}}});
  EXPECT_EQ(cards.at("data"), json::parse(R"([
  {"id": "t2", "date": "Nov 2, 2025", "name": "Fall Classic", "location": "Riverside Courts",
   "divisions": "0 divisions", "teams": "0 teams", "courts": "1 courts"},
  {"id": "t", "date": "May 3, 2025", "name": "Spring Open!", "location": "Riverside Courts",
   "divisions": "3 divisions", "teams": "4 teams", "courts": "4 courts"}])"));
}

// The workflow's done marks as "✓" or the step number, joined.
std::string marks(DeskSession& s) {
  std::string out;
  const json::object overview = run(s, "overview");
  for (const json::value& step : overview.at("data").at("workflow").as_array()) {
    out += text(step.at("mark"));
  }
  return out;
}

TEST(SetupViews, WorkflowStepsAreDoneByWhatTheTournamentHolds) {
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

TEST(SetupViews, GenerationStatusIsAbsentWithoutPoolsEvenWithScheduleReasons) {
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

TEST(SetupViews, GenerationStatusListsPoolReasonsThenScheduleReasons) {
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

TEST(SetupViews, ContextBarCountsTheScopeAndHidesOnSetupSections) {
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
    if (*c.filter) run(s, "selectDivision", {{"divisionId", c.filter}});
    json::object bar = run(s, "contextBar").at("data").as_object();
    EXPECT_EQ(bar.at("shown").as_bool(), c.shown) << c.section;
    if (!c.shown) continue;
    EXPECT_EQ(bar.at("count"), c.count) << c.section << " " << c.filter;
    if (*c.next) {
      EXPECT_EQ(bar.at("nextStep").at("label"), c.next) << c.section;
    } else {
      EXPECT_TRUE(bar.at("nextStep").is_null()) << c.section;
    }
  }
  EXPECT_EQ(run(s, "contextBar").at("data").at("options"), json::parse(R"([
    {"value": "all", "label": "All"}, {"value": "d2", "label": "Mixed"},
    {"value": "d1", "label": "Women"}, {"value": "d3", "label": "Juniors"}])"));

  Tournament empty = desk();
  empty.divisions.clear();
  DeskSession bare = opened(empty);
  run(bare, "navigateTo", {{"section", "teams"}});
  EXPECT_FALSE(run(bare, "contextBar").at("data").at("shown").as_bool());
}

TEST(SetupViews, ContextBarOffersBracketRegenerationOnlyWhenTheScopeHasPlayoffs) {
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

TEST(SetupViews, DivisionCardsRunInStartTimeOrderWithTheCurrentOnesSettings) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "divisions"}});
  json::array cards = run(s, "divisions").at("data").at("cards").as_array();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].at("id"), "d2");
  EXPECT_EQ(cards[1].at("id"), "d1");
  EXPECT_EQ(cards[2].at("id"), "d3");  // blank start time last
  EXPECT_EQ(cards[0].at("teamCountText"), "1 teams");
  EXPECT_EQ(cards[1].at("teamCountText"), "3 teams");
  EXPECT_TRUE(cards[0].at("settings").is_null());
  EXPECT_TRUE(cards[1].at("current").as_bool());  // the first stored division
  EXPECT_EQ(cards[1].at("settings"), json::parse(R"({
    "startTime": "2025-05-03T10:00", "warmupMinutes": 2, "gameMinutes": 13,
    "minimumRestMinutes": 15, "poolCount": 1, "poolCountMax": 3, "poolRoundCount": 3,
    "poolRoundHint": "", "playoffTeamCount": 2})"));
  // With Eve / Flo in Pool A too, a pool of three with four rounds: one team
  // plays a game more.
  Tournament three = s.tournament();
  PoolMembership eve;
  eve.poolId = "pw";
  eve.teamId = "w3";
  three.poolMemberships.push_back(eve);
  s.replace(three);
  run(s, "changeDivisionSetting", {{"field", "poolRoundCount"}, {"value", 4}});
  EXPECT_EQ(run(s, "divisions").at("data").at("cards").at(1).at("settings").at("poolRoundHint"),
            "With pools of 3, 4 rounds give some teams more games than others; 3 or 6 rounds "
            "give every team the same number.");
  run(s, "changeDivisionSetting", {{"field", "poolRoundCount"}, {"value", 3}});

  run(s, "selectDivision", {{"divisionId", "d3"}});
  cards = run(s, "divisions").at("data").at("cards").as_array();
  EXPECT_FALSE(cards[1].at("current").as_bool());
  EXPECT_EQ(cards[2].at("settings").at("poolCountMax"), 1);  // no teams: at most 1 suggested
  EXPECT_TRUE(cards[2].at("settings").at("poolCount").is_null());
}

// The rows as "position name pool" lines.
std::vector<std::string> rows(const json::value& list) {
  std::vector<std::string> out;
  for (const json::value& r : list.as_array()) {
    out.push_back(text(r.at("position")) + " " + text(r.at("name")) + " | " +
                  text(r.at("poolName")) + (r.at("poolVisible").as_bool() ? "" : " (hidden)"));
  }
  return out;
}

TEST(SetupViews, TeamRowsNumberTeamsWithinTheirDivisionAndNameTheirPool) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "teams"}});
  json::object all = run(s, "teams").at("data").as_object();
  EXPECT_EQ(all.at("panel"), "groups");
  json::array groups = all.at("groups").as_array();
  ASSERT_EQ(groups.size(), 2u);  // Juniors has no teams
  EXPECT_EQ(groups[0].at("name"), "Mixed");
  EXPECT_EQ(groups[0].at("count"), "1 teams");
  EXPECT_EQ(rows(groups[0].at("rows")),
            std::vector<std::string>{"01 Marta / Lee | Not assigned (hidden)"});
  EXPECT_EQ(groups[1].at("name"), "Women");
  EXPECT_EQ(rows(groups[1].at("rows")),
            (std::vector<std::string>{"01 Ann / Bo | Pool A", "02 Cat / Di | Pool A",
                                      "03 Eve / Flo | Not assigned"}));
  EXPECT_EQ(groups[1].at("rows").as_array()[0].at("moveLabel"), "Move Ann / Bo to division");

  run(s, "selectDivision", {{"divisionId", "d2"}});
  json::object one = run(s, "teams").at("data").as_object();
  EXPECT_EQ(one.at("panel"), "rows");
  EXPECT_TRUE(one.at("emptyPanel").is_null());
  EXPECT_TRUE(one.at("toolbar").at("nextButton").is_null());
  EXPECT_EQ(one.at("count"), "1 team");
  EXPECT_EQ(one.at("toolbar").at("divisionName"), "Mixed");
  run(s, "selectDivision", {{"divisionId", "d1"}});
  EXPECT_EQ(run(s, "teams").at("data").at("count"), "3 teams");
  run(s, "selectDivision", {{"divisionId", "d3"}});
  json::object empty = run(s, "teams").at("data").as_object();
  EXPECT_EQ(empty.at("panel"), "emptyDivision");
  EXPECT_TRUE(empty.at("tournamentHasTeams").as_bool());
}

TEST(SetupViews, TeamPanelsWithoutTeamsOrDivisions) {
  Tournament t = desk();
  t.teams.clear();
  DeskSession s = opened(t);
  run(s, "navigateTo", {{"section", "teams"}});
  json::object noTeams = run(s, "teams").at("data").as_object();
  EXPECT_EQ(noTeams.at("panel"), "noTeams");
  EXPECT_EQ(noTeams.at("emptyPanel").at("text"), "No teams registered yet.");
  EXPECT_EQ(noTeams.at("importLabel"), "↥ Import teams");
  run(s, "selectDivision", {{"divisionId", "d1"}});
  json::object emptyDivision = run(s, "teams").at("data").as_object();
  EXPECT_EQ(emptyDivision.at("emptyPanel").at("heading"), "No teams in this division yet.");
  EXPECT_EQ(emptyDivision.at("addFirstLabel"), "Add the first team");
  t.divisions.clear();
  DeskSession bare = opened(t);
  run(bare, "navigateTo", {{"section", "divisions"}});
  json::object none = run(bare, "teams").at("data").as_object();
  EXPECT_EQ(none.at("panel"), "noDivision");
  EXPECT_EQ(none.at("toolbar").at("nextButton").at("label"), "Pools →");
  EXPECT_EQ(none.at("toolbar").at("nextButton").at("args").at("section"), "pools");
  EXPECT_EQ(none.at("emptyPanel").at("heading"), "Add a division first");
  EXPECT_EQ(none.at("emptyPanel").at("buttons").at(0).at("label"), "Go to divisions");
  // The divisions screen leads to the first division, then on to the teams.
  json::object first = run(bare, "divisions").at("data").as_object();
  EXPECT_EQ(first.at("firstDivision").at("heading"), "Add your first division");
  EXPECT_EQ(first.at("nextButton").at("label"), "Teams →");
  EXPECT_TRUE(run(s, "divisions").at("data").at("firstDivision").is_null());
}

TEST(SetupViews, TwoDigitPositions) {
  EXPECT_EQ(twoDigitPosition(1), "01");
  EXPECT_EQ(twoDigitPosition(9), "09");
  EXPECT_EQ(twoDigitPosition(10), "10");
  EXPECT_EQ(twoDigitPosition(100), "100");
}

// --- Display helpers ---

TEST(DisplayCommands, AnswerTheHelpersByIdentifierWithTheirFallbacks) {
  Tournament t = desk();
  Match m;
  m.id = "mw";
  m.poolId = "pw";
  m.roundNumber = 2;
  t.matches.push_back(m);
  PlayoffMatch f;
  f.id = "f";
  f.stage = "Third Place";
  t.playoffMatches.push_back(f);
  DeskSession s = opened(t);
  EXPECT_EQ(run(s, "teamName", {{"teamId", "w1"}}).at("data"), "Ann / Bo");
  EXPECT_EQ(run(s, "teamName", {{"teamId", "zz"}}).at("data"), "TBD");
  EXPECT_EQ(run(s, "divisionName", {{"divisionId", "zz"}}).at("data"), "Unassigned");
  EXPECT_EQ(run(s, "teamNameParts", {{"teamId", "w2"}}).at("data"),
            json::parse(R"(["Cat", "Di"])"));
  EXPECT_EQ(run(s, "teamNameParts", {{"name", " A /  / B "}}).at("data"),
            json::parse(R"(["A", "B"])"));
  EXPECT_EQ(run(s, "matchLabel", {{"matchId", "mw"}}).at("data"), "Pool A · Round 2");
  EXPECT_EQ(run(s, "matchLabel", {{"matchId", "f"}}).at("data"), "Third Place");
  EXPECT_EQ(run(s, "formatTournamentDate", {{"date", "2025-03-09"}}).at("data"), "Mar 9, 2025");
  EXPECT_EQ(run(s, "formatClockTime", {{"instant", "2025-05-03T14:05:00.000Z"}}).at("data"),
            "9:05 AM");
  EXPECT_EQ(run(s, "formatClockTime",
                {{"instants", json::array{"2025-05-03T17:00:00.000Z", nullptr, "",
                                          "2025-05-03T05:30:00.000Z"}}})
                .at("data"),
            json::parse(R"(["12:00 PM", "—", "—", "12:30 AM"])"));
}

}  // namespace
}  // namespace kovarra
