#include "core/operations/play_operations.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine/bracket_test_support.h"
#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/operations/playoff_operations.h"
#include "core/text/json_read.h"

namespace kovarra {
namespace {

// The fixed seed 3 and sequential ids keep the bracket code from depending on real randomness.
DeskEnvironment environment() { return {testing::sequentialIds(), testing::seededRandom(3)}; }

// One division "open" with pools "pa" (a1, a2, a3, a4) and "pb" (b1, b2), a
// division "senior" with pool "ps" (s1), and the six round-robin matches of
// Pool A, all scheduled and without results.
Tournament fixture() {
  Tournament t;
  t.id = "t";
  t.name = "Spring Open";
  t.date = "2025-05-03";
  t.createdAt = t.updatedAt = "2025-05-01T10:00:00.000Z";
  // Both helpers append to t by reference, so the order of the calls below fixes the order of the
  // records.
  auto division = [&](const std::string& id) {
    Division d;
    d.id = id;
    d.name = id;
    d.startTime = "2025-05-03T09:00";
    d.playoffTeamCount = 2;
    t.divisions.push_back(d);
  };
  auto pool = [&](const std::string& id, const std::string& divisionId, double order,
                  const std::vector<std::string>& teams) {
    Pool p;
    p.id = id;
    p.divisionId = divisionId;
    p.name = "Pool " + id;
    p.sortOrder = order;
    t.pools.push_back(p);
    // Each team gets its membership in the same pass, so memberships run a1 to a4, b1, b2, s1; the
    // move test compares against exactly that order.
    for (const std::string& teamId : teams) {
      Team team;
      team.id = teamId;
      team.divisionId = divisionId;
      team.name = teamId;
      t.teams.push_back(team);
      PoolMembership m;
      m.poolId = id;
      m.teamId = teamId;
      t.poolMemberships.push_back(m);
    }
  };
  division("open");
  division("senior");
  pool("pa", "open", 0, {"a1", "a2", "a3", "a4"});
  pool("pb", "open", 1, {"b1", "b2"});
  pool("ps", "senior", 0, {"s1"});
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"a1", "a2"}, {"a3", "a4"}, {"a1", "a3"}, {"a2", "a4"}, {"a1", "a4"}, {"a2", "a3"}};
  // The id repeats the sides in order: in "a2-a3", side A is a2 and side B is a3, which tells the
  // tests whose score they type.
  for (const auto& [a, b] : pairs) {
    Match m;
    m.id = a + "-" + b;
    m.divisionId = "open";
    m.matchType = "pool";
    m.poolId = "pa";
    m.roundNumber = 1;
    m.teamAId = a;
    m.teamBId = b;
    m.status = "scheduled";
    t.matches.push_back(m);
  }
  return t;
}

// Returns a reference into t, valid only until the tournament is replaced. Throwing on an unknown
// id makes a misspelt one fail the test instead of passing quietly.
const Match& matchOf(const Tournament& t, const std::string& id) {
  for (const Match& m : t.matches) {
    if (m.id == id) return m;
  }
  throw std::logic_error("no match " + id);
}

// Flattens memberships to "team@pool" in stored order, so one comparison covers content and
// position. Both ids are dereferenced unchecked, so each membership must have them.
std::vector<std::string> membershipsOf(const Tournament& t) {
  std::vector<std::string> out;
  for (const PoolMembership& m : t.poolMemberships) out.push_back(*m.teamId + "@" + *m.poolId);
  return out;
}

// a2 leaves its place between a1 and a3 and reappears last, in pb, while the other six entries
// keep their order.
TEST(MoveTeamToPool, MovesOnlyTheTeamsMembershipToTheEnd) {
  const Tournament t = fixture();
  DeskOutcome out = moveTeamToPool(t, "a2", "pb");
  ASSERT_TRUE(out.tournament);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(
      membershipsOf(*out.tournament),
      (std::vector<std::string>{"a1@pa", "a3@pa", "a4@pa", "b1@pb", "b2@pb", "s1@ps", "a2@pb"}));
  // Only memberships change: matches (with a2's old pool) stay as they were.
  EXPECT_EQ(out.tournament->matches.size(), t.matches.size());
  EXPECT_EQ(matchOf(*out.tournament, "a1-a2").poolId, "pa");
}

// The last row differs from the rest: a1 is already in pa, so there is no error, yet no tournament
// either. Checking both fields tells a refusal from a move that isn't needed.
TEST(MoveTeamToPool, RefusesOtherDivisionsAndMissingRecordsAndIgnoresTheSamePool) {
  const Tournament t = fixture();
  struct Case {
    const char* team;
    const char* pool;
    const char* error;
  };
  const Case cases[] = {
      {"a1", "ps", "Teams can only move within their division."},
      {"ghost", "pb", "Teams can only move within their division."},
      {"a1", "nowhere", "Teams can only move within their division."},
      {"a1", "pa", ""},
  };
  for (const Case& c : cases) {
    DeskOutcome out = moveTeamToPool(t, c.team, c.pool);
    EXPECT_FALSE(out.tournament) << c.team << " → " << c.pool;
    EXPECT_EQ(out.error, c.error) << c.team << " → " << c.pool;
  }
}

// An empty side silences even "abc" on the other. Equality is judged on numbers, not text, so "11"
// and "11.0" tie, and "1e1" is a valid 10.
TEST(PoolScoreMessage, NamesTheFaultOfATypedPair) {
  struct Case {
    const char* a;
    const char* b;
    const char* message;
  };
  const Case cases[] = {
      {"", "", ""},
      {"11", "", ""},
      {"", "abc", ""},
      {"11", "7", ""},
      {"11.0", "7", ""},
      {"1e1", "7", ""},
      {"11", "11", "A match must have one final winner."},
      {"11", "11.0", "A match must have one final winner."},
      {"-1", "7", "Enter two non-negative whole-number scores."},
      {"2.5", "7", "Enter two non-negative whole-number scores."},
      {"11", "x", "Enter two non-negative whole-number scores."},
      {"1e400", "7", "Enter two non-negative whole-number scores."},
      {" 11", "7", "Enter two non-negative whole-number scores."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(poolScoreMessage(c.a, c.b), c.message) << "'" << c.a << "' '" << c.b << "'";
  }
}

// Runs a card the way the desk does: each keystroke changes the draft, and
// the draft is saved when the operator is done with the card (leaves its
// boxes, presses Enter or stops typing); a saved record becomes the open
// tournament.
struct Card {
  explicit Card(Tournament start) : t(std::move(start)) {}

  Tournament t;
  // One environment serves all edits of a card, and bracket generation too, instead of a new one
  // being made for each call.
  DeskEnvironment env = environment();
  // Holds a single draft, not one per match. A test that moves to another match must reset it, or
  // the scores typed for the previous match would be taken as the start of the new pair.
  std::optional<PoolScoreDraft> draft;
  PlayoffDrafts playoffDrafts;
  int saves = 0;

  void type(const std::string& matchId, ScoreSide side, const std::string& text) {
    draft = typePoolScore(t, draft, matchId, side, text);
  }

  // Types `text` into one box a character at a time, as the keyboard does.
  void keys(const std::string& matchId, ScoreSide side, const std::string& text) {
    for (std::size_t n = 1; n <= text.size(); ++n) type(matchId, side, text.substr(0, n));
  }

  void done(const std::string& matchId) {
    ASSERT_TRUE(draft);
    PoolScoreSave save = savePoolDraft(t, *draft, playoffDrafts, matchId, env);
    draft = save.draft;
    playoffDrafts = save.playoffDrafts;
    if (save.tournament) {
      t = std::move(*save.tournament);
      ++saves;
    }
  }
};

// Gives "completed 11:7", or "scheduled -:-" without scores. The cast to int cuts off fractions,
// so this suits whole scores only.
std::string stored(const Match& m) {
  return m.status.value_or("") + " " + (m.scoreA ? std::to_string(int(*m.scoreA)) : "-") + ":" +
         (m.scoreB ? std::to_string(int(*m.scoreB)) : "-");
}

TEST(SavePoolDraft, SavesThePairOnlyOnceItIsWholeAndTheCardIsDone) {
  Card card(fixture());
  card.keys("a1-a2", ScoreSide::A, "11");
  card.done("a1-a2");
  EXPECT_EQ(card.saves, 0);
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "scheduled -:-");
  card.keys("a1-a2", ScoreSide::B, "7");
  // Typing alone stores nothing.
  EXPECT_EQ(card.saves, 0);
  card.done("a1-a2");
  EXPECT_EQ(card.saves, 1);
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "completed 11:7");
  EXPECT_EQ(card.draft, (PoolScoreDraft{"11", "7", ""}));
}

// Regression: every keystroke used to save the pair it left, so a typed 9-11
// stored a completed 9-1 (the wrong winner) on the way, and 11 against 11
// passed through 11-1.
TEST(SavePoolDraft, ATyped9To11NeverStores9To1) {
  Card card(fixture());
  card.keys("a1-a2", ScoreSide::A, "9");
  card.keys("a1-a2", ScoreSide::B, "1");
  EXPECT_EQ(card.draft, (PoolScoreDraft{"9", "1", ""}));
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "scheduled -:-");
  card.keys("a1-a2", ScoreSide::B, "11");
  card.done("a1-a2");
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "completed 9:11");
  EXPECT_EQ(card.saves, 1);

  // Correcting 9-11 into 12-11 (the 1 of 12 comes first) stores only 12-11.
  card.type("a1-a2", ScoreSide::A, "");
  card.keys("a1-a2", ScoreSide::A, "12");
  card.done("a1-a2");
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "completed 12:11");
  EXPECT_EQ(card.saves, 2);
}

TEST(SavePoolDraft, AResultEndsTimeOnCourtAndKeepsTheInstantItFirstCameIn) {
  Tournament t = fixture();
  Match& onCourt = t.matches.front();
  onCourt.liveCourtNumber = 2;
  onCourt.calledAt = "2025-05-03T14:00:00.000Z";
  onCourt.onCourtAt = "2025-05-03T14:03:00.000Z";
  Card card(t);
  card.env.ids.nowMillis = *parseStartTime("2025-05-03T14:20:00.000Z");
  card.type("a1-a2", ScoreSide::A, "11");
  card.done("a1-a2");
  EXPECT_EQ(matchState(matchOf(card.t, "a1-a2")), MatchState::kOnCourt);
  card.type("a1-a2", ScoreSide::B, "7");
  card.done("a1-a2");
  const Match& done = matchOf(card.t, "a1-a2");
  EXPECT_EQ(matchState(done), MatchState::kDecided);
  EXPECT_FALSE(holdsCourt(done));
  EXPECT_EQ(done.resultAt, "2025-05-03T14:20:00.000Z");
  EXPECT_EQ(done.liveCourtNumber, 2);  // kept: the court's previous result
  // A result entered on a match that never went to a court records its
  // instant too; a correction keeps the first.
  card.type("a3-a4", ScoreSide::A, "4");
  card.type("a3-a4", ScoreSide::B, "11");
  card.done("a3-a4");
  EXPECT_EQ(matchOf(card.t, "a3-a4").resultAt, "2025-05-03T14:20:00.000Z");
  card.env.ids.nowMillis += 600000;
  card.type("a3-a4", ScoreSide::A, "5");
  card.done("a3-a4");
  EXPECT_EQ(stored(matchOf(card.t, "a3-a4")), "completed 5:11");
  EXPECT_EQ(matchOf(card.t, "a3-a4").resultAt, "2025-05-03T14:20:00.000Z");
}

TEST(SavePoolDraft, EqualOrEmptiedScoresKeepTheStoredResult) {
  Card card(fixture());
  card.type("a1-a2", ScoreSide::A, "11");
  card.type("a1-a2", ScoreSide::B, "7");
  card.done("a1-a2");
  card.type("a1-a2", ScoreSide::B, "11");
  card.done("a1-a2");
  EXPECT_EQ(card.draft->message, "A match must have one final winner.");
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "completed 11:7");
  card.type("a1-a2", ScoreSide::B, "");
  card.done("a1-a2");
  EXPECT_EQ(card.draft->message, "");
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "completed 11:7");
  card.type("a1-a2", ScoreSide::B, "-3");
  card.done("a1-a2");
  EXPECT_EQ(card.draft->message, "Enter two non-negative whole-number scores.");
  EXPECT_EQ(card.saves, 1);
}

// Each call passes its own draft and never writes its answer back into t, so the stored result is
// 11:7 throughout.
TEST(SavePoolScore, StartsFromTheStoredScoresAndSkipsAnUnchangedResult) {
  Tournament t = fixture();
  Match& m = t.matches.front();
  m.status = "completed";
  m.scoreA = 11;
  m.scoreB = 7;
  // No draft yet: the other side comes from the stored result.
  PoolScoreSave save =
      savePoolScore(t, std::nullopt, {}, "a1-a2", ScoreSide::B, "9", environment());
  // Only side B was typed; the 11 can only have come from the stored match.
  ASSERT_TRUE(save.tournament);
  EXPECT_EQ(stored(matchOf(*save.tournament, "a1-a2")), "completed 11:9");
  // Typing the stored result again saves nothing.
  save = savePoolScore(t, std::nullopt, {}, "a1-a2", ScoreSide::B, "7", environment());
  EXPECT_FALSE(save.tournament);
  // A match that no longer exists keeps its draft and saves nothing.
  save =
      savePoolScore(t, PoolScoreDraft{"3", "", ""}, {}, "gone", ScoreSide::B, "5", environment());
  // With 3 and 5 the pair is valid, so it is the missing match alone that prevents the save.
  EXPECT_FALSE(save.tournament);
  EXPECT_EQ(save.draft, (PoolScoreDraft{"3", "5", ""}));
}

// Open's Pool A decides the bracket (two playoff teams: Pool A #1 against
// Pool B #1). Before the first playoff score every saved pool result rebuilds
// it; after that, pool results leave it alone.
TEST(SavePoolScore, RefreshesTheBracketOnlyBeforeTheFirstPlayoffScore) {
  Card card(fixture());
  DeskOutcome built = generateBrackets(card.t, DivisionScope{{"open"}, false}, card.env);
  ASSERT_TRUE(built.tournament) << built.error;
  card.t = *built.tournament;
  ASSERT_EQ(card.t.playoffMatches.size(), 1u);
  const std::string oldFinal = *card.t.playoffMatches.front().id;
  card.playoffDrafts[oldFinal] = PlayoffDraft{"4", ""};

  // a3 beats a1, a2 and a4: a3 is Pool A #1 whatever the draws said.
  card.type("a1-a3", ScoreSide::A, "2");
  card.type("a1-a3", ScoreSide::B, "11");
  card.done("a1-a3");
  card.draft.reset();
  card.type("a3-a4", ScoreSide::A, "11");
  card.type("a3-a4", ScoreSide::B, "3");
  card.done("a3-a4");
  card.draft.reset();
  card.type("a2-a3", ScoreSide::A, "5");
  card.type("a2-a3", ScoreSide::B, "11");
  card.done("a2-a3");
  ASSERT_EQ(card.t.playoffMatches.size(), 1u);
  const PlayoffMatch& rebuilt = card.t.playoffMatches.front();
  EXPECT_NE(*rebuilt.id, oldFinal);
  EXPECT_EQ(rebuilt.teamAId, "a3");
  EXPECT_EQ(rebuilt.placeholderA, "Pool pa #1");
  EXPECT_EQ(card.playoffDrafts.count(oldFinal), 0u);

  // A playoff score freezes the bracket against later pool results.
  card.t.playoffMatches.front().scoreA = 11;
  const std::string frozen = *card.t.playoffMatches.front().id;
  card.draft.reset();
  card.type("a1-a2", ScoreSide::A, "11");
  card.type("a1-a2", ScoreSide::B, "0");
  card.done("a1-a2");
  EXPECT_EQ(stored(matchOf(card.t, "a1-a2")), "completed 11:0");
  EXPECT_EQ(*card.t.playoffMatches.front().id, frozen);
}

// Editing is not yet completed here, so even unusable text stays in the box without an error. A
// case that expects 4 means no new record was made.
TEST(EditCourtCount, StoresOnlyWholeCountsOfAtLeastOne) {
  const Tournament t = fixture();  // 4 courts
  struct Case {
    const char* typed;
    double stored;
  };
  const Case cases[] = {{"6", 6}, {"6.0", 6}, {"1", 1},   {"", 4},
                        {"0", 4}, {"-2", 4},  {"2.5", 4}, {"six", 4}};
  for (const Case& c : cases) {
    const CourtCountEdit edit = editCourtCount(t, c.typed, false);
    EXPECT_EQ(edit.tournament ? edit.tournament->courtCount : t.courtCount, c.stored) << c.typed;
    EXPECT_EQ(edit.boxText, c.typed);
    EXPECT_EQ(edit.error, "");
  }
}

// The stored 3 differs from the fixture's 4, so the box text must come from the record. The second
// edit still starts from t with 3 courts, as the first one left it unchanged.
TEST(EditCourtCount, ACompletedUnusableEntryReturnsTheBoxToTheStoredCount) {
  Tournament t = fixture();
  t.courtCount = 3;
  CourtCountEdit edit = editCourtCount(t, "0", true);
  EXPECT_FALSE(edit.tournament);
  EXPECT_EQ(edit.boxText, "3");
  EXPECT_EQ(edit.error, "Enter a whole number of courts, at least 1.");
  edit = editCourtCount(t, "5", true);
  ASSERT_TRUE(edit.tournament);
  EXPECT_EQ(edit.tournament->courtCount, 5);
  EXPECT_EQ(edit.boxText, "5");
  EXPECT_EQ(edit.error, "");
}

// A cleared Courts box once reached the record and every later save failed
// validation; the stored record must still read back.
TEST(EditCourtCount, AClearedBoxNeverBreaksTheStoredRecord) {
  const Tournament t = fixture();
  for (const char* typed : {"", "0", "2.5"}) {
    const CourtCountEdit edit = editCourtCount(t, typed, true);
    // Falls back to the old record when nothing was stored, so the check covers whatever the desk
    // would hold after the edit.
    const Tournament& after = edit.tournament ? *edit.tournament : t;
    const std::optional<boost::json::value> json = parseJson(tournamentToJson(after));
    // Stops the test when the text doesn't parse, since the next line dereferences the result.
    ASSERT_TRUE(json);
    EXPECT_TRUE(validateTournament(*json).ok()) << typed;
  }
}

}  // namespace
}  // namespace kovarra
