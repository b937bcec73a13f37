/*
 * Checks computeStandings on small pools with hand-worked tables and on generated pools, where the
 * cascade is recomputed from the rows and matches. Each test supplies its own random numbers:
 * scripted where the exact draw matters, seeded where it only has to be repeatable. Draw keys are
 * compared in recorded order as well as the ranks, because a later computation finds a draw only
 * through its key. Several tests pass the draws of one result into the next computation to show
 * that a settled tie stays settled.
 */
#include "core/engine/standings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/standings_test_support.h"

namespace kovarra {
namespace {

// ---- Fixtures.

using Record = StandingsRecord;

// A seeded random source of numbers in [0, 1).
RandomSource seeded(std::uint64_t seed) {
  // The engine sits behind a shared pointer so that copies of the returned callable advance one
  // common sequence, and so that a lambda that is not mutable can advance it.
  auto engine = std::make_shared<std::mt19937_64>(seed);
  // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. The largest result is
  // therefore 1 - 2^-53, and rounding can never produce 1.
  return [engine] { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; };
}

std::vector<std::string> teamOrder(const PoolStandings& p) {
  std::vector<std::string> ids;
  for (const StandingsRow& r : p.rows) ids.push_back(r.teamId);
  return ids;
}

// Keeps the recorded order, so comparing two of these lists also notices draws made in a different
// sequence.
std::vector<std::string> drawKeys(const StandingsDraws& d) {
  std::vector<std::string> keys;
  for (const Draw& draw : d.draws) keys.push_back(draw.key);
  return keys;
}

// ---- Counting and the cascade.

TEST(Standings, FourTeamsOneMeetingEachAreDecidedByAverageMargin) {
  // Aces win all three of their matches. The others each stand at 1 of 3 and, once the loss to
  // Aces is left out, at 1 of 2 among themselves, so the first two steps leave them tied. Average
  // margin then orders them: -1, -6 and -7 points over three games.
  const StandingsResult s = averageMarginExample().standings({}, noDraws());
  ASSERT_EQ(s.pools.size(), 1u);
  const PoolStandings& p = s.pools[0];
  EXPECT_EQ(p.poolId, "p");
  EXPECT_EQ(p.poolName, "Pool p");

  struct Expected {
    const char* team;
    int wins, losses;
    double pointsFor, pointsAgainst, differential;
  };
  const Expected expected[] = {{"Aces", 3, 0, 33, 19, 14.0 / 3},
                               {"Cobras", 1, 2, 24, 25, -1.0 / 3},
                               {"Birdies", 1, 2, 25, 31, -2.0},
                               {"Dinks", 1, 2, 23, 30, -7.0 / 3}};
  // This has to stop the test on failure, because the loop below indexes four rows.
  ASSERT_EQ(p.rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].team);
    const StandingsRow& row = p.rows[i];
    EXPECT_EQ(row.teamId, expected[i].team);
    EXPECT_EQ(row.teamName, expected[i].team);
    EXPECT_EQ(row.poolId, "p");
    EXPECT_EQ(row.poolName, "Pool p");
    EXPECT_EQ(row.rank, i + 1);
    EXPECT_EQ(row.played, 3);
    EXPECT_EQ(row.wins, expected[i].wins);
    EXPECT_EQ(row.losses, expected[i].losses);
    EXPECT_EQ(row.pointsFor, expected[i].pointsFor);
    EXPECT_EQ(row.pointsAgainst, expected[i].pointsAgainst);
    // The point totals are whole numbers and compare exactly, while a quotient such as 14/3 is
    // rounded and needs a tolerance.
    EXPECT_NEAR(row.differential, expected[i].differential, 1e-12);
  }
  EXPECT_TRUE(s.draws.empty());
}

TEST(Standings, EqualMarginsAreDecidedByMarginAgainstTheTeamAbove) {
  // With `top` on, a team above everyone beats Aces, Birdies and Cobras by
  // the same margin: the tie must still be read against Aces, the row placed
  // directly above it, not against the top of the pool.
  for (const bool top : {false, true}) {
    SCOPED_TRACE(top ? "below another team" : "second in the pool");
    Record r = marginAgainstAboveExample();
    std::vector<std::string> expected{"Aces", "Cobras", "Birdies"};
    if (top) {
      r.member("p", "Top");
      // Each of the three loses 5-11, which adds -6 to its total. For Cobras and Birdies, -12 over
      // four games becomes -18 over five, so the expected average moves from -3.0 to -3.6 and the
      // two stay tied.
      for (const char* t : {"Aces", "Birdies", "Cobras"}) r.result("p", "Top", 11, t, 5);
      expected.insert(expected.begin(), "Top");
    }

    const StandingsResult s = r.standings({}, noDraws());
    const std::vector<StandingsRow>& rows = s.pools[0].rows;
    EXPECT_EQ(teamOrder(s.pools[0]), expected);
    // Counting from the end finds the tied pair in both rounds, since Top only adds a row at the
    // front.
    const StandingsRow& cobras = rows[expected.size() - 2];
    const StandingsRow& birdies = rows[expected.size() - 1];
    EXPECT_EQ(cobras.wins, 1);
    EXPECT_EQ(cobras.losses, top ? 4 : 3);
    EXPECT_DOUBLE_EQ(cobras.differential, top ? -3.6 : -3.0);
    EXPECT_DOUBLE_EQ(birdies.differential, cobras.differential);
    EXPECT_TRUE(s.draws.empty());
  }
}

// b at 0 of 1 and c without games both have win ratio 0, and as they never met, head-to-head is 0
// for both too. Average margin parts them: c has 0 and b has -4 from its 7-11 loss.
TEST(Standings, TeamWithoutResultsRanksAboveWinlessTeamWithNegativeMargin) {
  Record r;
  r.pool("p");
  for (const char* t : {"a", "b", "c"}) r.member("p", t);
  r.result("p", "a", 11, "b", 7);
  const StandingsResult s = r.standings({}, noDraws());
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(s.pools[0].rows[1].played, 0);
  EXPECT_EQ(s.pools[0].rows[1].differential, 0);
}

// Head-to-head separates a group that differentials would order the other way.
TEST(Standings, HeadToHeadWithinTheTiedGroupComesBeforeMargin) {
  // c leads with 1 win of 1 and d trails with 0 of 1. Between them a and b both stand at 1 of 2,
  // and b won their only meeting, so b goes first.
  const StandingsResult s = headToHeadExample().standings({}, noDraws());
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"c", "b", "a", "d"}));
}

// Each listed match is added to a pool where a beat b 11-5, and must count
// for nobody.
TEST(Standings, MatchesThatDoNotCountChangeNoRow) {
  struct Case {
    const char* name;
    void (*add)(Record&);
  };
  // Each function appends one match that breaks a single condition for counting, so a failing case
  // points at the rule that was lost.
  const Case cases[] = {
      {"equal scores", [](Record& r) { r.result("p", "a", 9, "b", 9); }},
      {"scheduled with scores",
       [](Record& r) { r.result("p", "a", 11, "b", 2).status = "scheduled"; }},
      {"missing status", [](Record& r) { r.result("p", "a", 11, "b", 2).status.reset(); }},
      {"missing score A", [](Record& r) { r.result("p", "a", 11, "b", 2).scoreA.reset(); }},
      {"missing score B", [](Record& r) { r.result("p", "b", 11, "a", 2).scoreB.reset(); }},
      {"missing team A", [](Record& r) { r.result("p", "a", 11, "b", 2).teamAId.reset(); }},
      {"missing team B", [](Record& r) { r.result("p", "b", 11, "a", 2).teamBId.reset(); }},
      {"another pool's id", [](Record& r) { r.result("q", "b", 11, "a", 2); }},
      {"no pool id", [](Record& r) { r.result("p", "b", 11, "a", 2).poolId.reset(); }},
      {"team now in another pool", [](Record& r) { r.result("p", "b", 11, "x", 2); }},
      {"team that does not exist", [](Record& r) { r.result("p", "b", 11, "ghost", 2); }},
      {"team against itself", [](Record& r) { r.result("p", "b", 11, "b", 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record r;
    r.pool("p");
    r.pool("q", 1);
    r.member("p", "a");
    r.member("p", "b");
    r.member("q", "x");
    // The only match that counts. An extra one that slipped through would raise some row's played
    // above the value checked below.
    r.result("p", "a", 11, "b", 5);
    c.add(r);
    const StandingsResult s = r.standings({}, noDraws());
    ASSERT_EQ(s.pools.size(), 2u);
    const std::vector<StandingsRow>& rows = s.pools[0].rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].teamId, "a");
    EXPECT_EQ(rows[0].played, 1);
    EXPECT_EQ(rows[0].wins, 1);
    EXPECT_EQ(rows[0].pointsFor, 11);
    EXPECT_EQ(rows[0].pointsAgainst, 5);
    EXPECT_EQ(rows[0].differential, 6);
    EXPECT_EQ(rows[1].teamId, "b");
    EXPECT_EQ(rows[1].played, 1);
    EXPECT_EQ(rows[1].losses, 1);
    EXPECT_EQ(rows[1].pointsFor, 5);
    EXPECT_EQ(rows[1].differential, -6);
    // x belongs to pool q, so its empty record shows that a match rejected in p was not credited
    // to the other pool instead.
    ASSERT_EQ(s.pools[1].rows.size(), 1u);
    EXPECT_EQ(s.pools[1].rows[0].played, 0);
  }
}

TEST(Standings, RowsComeOnlyFromMembershipsWhoseTeamExists) {
  Record r;
  r.pool("p");
  r.member("p", "a");
  // The two hand-made entries drop out at different points. This one reaches the ranker, which
  // finds no team for it; the one without a team identifier never gets a pool slot and so is not
  // passed to the ranker.
  PoolMembership ghost;
  ghost.poolId = "p";
  ghost.teamId = "ghost";
  r.memberships.push_back(ghost);
  PoolMembership noTeam;
  noTeam.poolId = "p";
  r.memberships.push_back(noTeam);
  const StandingsResult s = r.standings({}, noDraws());
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"a"}));
}

TEST(Standings, TeamListedTwiceInItsPoolHasOneRow) {
  Record r;
  r.pool("p");
  r.member("p", "a");
  r.member("p", "b");
  // Repeats a's membership. A second line for a would appear as a third row, so both the list of
  // teams and b's rank of 2 would change.
  r.memberships.push_back(r.memberships[0]);
  r.result("p", "a", 11, "b", 3);
  const StandingsResult s = r.standings({}, noDraws());
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.pools[0].rows[0].played, 1);
  EXPECT_EQ(s.pools[0].rows[1].rank, 2);
}

TEST(Standings, PoolsComeInSortOrderAndEqualSortOrdersKeepTheirGivenOrder) {
  Record r;
  r.pool("late", 2);
  r.pool("first", 0);
  r.pool("second", 0);
  for (const char* p : {"late", "first", "second"}) {
    r.member(p, std::string(p) + "-1");
    r.member(p, std::string(p) + "-2");
  }
  // No pool has a result, so each one falls through to the draw and takes three numbers, one under
  // the group key and one for each of its two teams. Only the keys and their order are checked, so
  // the values may come from a seeded source.
  const StandingsResult s = r.standings({}, seeded(3));
  ASSERT_EQ(s.pools.size(), 3u);
  EXPECT_EQ(s.pools[0].poolId, "first");
  EXPECT_EQ(s.pools[1].poolId, "second");
  EXPECT_EQ(s.pools[2].poolId, "late");
  // The pools are drawn in the same order.
  EXPECT_EQ(drawKeys(s.draws),
            (std::vector<std::string>{"first:first-1:first-2", "first:first-1:first-2:first-1",
                                      "first:first-1:first-2:first-2", "second:second-1:second-2",
                                      "second:second-1:second-2:second-1",
                                      "second:second-1:second-2:second-2", "late:late-1:late-2",
                                      "late:late-1:late-2:late-1", "late:late-1:late-2:late-2"}));
}

// ---- Draws.

TEST(Standings, PoolWithoutResultsIsOrderedByOneRecordedDraw) {
  Record r;
  r.pool("p");
  for (const char* t : {"d", "b", "a", "c"}) r.member("p", t);
  // The group key is drawn first, then the teams in identifier order.
  const StandingsResult first = r.standings({}, scripted({0.9, 0.2, 0.7, 0.1, 0.4}));
  EXPECT_EQ(drawKeys(first.draws),
            (std::vector<std::string>{"p:a:b:c:d", "p:a:b:c:d:a", "p:a:b:c:d:b", "p:a:b:c:d:c",
                                      "p:a:b:c:d:d"}));
  // The number under the group key, 0.9, ranks nobody. The teams draw a 0.2, b 0.7, c 0.1 and d
  // 0.4, and the larger number goes first.
  EXPECT_EQ(teamOrder(first.pools[0]), (std::vector<std::string>{"b", "d", "a", "c"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(first.pools[0].rows[i].rank, i + 1);

  // The group is the same, so its keys are the same and the stored numbers answer every lookup:
  // the order holds and no key is added.
  const StandingsResult again = r.standings(first.draws, noDraws());
  EXPECT_EQ(teamOrder(again.pools[0]), teamOrder(first.pools[0]));
  EXPECT_EQ(drawKeys(again.draws), drawKeys(first.draws));
}

TEST(Standings, NewTieAfterAResultGetsNewKeysAndOldKeysStay) {
  Record r;
  r.pool("p");
  for (const char* t : {"a", "b", "c", "d"}) r.member("p", t);
  // The first draw puts the teams in the order d, c, b, a.
  const StandingsResult before = r.standings({}, scripted({0.5, 0.1, 0.2, 0.3, 0.4}));
  EXPECT_EQ(teamOrder(before.pools[0]), (std::vector<std::string>{"d", "c", "b", "a"}));

  r.result("p", "a", 11, "b", 4);
  // After losing 4-11, b drops below c and d on its average margin of -7, which leaves only those
  // two tied. The smaller group has a key of its own, so three new numbers are taken: 0.6 for the
  // group, 0.3 for c and 0.8 for d. The numbers c and d drew in the group of four are not
  // consulted.
  const StandingsResult after = r.standings(before.draws, scripted({0.6, 0.3, 0.8}));
  EXPECT_EQ(teamOrder(after.pools[0]), (std::vector<std::string>{"a", "d", "c", "b"}));
  EXPECT_EQ(drawKeys(after.draws),
            (std::vector<std::string>{"p:a:b:c:d", "p:a:b:c:d:a", "p:a:b:c:d:b", "p:a:b:c:d:c",
                                      "p:a:b:c:d:d", "p:c:d", "p:c:d:c", "p:c:d:d"}));
  // The new draw stands beside the old ones: an entry stays as recorded even when the tie it
  // settled no longer exists.
  EXPECT_EQ(after.draws.find("p:c:d:d"), 0.8);
  EXPECT_EQ(after.draws.find("p:a:b:c:d:a"), 0.1);
}

TEST(Standings, CircleOfEqualMarginsIsDecidedByTheDraw) {
  // All three teams stay tied through the first four steps. The fourth cannot help a group at the
  // top of the pool, because there is no row above it to measure against and every key is 0.
  const StandingsResult s = circleExample().standings({}, scripted({0.5, 0.3, 0.1, 0.9}));
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(s.draws.find("p:a:b:c"), 0.5);
  // One number for the group and one for each of the three teams.
  EXPECT_EQ(s.draws.draws.size(), 4u);
}

TEST(Standings, StoredDrawsDecideAndEveryStoredEntryIsReturned) {
  Record r;
  r.pool("p");
  for (const char* t : {"a", "b"}) r.member("p", t);
  StandingsDraws stored;
  // A draw of another pool and the extra entry below play no part in this ranking. They must still
  // come back, because the result starts as a full copy of the stored draws and only ever gains
  // entries.
  stored.add("other:x:y", 0.25);
  stored.add("p:a:b", 0.5);
  stored.add("p:a:b:a", 0.125);
  stored.add("p:a:b:b", 0.875);
  stored.extra["kept"] = "not a number";
  const StandingsResult s = r.standings(stored, noDraws());
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(drawKeys(s.draws), drawKeys(stored));
  EXPECT_EQ(s.draws.find("other:x:y"), 0.25);
  EXPECT_EQ(s.draws.extra, stored.extra);
}

TEST(Standings, MissingTeamKeyOfARecordedGroupIsDrawnAlone) {
  Record r;
  r.pool("p");
  for (const char* t : {"a", "b"}) r.member("p", t);
  StandingsDraws stored;
  stored.add("p:a:b", 0.5);
  stored.add("p:a:b:a", 0.125);
  // The group key and a's key are found, so the single scripted number goes to b. At 0.0625 it is
  // below a's stored 0.125, and b ranks second.
  const StandingsResult s = r.standings(stored, scripted({0.0625}));
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.draws.find("p:a:b:b"), 0.0625);
  EXPECT_EQ(s.draws.draws.size(), 3u);
}

// Identifiers are sorted by UTF-16 code units: a character beyond U+FFFF
// (a surrogate pair, 0xD83D...) sorts before U+FF21, though its UTF-8 bytes
// sort after.
TEST(Standings, GroupKeySortsTeamIdsByCodeUnits) {
  Record r;
  r.pool("p");
  const std::string fullwidthA = "\xEF\xBC\xA1";  // U+FF21
  const std::string emoji = "\xF0\x9F\x98\x80";   // U+1F600
  r.member("p", fullwidthA);
  r.member("p", emoji);
  const StandingsResult s = r.standings({}, scripted({0.5, 0.1, 0.2}));
  const std::string group = "p:" + emoji + ":" + fullwidthA;
  EXPECT_EQ(drawKeys(s.draws),
            (std::vector<std::string>{group, group + ":" + emoji, group + ":" + fullwidthA}));
  // The emoji sorts first and takes 0.1, so the letter takes 0.2 and ranks first. Sorting by UTF-8
  // bytes would swap the two numbers as well as the order inside the group key.
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{fullwidthA, emoji}));
}

// Margins that differ only by rounding (0.3 reached two ways) are equal, so
// the draw decides rather than the last bits.
TEST(Standings, KeysWithinTheToleranceAreEqual) {
  Record r;
  r.pool("p");
  for (const char* t : {"x", "y", "u", "v"}) r.member("p", t);
  r.result("p", "x", 10.3, "u", 10);   // margin 0.3000000000000007
  r.result("p", "y", 10.1, "v", 9.8);  // margin 0.2999999999999989
  // The group key takes 0.5, x takes 0.1 and y takes 0.9, so y leads. Compared exactly, x would
  // lead by its last bits and nothing would be drawn.
  const StandingsResult s = r.standings({}, scripted({0.5, 0.1, 0.9}));
  // u and v then part on their margins against x, the team placed above them.
  EXPECT_EQ(teamOrder(s.pools[0]), (std::vector<std::string>{"y", "x", "v", "u"}));
  // Only x and y need numbers. Against x, u averages about -0.3, while v never met x and has 0, so
  // v goes first. This works only because the tie of x and y is fully settled before u and v are
  // measured against the row above them.
  EXPECT_EQ(drawKeys(s.draws), (std::vector<std::string>{"p:x:y", "p:x:y:x", "p:x:y:y"}));
}

// ---- What separated each two rows.

// "step above/below" for each pair of rows: the step's name and the two
// values as part/games (or the drawn number), with the reference row's rank
// for the margin against the row above.
std::vector<std::string> separations(const PoolStandings& p) {
  const auto value = [](const StepValue& v, StandingsStep step) {
    std::ostringstream out;
    if (step == StandingsStep::kDraw) {
      out << v.value;
    } else {
      out << v.part << "/" << v.games;
    }
    return out.str();
  };
  // Indexed by the numeric value of the step, so the names must follow the order in which
  // StandingsStep declares its values.
  static const char* const kNames[] = {"win ratio", "head-to-head", "differential", "against above",
                                       "draw"};
  std::vector<std::string> out;
  for (const Separation& s : p.separations) {
    std::string line = std::string(kNames[static_cast<int>(s.step)]) + " " +
                       value(s.above, s.step) + " " + value(s.below, s.step);
    // The reference counts rows from 0 and the text shows ranks from 1. Steps that measure against
    // no row carry -1 and add nothing.
    if (s.reference >= 0) line += " vs #" + std::to_string(s.reference + 1);
    out.push_back(line);
  }
  return out;
}

TEST(StandingsSeparations, EachPairOfRowsKeepsTheStepThatPartedItAndTheValuesCompared) {
  struct Case {
    const char* name;
    Record record;
    RandomSource random;
    std::vector<std::string> expected;
  };
  // A single row has no neighbour, so no separation is expected for this pool.
  Record solo;
  solo.pool("p");
  solo.member("p", "solo");
  // Values appear as unreduced part over games, so -6/3 means six points lost over three games.
  // Against the row above, only meetings with that row enter: -4/2 and -20/2 are the margins from
  // two games each against row 1. In the head-to-head case the last pair still reads win ratio,
  // because a border set by an early step is kept while later steps order the rows inside each
  // group.
  const Case cases[] = {
      {"average margin",
       averageMarginExample(),
       noDraws(),
       {"win ratio 3/3 1/3", "differential -1/3 -6/3", "differential -6/3 -7/3"}},
      {"margin against the row above",
       marginAgainstAboveExample(),
       noDraws(),
       {"win ratio 4/4 1/4", "against above -4/2 -20/2 vs #1"}},
      {"head-to-head",
       headToHeadExample(),
       noDraws(),
       {"win ratio 1/1 1/2", "head-to-head 1/1 0/1", "win ratio 1/2 0/1"}},
      // Ordered by the draw: c 0.9, a 0.3, b 0.1.
      {"draw", circleExample(), scripted({0.5, 0.3, 0.1, 0.9}), {"draw 0.9 0.3", "draw 0.3 0.1"}},
      {"one team", solo, noDraws(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StandingsResult s = c.record.standings({}, c.random);
    EXPECT_EQ(separations(s.pools[0]), c.expected);
  }
}

// ---- Properties over generated pools.

struct Generated {
  Record record;
  std::vector<std::string> teams;
};

// A pool of 2 to 8 teams with a random set of results: some pairs meet
// more than once, some not at all, and some scores are equal.
Generated generate(std::mt19937& rng) {
  Generated g;
  g.record.pool("pool");
  const int n = std::uniform_int_distribution<int>(2, 8)(rng);
  for (int i = 0; i < n; ++i) {
    g.teams.push_back("t" + std::to_string(i));
    g.record.member("pool", g.teams.back());
  }
  std::uniform_int_distribution<int> team(0, n - 1);
  std::uniform_int_distribution<int> score(0, 6);
  const int matches = std::uniform_int_distribution<int>(0, n * 2)(rng);
  for (int m = 0; m < matches; ++m) {
    const int a = team(rng);
    const int b = team(rng);
    // Picking the same team twice yields no match, so a pool can end up with fewer matches than
    // the number drawn above.
    if (a == b) continue;
    // Small score ranges make equal margins, and so draws, common.
    const int loser = score(rng);
    // Despite the names, either side can win. With 11 the first team beats a score of 0 to 9.
    // Otherwise both start from the same score: on even m they stay equal and the match does not
    // count, and on odd m the second team gets three more, as in 4-7.
    const int winner = std::uniform_int_distribution<int>(0, 1)(rng) ? 11 : loser;
    g.record.result("pool", g.teams[a], winner, g.teams[b], loser + 3 * (m % 2));
  }
  return g;
}

// Follows the rule of the ranking that a team without games has ratio 0, so that the two can be
// compared.
double winRatio(const StandingsRow& r) {
  return r.played == 0 ? 0 : static_cast<double>(r.wins) / r.played;
}

// Walks the cascade again for each pair of neighbouring rows. Each step must not order them the
// wrong way round, and the first one where they differ must be the recorded separation; later
// steps are then ignored, since they may well favour the lower row.
TEST(StandingsProperties, RanksAreUniqueAndFollowTheCascade) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const Generated g = generate(rng);
    const StandingsResult s = g.record.standings({}, seeded(seed));
    const std::vector<StandingsRow>& rows = s.pools[0].rows;
    ASSERT_EQ(rows.size(), g.teams.size());

    std::set<std::string> seen;
    int wins = 0, losses = 0;
    double pointsFor = 0, pointsAgainst = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].rank, static_cast<int>(i) + 1);
      EXPECT_TRUE(seen.insert(rows[i].teamId).second);
      EXPECT_EQ(rows[i].wins + rows[i].losses, rows[i].played);
      wins += rows[i].wins;
      losses += rows[i].losses;
      pointsFor += rows[i].pointsFor;
      pointsAgainst += rows[i].pointsAgainst;
    }
    // Each counted match gives one win and one loss, and a point for one side is a point against
    // the other, so the totals of the pool must agree.
    EXPECT_EQ(wins, losses);
    EXPECT_EQ(pointsFor, pointsAgainst);

    // Head-to-head ratio of each row within its group of equal win ratio.
    std::map<std::string, double> ratioOf;
    // Filled for the whole pool before the lambda below is called, because that looks up opponents
    // as well as the team itself.
    for (const StandingsRow& row : rows) ratioOf[row.teamId] = winRatio(row);
    const auto headToHead = [&](const std::string& team) {
      int won = 0, games = 0;
      for (const Match& m : g.record.matches) {
        // Equal scores decide nothing and are left out of the standings, so they must not add a
        // game here either. The generated matches have both scores and both teams, which is why
        // they are read without a check.
        if (*m.scoreA == *m.scoreB) continue;
        const bool isA = *m.teamAId == team, isB = *m.teamBId == team;
        if (!isA && !isB) continue;
        const std::string& other = isA ? *m.teamBId : *m.teamAId;
        // Skips opponents outside the team's group of equal win ratio. A pool has at most 16
        // matches, so two different ratios are at least 1/240 apart, and being closer than 1e-9
        // means the same as being equal.
        if (std::fabs(ratioOf[other] - ratioOf[team]) >= 1e-9) continue;
        ++games;
        if ((isA && *m.scoreA > *m.scoreB) || (isB && *m.scoreB > *m.scoreA)) ++won;
      }
      return games == 0 ? 0.0 : static_cast<double>(won) / games;
    };
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const StandingsRow& above = rows[i - 1];
      const StandingsRow& below = rows[i];
      SCOPED_TRACE(above.teamId + " above " + below.teamId);
      // The recorded separation names the first step at which they differ.
      const Separation& separation = s.pools[0].separations[i - 1];
      // The slack admits equal ratios that differ by rounding. It matches the tolerance within
      // which the ranking itself treats two keys as equal.
      EXPECT_GT(winRatio(above), winRatio(below) - 1e-9);
      if (std::fabs(winRatio(above) - winRatio(below)) >= 1e-9) {
        EXPECT_EQ(separation.step, StandingsStep::kWinRatio);
        EXPECT_DOUBLE_EQ(separation.above.value, winRatio(above));
        EXPECT_DOUBLE_EQ(separation.below.value, winRatio(below));
        continue;
      }
      EXPECT_NE(separation.step, StandingsStep::kWinRatio);
      EXPECT_GT(headToHead(above.teamId), headToHead(below.teamId) - 1e-9);
      if (std::fabs(headToHead(above.teamId) - headToHead(below.teamId)) >= 1e-9) {
        EXPECT_EQ(separation.step, StandingsStep::kHeadToHead);
        EXPECT_DOUBLE_EQ(separation.above.value, headToHead(above.teamId));
        EXPECT_DOUBLE_EQ(separation.below.value, headToHead(below.teamId));
        continue;
      }
      EXPECT_NE(separation.step, StandingsStep::kHeadToHead);
      EXPECT_GT(above.differential, below.differential - 1e-9);
      if (std::fabs(above.differential - below.differential) >= 1e-9) {
        EXPECT_EQ(separation.step, StandingsStep::kDifferential);
        EXPECT_DOUBLE_EQ(separation.above.value, above.differential);
        EXPECT_DOUBLE_EQ(separation.below.value, below.differential);
        continue;
      }
      EXPECT_TRUE(separation.step == StandingsStep::kMarginAgainstAbove ||
                  separation.step == StandingsStep::kDraw);
      // The margin against the row above is not recomputed here; what is checked is that the
      // reference makes sense and that the recorded values agree with the order.
      if (separation.step == StandingsStep::kMarginAgainstAbove) {
        // In a group at the top of the pool every key of this step is 0 and no rows are parted, so
        // a separation made by it must have a real reference row.
        ASSERT_GE(separation.reference, 0);
        // Row i - 1 is itself in the tied group, while the reference lies directly above the whole
        // group. For rows 1 and 2 tied below row 0, the reference is 0 and i - 1 is 1.
        EXPECT_LT(separation.reference, static_cast<int>(i) - 1);
        EXPECT_GT(separation.above.value, separation.below.value);
      }
    }
    // One entry for each neighbouring pair. Generated pools have at least two teams, so the
    // unsigned subtraction does not wrap.
    EXPECT_EQ(s.pools[0].separations.size(), rows.size() - 1);
  }
}

TEST(StandingsProperties, RecordedDrawsSettleEveryLaterComputation) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    // The generator that builds the pool also drives the shuffles below, so one seed reproduces
    // the whole case.
    std::mt19937 rng(seed);
    Generated g = generate(rng);
    const StandingsResult first = g.record.standings({}, seeded(seed));

    // The ties are the same as in the first run, so each key it looks up is already among the
    // stored draws.
    const StandingsResult again = g.record.standings(first.draws, noDraws());
    EXPECT_EQ(teamOrder(again.pools[0]), teamOrder(first.pools[0]));
    EXPECT_EQ(drawKeys(again.draws), drawKeys(first.draws));

    // Listing the members and matches in another order changes nothing.
    std::shuffle(g.record.memberships.begin(), g.record.memberships.end(), rng);
    std::shuffle(g.record.matches.begin(), g.record.matches.end(), rng);
    // The group key is built from sorted identifiers rather than list order, so the shuffled
    // record still finds its draws. The scores are whole numbers, so adding the margins in another
    // order gives the same sums and the same ties.
    const StandingsResult shuffled = g.record.standings(first.draws, noDraws());
    EXPECT_EQ(teamOrder(shuffled.pools[0]), teamOrder(first.pools[0]));
    EXPECT_EQ(drawKeys(shuffled.draws), drawKeys(first.draws));
  }
}

}  // namespace
}  // namespace kovarra
