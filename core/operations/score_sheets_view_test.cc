#include "core/operations/score_sheets_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>

#include "core/operations/schedule_document.h"
#include "core/operations/schedule_view.h"
#include "core/operations/view_scope.h"

namespace kovarra {
namespace {

// The defaults describe an ordinary match between teams a and b in pool p1, so a call spells out
// just what is unusual about it.
Match match(std::string id, std::string division, double round, Text start, Number court,
            Text teamA = "a", Text teamB = "b", Text pool = "p1") {
  Match m;
  m.id = std::move(id);
  m.divisionId = std::move(division);
  m.matchType = "pool";
  m.poolId = std::move(pool);
  m.roundNumber = round;
  m.scheduledStartTime = std::move(start);
  m.courtNumber = court;
  m.teamAId = std::move(teamA);
  m.teamBId = std::move(teamB);
  return m;
}

// Order matters here: tests pick matches by index and expect stored order for ties and divisions.
// Adding a match or moving one changes their expected values.
Tournament tournament() {
  Tournament t;
  t.name = "Spring Open";
  t.date = "2025-05-03";
  t.location = "Gym";
  Division d1;
  d1.id = "d1";
  d1.name = "Open";
  Division d2;
  d2.id = "d2";
  d2.name = "Mixed";
  t.divisions = {d1, d2};
  Team a;
  a.id = "a";
  // Padding around this name and the blank name of team b exercise trimming and the "TBD"
  // fallback.
  a.name = "  Ana / Bo ";
  Team b;
  b.id = "b";
  b.name = "   ";
  t.teams = {a, b};
  Pool p;
  p.id = "p1";
  p.divisionId = "d1";
  p.name = "Pool A";
  t.pools = {p};
  const std::string at9 = "2025-05-03T14:00:00.000Z", at10 = "2025-05-03T15:00:00.000Z";
  // m1 is stored first but starts last among the d1 matches, so a list left unsorted would fail.
  // m6 names a team and a pool that do not exist, and m7 a division that does not.
  t.matches = {match("m1", "d1", 2, at10, 1),
               match("m2", "d1", 1, at9, 2),
               match("m3", "d2", 1, at9, 1),
               match("m4", "d1", 1, at9, std::nullopt),
               match("m5", "d1", 3, std::nullopt, 1),
               match("m6", "d1", 1, at9, 2, "x", std::nullopt, "gone"),
               match("m7", "zz", 1, at10, 1)};
  return t;
}

std::vector<std::string> ids(const std::vector<const Match*>& matches) {
  std::vector<std::string> out;
  for (const Match* m : matches) out.push_back(*m->id);
  return out;
}

TEST(ScoreSheetsList, OrdersByTimeThenCourtKeepingTiesAndFollowsScopeAndRound) {
  DeskSession session(DeskEnvironment{});
  (void)session.open(tournament());
  session.navigateTo("sheets");  // all divisions
  // Missing court counts as 0; m2 and m6 tie on time and court and keep
  // their stored order; m5 has no start time.
  EXPECT_EQ(ids(listedScoreSheetMatches(session, "all")),
            (std::vector<std::string>{"m4", "m3", "m2", "m6", "m1", "m7"}));
  EXPECT_EQ(ids(listedScoreSheetMatches(session, "2")), std::vector<std::string>{"m1"});
  // m5 is the only match of round 3 and has no start time.
  EXPECT_TRUE(listedScoreSheetMatches(session, "3").empty());
  // Selecting a division ends all-divisions mode, so m7, listed above despite its unknown
  // division, drops out as well.
  session.selectDivision("d2");
  EXPECT_EQ(ids(listedScoreSheetMatches(session, "all")), std::vector<std::string>{"m3"});
}

TEST(ScoreSheetsView, ALimitMakesTheFirstPreviewCardsAndCountsThemAll) {
  DeskSession session(DeskEnvironment{});
  (void)session.open(tournament());
  session.navigateTo("sheets");
  // Parsing the written JSON also proves it well formed, and lets members be compared by value.
  const auto view = [&](std::optional<std::size_t> limit) {
    JsonWriter w;
    writeSheetsView(w, session, "all", limit);
    return boost::json::parse(w.take()).as_object();
  };
  const boost::json::object all = view(std::nullopt);
  ASSERT_EQ(all.at("cards").as_array().size(), 6u);
  EXPECT_EQ(all.at("cardCount").to_number<double>(), 6);
  // The limits cover no cards, some, exactly all six, and more than there are. Each card must
  // equal the one at the same place in the full view.
  for (const std::size_t limit : {0u, 2u, 6u, 9u}) {
    const boost::json::object part = view(limit);
    const boost::json::array& cards = part.at("cards").as_array();
    ASSERT_EQ(cards.size(), std::min<std::size_t>(limit, 6)) << limit;
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards.at(i), all.at("cards").at(i));
    EXPECT_EQ(part.at("cardCount").to_number<double>(), 6) << limit;
    EXPECT_EQ(part.at("printLabel"), all.at("printLabel")) << limit;
    EXPECT_TRUE(part.at("panel").is_null()) << limit;
  }
}

TEST(ScoreSheetsInput, MissingReferencesPrintTheirFallbacks) {
  const Tournament t = tournament();
  // Indexes 3 to 6 are m4, m5, m6 and m7. With m5 skipped, sheets[1] is m6 and sheets[2] is m7.
  const ScoreSheetsInput input =
      scoreSheetsInput(t, {&t.matches[3], &t.matches[4], &t.matches[5], &t.matches[6]});
  EXPECT_EQ(input.title, "Spring Open score sheets");
  ASSERT_EQ(input.sheets.size(), 3u);  // m5 has no start time
  EXPECT_EQ(input.sheets[0].court, "Court -");
  EXPECT_EQ(input.sheets[0].teamA, "Ana / Bo");
  EXPECT_EQ(input.sheets[0].teamB, "TBD");  // a blank name
  EXPECT_EQ(input.sheets[0].footer, "Open - Pool A - Round 1");
  EXPECT_EQ(input.sheets[1].teamA, "TBD");  // no such team
  EXPECT_EQ(input.sheets[1].teamB, "TBD");  // no team id
  EXPECT_EQ(input.sheets[1].footer, "Open - Pool - Round 1");
  EXPECT_EQ(input.sheets[2].footer, "Unassigned - Pool A - Round 1");
}

// The preview's cards say what the printed sheets say, with its own dash
// and dot in the footer: a blank team is "TBD" and a missing pool "Pool" in
// both; each card shows the code its sheet prints.
TEST(ScoreSheetsView, PreviewCardsAgreeWithThePrintedSheets) {
  DeskSession session(DeskEnvironment{});
  (void)session.open(tournament());
  session.navigateTo("sheets");
  JsonWriter w;
  writeSheetsView(w, session, "all", std::nullopt);
  const boost::json::array cards = boost::json::parse(w.take()).at("cards").as_array();
  const ScoreSheetsInput input =
      scoreSheetsInput(session.tournament(), listedScoreSheetMatches(session, "all"));
  ASSERT_EQ(cards.size(), input.sheets.size());
  auto printed = [](std::string footer) {
    footer.replace(footer.find(" \u2014 "), 5, " - ");
    footer.replace(footer.find(" \u00b7 Round "), 10, " - Round ");
    return footer;
  };
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const boost::json::object& card = cards[i].as_object();
    EXPECT_EQ(card.at("teamA").as_string(), input.sheets[i].teamA) << i;
    EXPECT_EQ(card.at("teamB").as_string(), input.sheets[i].teamB) << i;
    EXPECT_EQ(printed(std::string(card.at("footer").as_string())), input.sheets[i].footer) << i;
    EXPECT_EQ(card.at("code").as_string(), input.sheets[i].code) << i;
    EXPECT_EQ(input.sheets[i].code.size(), 4u) << i;
  }
}

TEST(PoolScheduleInput, GroupsRoundsAndSlotsInStoredDivisionOrder) {
  const Tournament t = tournament();
  // The ids are passed in reverse, yet "Open" must come first because it is stored first.
  const PoolScheduleInput input = poolScheduleInput(t, {"d2", "d1"});
  EXPECT_EQ(input.dateLine, "May 3, 2025 · Gym");
  ASSERT_EQ(input.divisions.size(), 2u);
  EXPECT_EQ(input.divisions[0].divisionName, "Open");
  const DivisionScheduleModel& open = input.divisions[0];
  // d1 has five matches, and m5 has no start time. It was also the only one in round 3, so two
  // rounds remain.
  EXPECT_EQ(open.matchCount, 4u);
  ASSERT_EQ(open.rounds.size(), 2u);
  ASSERT_EQ(open.rounds[0].timeSlots.size(), 1u);
  std::vector<std::string> slot;
  for (const ScheduleEntry& e : open.rounds[0].timeSlots[0].matches) slot.push_back(e.id);
  // All three start at the same time: m4 has no court and leads, then m2 and m6 tie on court 2.
  EXPECT_EQ(slot, (std::vector<std::string>{"m4", "m2", "m6"}));
  EXPECT_EQ(open.rounds[0].timeSlots[0].matches[2].poolName, "Pool");
  ASSERT_EQ(open.pools.size(), 1u);
  EXPECT_TRUE(open.pools[0].teams.empty());
  EXPECT_EQ(open.rounds[0].timeSlots[0].matches[0].teamA.nameParts,
            (std::vector<std::string>{"Ana", "Bo"}));
}

// The printed schedule prints the schedule screen's rows of each division,
// completed matches too, at the rows' clock times.
TEST(PoolScheduleInput, PrintsTheScheduleRowsOfEachDivision) {
  Tournament t = tournament();
  // Completing m1 makes the comparison depend on completed matches being included on both sides.
  t.matches[0].status = "completed";
  const PoolScheduleInput input = poolScheduleInput(t, {"d1"});
  ASSERT_EQ(input.divisions.size(), 1u);
  std::vector<std::string> printed;
  // Walking rounds, then slots, gives time order here because round 1 is at nine and round 2 at
  // ten.
  for (const ScheduleRoundBlock& round : input.divisions[0].rounds)
    for (const ScheduleTimeSlot& slot : round.timeSlots)
      for (const ScheduleEntry& e : slot.matches) printed.push_back(e.id + " " + slot.timeLabel);

  std::vector<const Match*> open;
  for (const Match& m : t.matches)
    if (m.divisionId == "d1") open.push_back(&m);
  std::vector<std::string> shown;
  for (const ScheduleRow& row : scheduleRows(t, scheduledMatches(open), true))
    shown.push_back(row.matchId + " " + row.time);
  EXPECT_EQ(printed, shown);
  // The literal list guards against both sides being wrong in the same way, for instance both
  // empty.
  EXPECT_EQ(printed,
            (std::vector<std::string>{"m4 9:00 AM", "m2 9:00 AM", "m6 9:00 AM", "m1 10:00 AM"}));
}

}  // namespace
}  // namespace kovarra
