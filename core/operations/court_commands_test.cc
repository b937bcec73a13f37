// The Court desk's commands through the session, as the desk sends them.
// These tests run with TZ=America/Chicago: 14:00 UTC is 9:00 AM.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <string>

#include "core/engine/bracket_test_support.h"
#include "core/model/dates.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/operations_test_kit.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// Open's Pool A of four on three courts, planned in three rounds of two
// matches: 9:00, 9:30 and 10:00 on courts 1 and 2; 15-minute slots, 15
// minutes of rest.
json::object day() {
  using namespace operations_test;
  json::object day = springOpen(3);
  add(day, "divisions", division("open", "Open", "2025-05-03T09:00", 2));
  for (const auto& [id, name] : {std::pair{"a1", "Lee"}, std::pair{"a2", "Ng"},
                                 std::pair{"a3", "Ortiz"}, std::pair{"a4", "Park"}}) {
    add(day, "teams", team(id, "open", name));
  }
  addPool(day, "pa", "open", "Pool A", {"a1", "a2", "a3", "a4"});
  // Each round uses all four teams once, so the two matches of a round can run side by side, while
  // a match of another round shares a team with both of them. No match is planned on court 3,
  // which leaves it free for the tests that send matches there.
  const PlannedMatch planned[] = {
      {"m1", 1, "a1", "a2", "2025-05-03T14:00:00.000Z", 1},
      {"m2", 1, "a3", "a4", "2025-05-03T14:00:00.000Z", 2},
      {"m3", 2, "a1", "a3", "2025-05-03T14:30:00.000Z", 1},
      {"m4", 2, "a2", "a4", "2025-05-03T14:30:00.000Z", 2},
      {"m5", 3, "a1", "a4", "2025-05-03T15:00:00.000Z", 1},
      {"m6", 3, "a2", "a3", "2025-05-03T15:00:00.000Z", 2},
  };
  for (const PlannedMatch& m : planned) addPlannedMatch(day, "open", "pa", m);
  return day;
}

// Takes a UTC clock time as HH:MM on the day of the plan and gives milliseconds. The parsed value
// is used unchecked, so the text must be well formed.
double at(const std::string& clock) { return *parseInstant("2025-05-03T" + clock + ":00.000Z"); }

// A session opened on the planned day. Sequential identifiers and a seeded random source make
// every run the same, which the snapshot comparisons and the looked-up match codes build on.
struct Desk {
  Desk() : session({testing::sequentialIds(), testing::seededRandom(5)}) {
    session.open(operations_test::record(day()));
  }

  // The arguments come by value, so adding the instant leaves the caller's object alone. A "now"
  // already among them is overwritten by the clock.
  json::object run(std::string_view name, const std::string& clock, json::object args = {}) {
    args["now"] = at(clock);
    return operations_test::run(session, name, args);
  }

  json::object view(const std::string& clock) {
    return run("courtsView", clock).at("data").as_object();
  }

  // The reference points into the session's tournament, so read it at once and fetch it again
  // after a later command. An unknown identifier throws, which ends the test instead of comparing
  // against a made-up match.
  const Match& match(const std::string& id) const {
    for (const Match& m : session.tournament().matches) {
      if (m.id == id) return m;
    }
    throw std::logic_error("no match " + id);
  }

  DeskSession session;
};

using operations_test::text;

// Follows m1 from the queue to on deck, on court and done, checking the stored match and the view
// at each stage, while m2 waits on deck at court 2.
TEST(CourtCommands, SendStartAndEnterAResultOnACourtCard) {
  Desk desk;
  json::object a = desk.run("sendNextReady", "14:00");
  EXPECT_TRUE(a.at("changed").as_bool());
  EXPECT_EQ(text(a.at("notice")), "On deck at Court 1.");
  EXPECT_EQ(desk.run("sendNextReady", "14:00").at("notice"), "On deck at Court 2.");
  // Every other match shares a team with m1 or m2.
  a = desk.run("sendNextReady", "14:00");
  // Court 3 is still free here, so the refusal comes from the empty ready queue and not from a
  // lack of courts.
  EXPECT_FALSE(a.at("changed").as_bool());
  EXPECT_EQ(text(a.at("error")), "No match is ready to go on a court.");

  // No startAt is given, so the command's own instant, 14:01, becomes the start. The time of the
  // call stays at 14:00.
  EXPECT_EQ(desk.run("startOnCourt", "14:01", {{"court", 1}}).at("notice"), "On court at Court 1.");
  EXPECT_EQ(desk.match("m1").liveCourtNumber, 1);
  EXPECT_EQ(desk.match("m1").calledAt, "2025-05-03T14:00:00.000Z");
  EXPECT_EQ(desk.match("m1").onCourtAt, "2025-05-03T14:01:00.000Z");

  json::object v = desk.view("14:20");
  EXPECT_EQ(text(v.at("countsText")), "4 to do · 0 ready · 1 on deck · 1 on court · 0 done");
  const json::array& courts = v.at("courts").as_array();
  ASSERT_EQ(courts.size(), 3u);
  const json::object& onCourt = courts[0].at("onCourt").as_object();
  EXPECT_EQ(text(onCourt.at("matchId")), "m1");
  EXPECT_EQ(text(onCourt.at("teamA")), "Lee");
  EXPECT_EQ(text(onCourt.at("matchLabel")), "Pool A · Round 1");
  // From the start at 14:01 to 14:20 is 19 minutes; the call at 14:00 does not count.
  EXPECT_EQ(text(onCourt.at("elapsed")), "19:00");
  // 19 minutes is past the 15-minute slot but short of the 22.5 at which the card turns red. At
  // 14:24 the match has run 23 minutes, so the same card is red.
  EXPECT_EQ(text(onCourt.at("tone")), "amber");
  EXPECT_EQ(onCourt.at("redAfterMinutes").as_double(), 22.5);
  EXPECT_EQ(text(desk.view("14:24").at("courts").at(0).at("onCourt").at("tone")), "red");
  EXPECT_EQ(text(courts[1].at("onDeck").at("matchId")), "m2");
  EXPECT_TRUE(courts[2].at("canSend").as_bool());
  // A court is free when nothing is on deck there. Court 1 counts although m1 is being played on
  // it, and court 2 does not although nobody is playing there yet.
  EXPECT_EQ(v.at("freeCourts"), json::parse("[1, 3]"));
  // Court 1 frees now (its match is past its 15 minutes), m2 starts now on
  // court 2 until 9:35; Lee's and Ortiz's rest puts round 2 at 9:50 and
  // round 3 at 10:20.
  EXPECT_EQ(text(v.at("finish").at("divisions").at(0).at("poolPlay")), "Pool play ends 10:35 AM");

  a = desk.run("enterCourtResult", "14:20", {{"matchId", "m1"}, {"scoreA", "11"}, {"scoreB", "7"}});
  EXPECT_TRUE(a.at("changed").as_bool());
  EXPECT_EQ(desk.match("m1").status, "completed");
  EXPECT_EQ(desk.match("m1").resultAt, "2025-05-03T14:20:00.000Z");
  v = desk.view("14:20");
  EXPECT_TRUE(v.at("courts").at(0).at("onCourt").is_null());
  EXPECT_EQ(text(v.at("courts").at(0).at("previous").at("score")), "11 – 7");
  // Finishing m1 makes nothing ready: m3, m4, m5 and m6 each need Ortiz or Park, who are still on
  // deck with m2.
  EXPECT_EQ(text(v.at("countsText")), "4 to do · 0 ready · 1 on deck · 0 on court · 1 done");

  // The code on the card finds its match, typed in either case.
  std::string code = text(v.at("courts").at(0).at("previous").at("code"));
  // tolower is undefined for negative values, so the character goes through unsigned char first.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(desk.run("findMatchByCode", "14:20", {{"code", code}}).at("data").at("matchId"), "m1");
}

// All cases share one session with m1 on deck at court 1. Each refusal must leave the snapshot as
// it was, which also keeps one case from affecting the next.
TEST(CourtCommands, BadRequestsAnswerTheirSentenceAndChangeNothing) {
  Desk desk;
  desk.run("sendNextReady", "14:00");  // m1 on deck at court 1
  const std::string before(desk.session.snapshotText());
  struct Case {
    const char* command;
    json::object args;
    const char* clock;
    const char* error;
  };
  // The court is checked before the match, so a case about the match has to name a usable court,
  // as "gone" does with court 2. A missing court arrives as NaN and gets the "Choose a court"
  // sentence, while 9 and 0 are named in theirs. m3 is not ready because Lee is on deck with m1.
  // Both early starts fall before the call at 14:00: one through startAt at 13:59, the other
  // through the command's own instant at 13:58.
  const Case cases[] = {
      {"findMatchByCode", {{"code", "0000"}}, "14:05", "No match has the code 0000."},
      {"findMatchByCode", {{"code", "  "}}, "14:05", "Type a match code."},
      {"sendToCourt",
       {{"matchId", "m2"}, {"court", 9}},
       "14:05",
       "There is no court 9: courts are numbered 1 to 3."},
      {"sendToCourt", {{"matchId", "m2"}}, "14:05", "Choose a court: courts are numbered 1 to 3."},
      {"sendToCourt",
       {{"matchId", "m1"}, {"court", 3}},
       "14:05",
       "That match is no longer ready to go on a court."},
      {"sendToCourt",
       {{"matchId", "m3"}, {"court", 3}},
       "14:05",
       "That match is no longer ready to go on a court."},
      {"sendToCourt",
       {{"matchId", "m2"}, {"court", 1}},
       "14:05",
       "Court 1 already has a match on deck."},
      {"sendToCourt", {{"matchId", "gone"}, {"court", 2}}, "14:05", "That match no longer exists."},
      {"startOnCourt",
       {{"court", 1}, {"startAt", at("13:59")}},
       "14:05",
       "A match cannot go on court before it was called there."},
      {"startOnCourt",
       {{"court", 1}},
       "13:58",
       "A match cannot go on court before it was called there."},
      {"startOnCourt", {{"court", 3}}, "14:05", "Court 3 has no match on deck."},
      {"takeBack", {{"matchId", "m5"}}, "14:05", "That match is not on a court or on deck."},
      {"enterCourtResult",
       {{"matchId", "m1"}, {"scoreA", "11"}, {"scoreB", "11"}},
       "14:05",
       "A match must have one final winner."},
      {"enterCourtResult",
       {{"matchId", "m1"}, {"scoreA", "11"}, {"scoreB", "x"}},
       "14:05",
       "Enter two non-negative whole-number scores."},
      {"checkIn",
       {{"teamId", "nobody"}, {"present", true}},
       "14:05",
       "That team no longer exists."},
      {"setCourtInService",
       {{"court", 0}, {"inService", false}},
       "14:05",
       "There is no court 0: courts are numbered 1 to 3."},
  };
  for (const Case& c : cases) {
    const json::object a = desk.run(c.command, c.clock, c.args);
    EXPECT_EQ(text(a.at("error")), c.error) << c.command << " " << json::serialize(c.args);
    EXPECT_FALSE(a.at("changed").as_bool()) << c.command;
    EXPECT_EQ(desk.session.snapshotText(), before) << c.command;
  }
}

// Compares whole snapshots, so a leftover call time or an empty list of closed courts would show
// up as a difference at the end.
TEST(CourtCommands, ACourtOutOfServiceTakesNoMatchAndLeavesNoTraceWhenBack) {
  Desk desk;
  const std::string fresh(desk.session.snapshotText());
  desk.run("sendNextReady", "14:00");
  desk.run("sendNextReady", "14:00");  // m2 on deck at court 2
  desk.run("setCourtInService", "14:02", {{"court", 2}, {"inService", false}});
  EXPECT_EQ(desk.session.tournament().courtsOutOfService, std::vector<double>{2});
  // Closing the court puts its match on deck back in the queue, with both the court number and the
  // call time cleared.
  EXPECT_FALSE(desk.match("m2").liveCourtNumber || desk.match("m2").calledAt);
  EXPECT_EQ(text(desk.run("sendToCourt", "14:02", {{"matchId", "m2"}, {"court", 2}}).at("error")),
            "Court 2 is out of service.");
  // m1 still holds the deck of court 1 and court 2 is closed, so the next match goes to court 3.
  // That match is m2 again, since its removal from court 2 made it ready.
  EXPECT_EQ(desk.run("sendNextReady", "14:02").at("notice"), "On deck at Court 3.");
  EXPECT_EQ(desk.match("m2").liveCourtNumber, 3);
  // Both matches have to come off their courts before the comparison, since a sent match carries a
  // court number and a call time that the fresh snapshot lacks.
  desk.run("takeBack", "14:03", {{"matchId", "m2"}});
  desk.run("takeBack", "14:03", {{"matchId", "m1"}});
  desk.run("setCourtInService", "14:04", {{"court", 2}, {"inService", true}});
  EXPECT_EQ(desk.session.snapshotText(), fresh);
}

// Everyone but Ng is checked in, so the matches split by whether a2 plays in them.
TEST(CourtCommands, CheckInKeepsMatchesOfAbsentTeamsApart) {
  Desk desk;
  for (const char* team : {"a1", "a3", "a4"}) {
    desk.run("checkIn", "13:40", {{"teamId", team}, {"present", true}});
  }
  EXPECT_TRUE(desk.session.tournament().teams[0].checkedInAt);
  const json::object v = desk.view("14:00");
  std::vector<std::string> ready, waiting;
  for (const json::value& row : v.at("ready").as_array()) ready.push_back(text(row.at("matchId")));
  for (const json::value& row : v.at("waiting").as_array()) {
    waiting.push_back(text(row.at("matchId")) + " " + text(row.at("waitingFor")));
  }
  // m3 and m5 both need Lee and are both listed: sharing a team keeps a match out of the queue
  // once the other one is on deck or on court, not while both wait.
  EXPECT_EQ(ready, (std::vector<std::string>{"m2", "m3", "m5"}));
  EXPECT_EQ(waiting, (std::vector<std::string>{"m1 waiting for: Ng", "m4 waiting for: Ng",
                                               "m6 waiting for: Ng"}));
  EXPECT_EQ(text(desk.run("checkIn", "13:41", {{"teamId", "a1"}, {"present", false}}).at("notice")),
            "Lee is no longer marked present.");
}

// Puts the same request first as a question and then as a command. The question must leave the
// snapshot untouched; the command moves the matches of rounds 2 and 3.
TEST(CourtCommands, ReplanAsksWhatItChangesAndWritesOnlyWhenRun) {
  Desk desk;
  for (const char* id : {"m1", "m2"}) {
    // Comparing through std::string compares the text; two plain character pointers would compare
    // addresses. m2 ends at 14:35 and m1 at 14:40, so m1 sets when round 2 can begin.
    desk.run("savePoolScore", id == std::string("m1") ? "14:40" : "14:35",
             {{"matchId", id}, {"side", "A"}, {"text", "11"}});
    desk.run("savePoolScore", id == std::string("m1") ? "14:40" : "14:35",
             {{"matchId", id}, {"side", "B"}, {"text", "6"}});
  }
  // The times expected below all build on this result instant, so the test stops here if it is
  // wrong.
  ASSERT_EQ(desk.match("m1").resultAt, "2025-05-03T14:40:00.000Z");
  const std::string before(desk.session.snapshotText());
  // Lee and Ng rest until 9:55, and the pool after round 1 too: round 2 at
  // 9:55, round 3 at 10:25, ending 10:40 instead of 10:15.
  const json::object args{{"now", at("14:40")}};
  // The question does not pass through Desk::run, so its arguments must carry "now" themselves.
  EXPECT_EQ(sessionQuestion(desk.session, "replanFromNow", json::serialize(args)),
            "Re-planning moves 4 matches; Open ends at 10:40 AM instead of 10:15 AM.");
  EXPECT_EQ(desk.session.snapshotText(), before);
  const json::object a = desk.run("replanFromNow", "14:40");
  EXPECT_EQ(text(a.at("notice")), "Re-planned from now: 4 matches moved.");
  EXPECT_EQ(desk.match("m3").scheduledStartTime, "2025-05-03T14:55:00.000Z");
  EXPECT_EQ(desk.match("m6").scheduledStartTime, "2025-05-03T15:25:00.000Z");
  // A match that already has its result keeps its planned start.
  EXPECT_EQ(desk.match("m1").scheduledStartTime, "2025-05-03T14:00:00.000Z");
  // Planned as it now stands, a second re-plan moves nothing and asks nothing.
  EXPECT_EQ(sessionQuestion(desk.session, "replanFromNow", json::serialize(args)), std::nullopt);
  EXPECT_EQ(text(desk.run("replanFromNow", "14:40").at("notice")), "Re-planning moves no matches.");
}

// Plays the pool, both semifinals and the final from court cards, then reverses a semifinal.
// Entering that semifinal the first time asks nothing; changing its winner once the final has a
// result does.
TEST(CourtCommands, APlayoffCorrectionOnACourtCardAsksFirst) {
  Desk desk;
  Tournament t = desk.session.tournament();
  t.divisions[0].playoffTeamCount = 4;
  desk.session.replace(t);
  // Side A wins every match, so Lee has three wins, Ng two, Ortiz one and Park none, and the four
  // playoff places are seeded without a tie on wins.
  for (const char* id : {"m1", "m2", "m3", "m4", "m5", "m6"}) {
    desk.run("enterCourtResult", "15:30", {{"matchId", id}, {"scoreA", "11"}, {"scoreB", "4"}});
  }
  desk.run("generateBrackets", "15:30");
  // Finds a match by stage and bracket position, since generated matches have no identifier known
  // beforehand. It gives an empty string when no match fits.
  const auto idOf = [&](const std::string& stage, double position = 0) {
    for (const PlayoffMatch& m : desk.session.tournament().playoffMatches) {
      if (m.stage == stage && m.bracketPosition == position) return *m.id;
    }
    return std::string();
  };
  const std::string semi = idOf("Semifinals");
  const json::object score{{"matchId", semi}, {"scoreA", "11"}, {"scoreB", "7"}};
  // Neither the semifinal nor the final holds a result yet, so there is nothing later to disturb.
  EXPECT_EQ(sessionQuestion(desk.session, "enterCourtResult", json::serialize(score)),
            std::nullopt);
  EXPECT_TRUE(desk.run("enterCourtResult", "15:50", score).at("changed").as_bool());
  // The second semifinal must be in as well, since the final needs both of its teams before it can
  // take a score.
  desk.run("enterCourtResult", "15:50",
           {{"matchId", idOf("Semifinals", 1)}, {"scoreA", "11"}, {"scoreB", "5"}});
  const std::string final = idOf("Finals");
  EXPECT_EQ(text(desk.run("enterCourtResult", "16:10",
                          {{"matchId", final}, {"scoreA", "11"}, {"scoreB", "9"}})
                     .at("notice")),
            "Playoff result saved and bracket advanced.");
  // 7 to 11 makes the other team the winner, so the final already played would have the wrong
  // finalist.
  const json::object flipped{{"matchId", semi}, {"scoreA", "7"}, {"scoreB", "11"}};
  EXPECT_NE(sessionQuestion(desk.session, "enterCourtResult", json::serialize(flipped)),
            std::nullopt);
}

}  // namespace
}  // namespace kovarra
