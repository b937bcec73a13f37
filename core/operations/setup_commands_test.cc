// The setup commands as the interface sends them: arguments and answers in
// JSON, the session's filter and section deciding what they apply to. These
// tests run with TZ=America/Chicago (set by the test runner).
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/documents/document_fonts.h"
#include "core/engine/baselines.h"
#include "core/engine/pools_test_support.h"
#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"
#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

namespace json = boost::json;

using namespace setup_fixture;

// Goes through the canonical text, so the tests compare what a caller would save. With no
// tournament open that text is empty and parsing it throws, which fails the test.
json::object snapshot(const DeskSession& s) { return json::parse(sessionSnapshot(s)).as_object(); }

// The result refers into `record`, which must outlive it. A temporary snapshot will do where the
// value is used up in the same expression, as in byId(snapshot(s), ...).at("name"); otherwise the
// record is kept in a variable first. An unknown id throws and so fails the test at once.
const json::object& byId(const json::object& record, const char* list, std::string_view id) {
  for (const json::value& v : record.at(list).as_array()) {
    if (v.as_object().at("id").as_string() == id) return v.as_object();
  }
  throw std::out_of_range(std::string(id));
}

// Sends the arguments as JSON text, the way the interface does, and takes a const session, as a
// question changes nothing.
std::optional<std::string> ask(const DeskSession& s, std::string_view name,
                               const json::object& args) {
  return sessionQuestion(s, name, json::serialize(args));
}

// --- Tournaments as a whole ---

TEST(SetupCommands, CreateAnswersTheRecordToStoreThenOpensItOnTheOverview) {
  // No tournament is open yet, which creating one does not need.
  DeskSession s(environment());
  json::object none =
      run(s, "createTournament", {{"name", "Spring Open"}, {"date", "2025-05-03"}, {"courts", ""}});
  // A blank courts field is a form not yet filled in: no record, but no sentence either.
  EXPECT_FALSE(none.contains("data"));
  EXPECT_EQ(none.at("error"), "");

  // "2.5" does read as a number, so it gets past the field reading and is refused as a court
  // count, with a sentence this time.
  json::object bad = run(s, "createTournament",
                         {{"name", "Spring Open"}, {"date", "2025-05-03"}, {"courts", "2.5"}});
  EXPECT_EQ(bad.at("error"), "Tournament export has invalid court count.");
  EXPECT_FALSE(bad.contains("data"));

  // Courts come as a JSON number here and as text above; both forms are accepted. The spaces
  // around name and location must be gone from the record.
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
  // kNow is 14:00:00 UTC, so 60000 ms later is 14:01. The stamp comes from the command's "now",
  // not from the clock.
  EXPECT_EQ(record.at("createdAt"), "2025-05-03T14:01:00.000Z");
  EXPECT_FALSE(made.at("view").at("open").as_bool());  // stored first, opened after

  json::object open = run(s, "openCreated", {{"tournament", record}});
  EXPECT_EQ(open.at("notice"), "Tournament created.");
  // The new record was already complete, so opening it alters nothing and asks for no second save;
  // the snapshot below equals the stored record.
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
  // rfind from position 0 can match at the very start alone, so this checks a prefix without
  // searching the rest. The line breaks and two spaces pin the indented form, and the stamp is the
  // "now" sent above.
  EXPECT_EQ(body.rfind("{\n  \"format\": \"meloran\",\n  \"schemaVersion\": 1,\n"
                       "  \"exportedAt\": \"2025-05-03T14:00:00.000Z\",\n",
                       0),
            0u)
      << body.substr(0, 200);

  // restoreBackup does not touch the open tournament, so the same session can read its own backup
  // and still give the snapshot to compare with, the added division included.
  json::object restored = run(s, "restoreBackup", {{"text", body}});
  ASSERT_TRUE(restored.contains("data"));
  EXPECT_EQ(restored.at("data").at("tournament"), snapshot(s));
}

TEST(SetupCommands, NoBackupFileForARecordThatFailsValidation) {
  Tournament broken = desk();
  broken.courtCount = 0;
  DeskSession s = opened();
  // Puts the broken record straight into the open session, past the commands' checks, so that the
  // refusal has to come from making the export.
  s.replace(broken);
  json::object backup = run(s, "backupFile");
  EXPECT_EQ(backup.at("error"), "Tournament export has invalid court count.");
  EXPECT_FALSE(backup.contains("data"));
}

TEST(SetupCommands, RestoreReadsTheFileAndOpeningCompletesBaselines) {
  DeskSession s(environment());
  // The text does not parse, so the sentence speaks of JSON and not of the tournament.
  json::object notJson = run(s, "restoreBackup", {{"text", "{ nope"}});
  EXPECT_EQ(notJson.at("error"), "That file is not valid JSON.");
  EXPECT_FALSE(notJson.contains("data"));

  json::value bare = json::parse(kDesk);
  bare.as_object().erase("generation");  // an older record
  json::object read = run(s, "restoreBackup", {{"text", json::serialize(bare)}});
  ASSERT_TRUE(read.contains("data"));
  // Restoring gives the record as the file has it; the baselines are filled in when it is opened,
  // as the snapshot at the end shows.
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
  // The third team goes in twice, and the sentence must name its kind and its id, w2.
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
  // The first division is stored twice. openRestored validates the record but does not look for
  // repeated ids, so the record that restoreBackup would refuse opens here, with d1 selected.
  divisions.push_back(divisions.at(0));
  json::object open = run(s, "openRestored", {{"tournament", repeated}});
  EXPECT_EQ(open.at("error"), "");
  EXPECT_EQ(open.at("notice"), "Tournament restored.");
  EXPECT_EQ(open.at("view").at("divisionFilter"), "d1");
}

// Names past 200 characters are refused where they come in, with the
// sentence; a record already stored with one still opens.
TEST(SetupCommands, NamesLongerThan200CharactersAreRefusedWhereTheyComeIn) {
  // 200 is the longest name still accepted; the other is far past the limit.
  const std::string longest(200, 'n'), tooLong(100000, 'n');
  struct Case {
    const char* command;
    json::object args;
    const char* sentence;
  };
  // The commands through which a single name is typed in; the backup file, the other way in, is
  // tried after the loop.
  const Case cases[] = {
      {"createTournament",
       {{"name", tooLong}, {"date", "2025-05-03"}, {"location", ""}, {"courts", "4"}},
       "Tournament names can have at most 200 characters."},
      {"addDivision", {{"name", tooLong}}, "Division names can have at most 200 characters."},
      {"renameDivision",
       {{"divisionId", "d1"}, {"name", tooLong}},
       "Division names can have at most 200 characters."},
      {"addTeam", {{"name", tooLong}}, "Team names can have at most 200 characters."},
      {"renameTeam",
       {{"teamId", "w1"}, {"name", tooLong}},
       "Team names can have at most 200 characters."},
  };
  for (const Case& c : cases) {
    // A fresh session for each case, as the accepted run at the end of the loop may change the
    // record.
    DeskSession s = opened();
    // addTeam needs one division in view, or it would be refused for that reason instead. The
    // snapshot is taken after this step, so it shows that the refused command left the record
    // alone.
    run(s, "selectDivision", {{"divisionId", "d2"}});
    const std::string before = sessionSnapshot(s);
    json::object refused = run(s, c.command, c.args);
    EXPECT_EQ(refused.at("error"), c.sentence) << c.command;
    EXPECT_FALSE(refused.contains("data")) << c.command;
    EXPECT_FALSE(refused.at("changed").as_bool()) << c.command;
    EXPECT_EQ(sessionSnapshot(s), before) << c.command;
    json::object args = c.args;
    // The limit applies to the trimmed name: two spaces, 200 letters and one space make 203
    // characters, and the name is still accepted.
    args["name"] = "  " + longest + " ";
    json::object accepted = run(s, c.command, args);
    EXPECT_EQ(accepted.at("error"), "") << c.command;
  }

  json::value backup = json::parse(kDesk);
  // The second team, m1, gets the long name. Restoring refuses the record, while opening the very
  // same record as one already stored keeps the name whole.
  backup.as_object().at("teams").as_array().at(1).as_object()["name"] = tooLong;
  DeskSession s(environment());
  json::object read = run(s, "restoreBackup", {{"text", json::serialize(backup)}});
  EXPECT_EQ(read.at("error"),
            "This backup cannot be restored: a team name has more than 200 characters.");
  EXPECT_FALSE(read.contains("data"));
  json::object open = run(s, "openRestored", {{"tournament", backup}});
  EXPECT_EQ(open.at("error"), "");
  EXPECT_EQ(text(byId(snapshot(s), "teams", "m1").at("name")), tooLong);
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
  // A new division starts at 09:00 on the tournament's own date.
  EXPECT_EQ(last.at("startTime"), "2025-05-03T09:00");
  // The filter in the same answer is already the new division's id, so the interface needs no
  // second command to select it.
  EXPECT_EQ(added.at("view").at("divisionFilter"), last.at("id"));
  // A name of spaces is blank once trimmed and adds nothing.
  EXPECT_FALSE(run(s, "addDivision", {{"name", "   "}}).at("changed").as_bool());
}

TEST(SetupCommands, HeldCopiesKeepEachChangeAsItWasWhenStamped) {
  DeskSession s = opened();
  run(s, "addDivision", {{"name", "Masters"}});
  // This instant is 14:00:00 UTC, and the next stamp is 1000 ms later. Juniors is added between
  // the two, so the first copy must still end with Masters.
  run(s, "stamp", {{"now", 1746280800000.0}, {"hold", true}});
  run(s, "addDivision", {{"name", "Juniors"}});
  run(s, "stamp", {{"now", 1746280801000.0}, {"hold", true}});
  run(s, "stamp", {{"now", 1746280802000.0}});  // a stamp without hold keeps no copy

  // Gives the held copy's stamp and the name of its last division, enough to tell which change it
  // was taken after.
  auto divisions = [](const std::string& held) {
    std::vector<std::string> names;
    const json::object record = json::parse(held).as_object();
    for (const json::value& d : record.at("divisions").as_array()) {
      names.emplace_back(d.at("name").as_string());
    }
    return std::pair{std::string(record.at("updatedAt").as_string()), names.back()};
  };
  // Copies come out oldest first and are removed as they are taken. Two calls empty the session,
  // and the third gives "", which also shows that the last stamp kept no copy.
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
  // With nothing open the heading has no data, rather than empty fields.
  s.close();
  EXPECT_FALSE(run(s, "heading").contains("data"));
}

TEST(SetupCommands, FindStatusCountsAndNamesPlayedMatchesOnlyWhereTheScheduleHidesThem) {
  // Played matches are mentioned when two things hold together: the search is on the schedule, and
  // its display is not "all". The first case has the display without the flag and the fourth the
  // flag without the display; both get the plain sentence. The last case shows -4 and "many" both
  // counting as 0.
  struct Case {
    const char* what;
    json::object args;
    const char* display;
    const char* sentence;
  } cases[] = {
      {"a list", {{"shown", 3}, {"total", 48}}, "scheduled", "3 of 48 shown"},
      {"nothing found", {{"shown", 0}, {"total", 7}}, "scheduled", "0 of 7 shown"},
      {"the schedule showing scheduled matches",
       {{"shown", 2}, {"total", 12}, {"schedule", true}},
       "scheduled",
       "2 of 12 shown, completed matches included"},
      {"the schedule showing every match",
       {{"shown", 2}, {"total", 12}, {"schedule", true}},
       "all",
       "2 of 12 shown"},
      {"a count that is no count", {{"shown", -4}, {"total", "many"}}, "scheduled", "0 of 0 shown"},
  };
  for (const Case& c : cases) {
    DeskSession s = opened();
    // Set on the session itself, as the display is part of its state and not an argument of
    // findStatus.
    s.setScheduleDisplay(c.display);
    EXPECT_EQ(text(run(s, "findStatus", c.args).at("data").at("sentence")), c.sentence) << c.what;
  }
}

TEST(SetupCommands, TheFontSentenceIsTheOneAPackThatCannotBeReadFailsWith) {
  // The sentences are read with no tournament open, as the desk does when it starts.
  DeskSession s(environment());
  const json::object sentences = run(s, "setupSentences").at("data").as_object();
  // Any text that is not a font pack will do: loading must fail, and its error must equal the
  // sentence the desk shows.
  Result<std::shared_ptr<const DocumentFonts>> fonts = loadDocumentFonts("not a font pack");
  ASSERT_FALSE(fonts.ok());
  EXPECT_EQ(text(sentences.at("fontFailed")), fonts.error());
  // Goes through whatever keys the answer has, so a sentence added later is checked too.
  for (const auto& [key, sentence] : sentences) {
    EXPECT_FALSE(sentence.as_string().empty()) << key;
  }
}

TEST(SetupCommands, SettingsApplyToTheCurrentDivisionEvenWhenTheFilterIsStale) {
  DeskSession s = opened();
  run(s, "selectDivision", {{"divisionId", "d2"}});
  // The three values take different ways in: "0" is raised to 1, the least pool count; a blank
  // warm-up becomes 0; and 11 comes as a JSON number instead of text.
  run(s, "changeDivisionSetting", {{"field", "poolCount"}, {"value", "0"}});
  run(s, "changeDivisionSetting", {{"field", "warmupMinutes"}, {"value", ""}});
  run(s, "changeDivisionSetting", {{"field", "gameMinutes"}, {"value", 11}});
  json::object record = snapshot(s);
  EXPECT_EQ(byId(record, "divisions", "d2").at("poolCount"), 1);
  EXPECT_EQ(byId(record, "divisions", "d2").at("warmupMinutes"), 0);
  EXPECT_EQ(byId(record, "divisions", "d2").at("gameMinutes"), 11);

  // The filter now names no division, and the change goes to d1. It also shows that a start time
  // may be cleared to "".
  run(s, "selectDivision", {{"divisionId", "deleted"}});
  json::object changed = run(s, "changeDivisionSetting", {{"field", "startTime"}, {"value", ""}});
  EXPECT_TRUE(changed.at("changed").as_bool());
  EXPECT_EQ(byId(snapshot(s), "divisions", "d1").at("startTime"), "");
}

TEST(SetupCommands, DeletingAsksForADivisionWithTeamsThenSelectsTheFirstStoredDivision) {
  DeskSession s = opened();
  // d1 has teams, so the question lists what goes with it; d3 has none and gets the short
  // question.
  EXPECT_EQ(ask(s, "deleteDivision", {{"divisionId", "d1"}}),
            "Delete Women and its teams, pools, schedule, and results?");
  EXPECT_EQ(ask(s, "deleteDivision", {{"divisionId", "d3"}}), "Delete Juniors?");
  // d3 is selected and survives the deletion of d1, yet the filter moves to d2, the first division
  // left in the record.
  run(s, "selectDivision", {{"divisionId", "d3"}});
  json::object deleted = run(s, "deleteDivision", {{"divisionId", "d1"}});
  EXPECT_EQ(deleted.at("notice"), "Division deleted.");
  EXPECT_EQ(deleted.at("view").at("divisionFilter"), "d2");
}

TEST(SetupCommands, AddingATeamNeedsOneDivisionInView) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "teams"}});  // all divisions
  // Refused with a sentence and not silently, so that the operator learns what to do; the same
  // command goes through once d2 is selected.
  json::object refused = run(s, "addTeam", {{"name", "Zed / Yu"}});
  EXPECT_EQ(refused.at("error"), "Select a division before adding a team.");
  EXPECT_FALSE(refused.at("changed").as_bool());

  run(s, "selectDivision", {{"divisionId", "d2"}});
  json::object added = run(s, "addTeam", {{"name", " Zed / Yu "}});
  EXPECT_TRUE(added.at("changed").as_bool());
  // Adding a team gives no notice, unlike adding a division.
  EXPECT_EQ(added.at("notice"), "");
  const json::object record = snapshot(s);
  const json::object& team = record.at("teams").as_array().back().as_object();
  EXPECT_EQ(team.at("divisionId"), "d2");
  EXPECT_EQ(team.at("name"), "Zed / Yu");
}

TEST(SetupCommands, MovingATeamAsksOnlyWhenItClearsAndOnlyInAllDivisionsMode) {
  DeskSession s = opened();
  run(s, "navigateTo", {{"section", "teams"}});
  // w3's move would clear the work of both divisions, so it asks first. m1's move to d3 clears
  // nothing and has no question, but the command still makes it.
  EXPECT_EQ(ask(s, "changeTeamDivision", {{"teamId", "w3"}, {"divisionId", "d2"}}),
            "Move Eve / Flo to Mixed? This will clear pools, matches, schedules, results, and "
            "playoffs for both divisions so they can be rebuilt.");
  EXPECT_EQ(ask(s, "changeTeamDivision", {{"teamId", "m1"}, {"divisionId", "d3"}}), std::nullopt);
  json::object moved = run(s, "changeTeamDivision", {{"teamId", "m1"}, {"divisionId", "d3"}});
  EXPECT_EQ(moved.at("notice"), "Marta / Lee moved to Juniors.");
  EXPECT_EQ(byId(snapshot(s), "teams", "m1").at("divisionId"), "d3");

  // With a single division in view the same move of w3 has no question, and the command ignores it
  // without a notice.
  run(s, "selectDivision", {{"divisionId", "d1"}});  // one division in view
  EXPECT_EQ(ask(s, "changeTeamDivision", {{"teamId", "w3"}, {"divisionId", "d2"}}), std::nullopt);
  json::object ignored = run(s, "changeTeamDivision", {{"teamId", "w3"}, {"divisionId", "d2"}});
  EXPECT_FALSE(ignored.at("changed").as_bool());
  EXPECT_EQ(ignored.at("notice"), "");
}

TEST(SetupCommands, RemovingATeamAsksWhenItPlaysAPoolMatch) {
  Tournament t = desk();
  // One pool match between w1 and w2 is enough: w2 now appears in a match and w3 does not, which
  // decides whether the removal asks.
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
  // The match goes along with w2 although w1 stays, as the question announced.
  EXPECT_TRUE(snapshot(s).at("matches").as_array().empty());
}

}  // namespace
}  // namespace kovarra
