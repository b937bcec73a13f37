/*
 * Checks the playoff operations on small tournaments built in memory, from creating a bracket to
 * correcting a semifinal after the final is played. Most tests start from rankedPool, whose
 * results give a known seeding, and compare pairings as short texts made by sides. The refresh and
 * save tests run on brackets that generateBrackets itself produced, so they also depend on it
 * working. Identifiers and random draws come from seeded or sequential sources, which keeps each
 * run repeatable.
 */
#include "core/operations/playoff_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/engine/bracket_test_support.h"

namespace kovarra {
namespace {

using testing::linkFaults;
using testing::seededRandom;
using testing::sequentialIds;

// Each call creates a new identifier source. A test that builds twice and needs distinct
// identifiers must keep one environment, as Refreshable does. The seed matters only where the
// standings have to draw lots.
DeskEnvironment environment(std::uint32_t seed = 7) {
  return {sequentialIds(), seededRandom(seed)};
}

Tournament emptyTournament() {
  Tournament t;
  t.id = "t1";
  t.name = "Spring Open";
  t.date = "2025-05-03";
  t.createdAt = t.updatedAt = "2025-05-01T12:00:00.000Z";
  return t;
}

// The team count is a double so that a test can also set a fraction such as 4.5. An empty
// startTime stands for a division without a start time.
void addDivision(Tournament& t, const std::string& id, const std::string& name,
                 const std::string& startTime, double playoffTeamCount) {
  Division d;
  d.id = id;
  d.name = name;
  d.startTime = startTime;
  d.playoffTeamCount = playoffTeamCount;
  t.divisions.push_back(d);
}

// Adds a pool with the given teams (created when new) to division `divisionId`.
void addPool(Tournament& t, const std::string& divisionId, const std::string& poolId,
             const std::string& name, double sortOrder, const std::vector<std::string>& teamIds) {
  Pool p;
  p.id = poolId;
  p.divisionId = divisionId;
  p.name = name;
  p.sortOrder = sortOrder;
  t.pools.push_back(p);
  // Each identifier adds one Team, named after its identifier, and one PoolMembership, so a team
  // should be listed in a single call.
  for (const std::string& teamId : teamIds) {
    Team team;
    team.id = teamId;
    team.divisionId = divisionId;
    team.name = teamId;
    t.teams.push_back(team);
    PoolMembership m;
    m.poolId = poolId;
    m.teamId = teamId;
    t.poolMemberships.push_back(m);
  }
}

// A pool match; completed when scores are given.
Match poolMatch(const std::string& divisionId, const std::string& poolId, const std::string& a,
                const std::string& b, std::optional<std::pair<double, double>> score = {}) {
  Match m;
  // The identifier is built from both teams in the order given, so the same pairing passed twice
  // in that order would repeat it.
  m.id = "m-" + a + "-" + b;
  m.divisionId = divisionId;
  m.matchType = "pool";
  m.poolId = poolId;
  m.roundNumber = 1;
  m.teamAId = a;
  m.teamBId = b;
  // The status follows from the score, so a fixture cannot hold a completed match without scores.
  m.status = score ? "completed" : "scheduled";
  if (score) {
    m.scoreA = score->first;
    m.scoreB = score->second;
  }
  return m;
}

// Division "d1" ("Mixed Open", four playoff teams): one pool of Aces, Birdies,
// Cobras and Dinks whose results rank them Aces, Cobras, Birdies, Dinks.
Tournament rankedPool() {
  // Aces win all three matches, and the other three teams win one each, so points must separate
  // them. Over all matches Cobras stand at -7 -2 +8 = -1, Birdies at -5 +2 -3 = -6 and Dinks at -2
  // -8 +3 = -7. Counting only the matches among the three gives the same order: +6, -1, -5.
  // Changing a score here can change the seeding that many tests expect.
  Tournament t = emptyTournament();
  addDivision(t, "d1", "Mixed Open", "2025-05-03T09:00", 4);
  addPool(t, "d1", "p1", "Pool A", 0, {"aces", "birdies", "cobras", "dinks"});
  t.matches = {poolMatch("d1", "p1", "aces", "birdies", {{11, 6}}),
               poolMatch("d1", "p1", "aces", "cobras", {{11, 4}}),
               poolMatch("d1", "p1", "aces", "dinks", {{11, 9}}),
               poolMatch("d1", "p1", "birdies", "cobras", {{11, 9}}),
               poolMatch("d1", "p1", "cobras", "dinks", {{11, 3}}),
               poolMatch("d1", "p1", "dinks", "birdies", {{11, 8}})};
  return t;
}

// Single-division scope: a division that is not ready gives the shorter error text, and the notice
// has no count.
DivisionScope only(const std::string& divisionId) { return {{divisionId}, false}; }

// Divisions are listed in stored order, including those without teams, so skipping and sorting are
// left to generateBrackets. Every division needs an identifier.
DivisionScope everyDivision(const Tournament& t) {
  DivisionScope scope{{}, true};
  for (const Division& d : t.divisions) scope.divisionIds.push_back(*d.id);
  return scope;
}

// The pointers lead into t.playoffMatches, so the tournament must outlive the result and stay
// unchanged while it is used.
std::vector<const PlayoffMatch*> bracketOf(const Tournament& t, const std::string& divisionId) {
  std::vector<const PlayoffMatch*> out;
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.divisionId == divisionId) out.push_back(&m);
  }
  return out;
}

// An undecided side shows as "-", so a final that knows only its first team reads "aces v -".
std::string sides(const PlayoffMatch& m) {
  return m.teamAId.value_or("-") + " v " + m.teamBId.value_or("-");
}

// Divisions are not told apart and the first hit wins, so this suits tournaments where only one
// bracket has the stage and position.
const PlayoffMatch& matchNamed(const Tournament& t, const std::string& stage, int position) {
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.stage == stage && m.bracketPosition == position) return m;
  }
  ADD_FAILURE() << "no " << stage << " " << position;
  // The function returns a reference, so the fallback must be static to outlive the call. The
  // failure above is already recorded, and the test goes on with an empty match.
  static const PlayoffMatch none;
  return none;
}

TEST(GenerateBrackets, SeedsTheCurrentDivisionFromItsStandings) {
  const Tournament t = rankedPool();
  const DeskOutcome out = generateBrackets(t, only("d1"), environment());
  ASSERT_TRUE(out.tournament) << out.error;
  EXPECT_EQ(out.notice, "Playoff bracket created.");
  EXPECT_EQ(out.error, "");
  const Tournament& next = *out.tournament;
  // Four teams give two semifinals, a final and a third-place match.
  ASSERT_EQ(next.playoffMatches.size(), 4u);
  // Seed 1 meets seed 4 and seed 2 meets seed 3, which with this ranking gives Aces against Dinks
  // and Cobras against Birdies.
  EXPECT_EQ(sides(matchNamed(next, "Semifinals", 0)), "aces v dinks");
  EXPECT_EQ(sides(matchNamed(next, "Semifinals", 1)), "cobras v birdies");
  EXPECT_EQ(matchNamed(next, "Semifinals", 1).placeholderA, "Pool A #2");
  // Every tie was broken by results: no draw was needed.
  EXPECT_TRUE(next.standingsDraws.empty());
  EXPECT_EQ(next.matches.size(), t.matches.size());
}

TEST(GenerateBrackets, RecordsTheDrawsOfUnplayedPoolsAndSeedsTheSameWayAgain) {
  Tournament t = emptyTournament();
  addDivision(t, "d1", "Mixed Open", "2025-05-03T09:00", 4);
  addPool(t, "d1", "p1", "Pool A", 0, {"t1", "t2", "t3", "t4"});
  // No match has a score, so results cannot separate the four teams and lots must be drawn.
  // Unplayed matches are enough for generateBrackets, which asks only that pool matches exist.
  t.matches = {poolMatch("d1", "p1", "t1", "t2"), poolMatch("d1", "p1", "t3", "t4")};

  const DeskOutcome first = generateBrackets(t, only("d1"), environment(1));
  ASSERT_TRUE(first.tournament) << first.error;
  // One group key and four team keys.
  EXPECT_EQ(first.tournament->standingsDraws.draws.size(), 5u);

  // Regenerating with the recorded draws and another random source seeds
  // the same way and draws nothing new.
  const DeskOutcome again = generateBrackets(*first.tournament, only("d1"), environment(99));
  ASSERT_TRUE(again.tournament);
  EXPECT_EQ(again.tournament->standingsDraws.draws.size(), 5u);
  // Both semifinals together place all four seeds, so equal pairings show that the recorded draws
  // were used and not the new random source.
  for (int position = 0; position < 2; ++position) {
    EXPECT_EQ(sides(matchNamed(*again.tournament, "Semifinals", position)),
              sides(matchNamed(*first.tournament, "Semifinals", position)));
  }
}

TEST(GenerateBrackets, AllDivisionsBuildsDivisionsWithTeamsInStartTimeOrder) {
  Tournament t = emptyTournament();
  addDivision(t, "late", "Late", "2025-05-03T13:00", 2);
  addDivision(t, "empty", "Empty", "2025-05-03T07:00", 2);  // no teams: skipped
  addDivision(t, "blank", "Blank", "", 2);                  // no start time: last
  addDivision(t, "early", "Early", "2025-05-03T08:00", 2);
  for (const std::string d : {"late", "blank", "early"}) {
    addPool(t, d, d + "-p", "Pool A", 0, {d + "-1", d + "-2"});
    // The first team wins 11-2 in each division, so it is seeded first. With two playoff teams,
    // each bracket is a single match.
    t.matches.push_back(poolMatch(d, d + "-p", d + "-1", d + "-2", {{11, 2}}));
  }
  // An old bracket with a result is replaced without asking; a stray match of
  // the skipped division stays.
  PlayoffMatch old;
  old.id = "old-late";
  old.divisionId = "late";
  // One score is enough to make this a started match, which refreshBracketAfterPoolResult would
  // leave alone but generateBrackets replaces.
  old.scoreA = 11;
  PlayoffMatch stray;
  stray.id = "stray";
  stray.divisionId = "empty";
  t.playoffMatches = {old, stray};

  const DeskOutcome out = generateBrackets(t, everyDivision(t), environment());
  ASSERT_TRUE(out.tournament) << out.error;
  EXPECT_EQ(out.notice, "Playoff brackets created (3 divisions).");
  std::vector<std::string> order;
  for (const PlayoffMatch& m : out.tournament->playoffMatches) order.push_back(*m.divisionId);
  // The kept stray comes first, then the new brackets by start time: 08:00, 13:00 and the division
  // without one. The old match of "late" is gone, otherwise that name would appear twice.
  EXPECT_EQ(order, (std::vector<std::string>{"empty", "early", "late", "blank"}));
  EXPECT_EQ(out.tournament->playoffMatches[0].id, "stray");
  EXPECT_EQ(sides(out.tournament->playoffMatches[1]), "early-1 v early-2");
}

// Each case spoils one thing in a tournament where d1 alone could be built, then expects the exact
// error with neither a tournament nor a notice. The scope decides between the two "Generate pools"
// texts.
TEST(GenerateBrackets, RefusesWithoutChangingAnything) {
  struct Case {
    const char* name;
    std::function<void(Tournament&)> arrange;
    DivisionScope scope;
    const char* error;
  };
  // d2 has a team but no pool or match, so in this scope it makes the request fail although d1 is
  // ready.
  const DivisionScope all{{"d1", "d2"}, true};
  const Case cases[] = {
      {"no division in view", [](Tournament&) {}, {{}, false}, "Generate pools and matches first."},
      {"no pools", [](Tournament& t) { t.pools.clear(); }, only("d1"),
       "Generate pools and matches first."},
      {"no pool matches", [](Tournament& t) { t.matches.clear(); }, only("d1"),
       "Generate pools and matches first."},
      {"a division with teams but no matches", [](Tournament&) {}, all,
       "Generate pools and matches for all divisions first."},
      {"no division with teams",
       [](Tournament& t) {
         t.teams.clear();
         t.divisions.pop_back();
       },
       {{"d1"}, true},
       "Generate pools and matches for all divisions first."},
      {"one playoff team", [](Tournament& t) { t.divisions[0].playoffTeamCount = 1; }, only("d1"),
       "At least two teams are needed to create playoffs."},
      {"a fraction of a team", [](Tournament& t) { t.divisions[0].playoffTeamCount = 4.5; },
       only("d1"), "Mixed Open: The number of playoff teams must be a whole number."},
      {"an absurd bracket", [](Tournament& t) { t.divisions[0].playoffTeamCount = 1e9; },
       only("d1"), "Mixed Open: The number of playoff teams cannot be more than 256."},
  };
  for (const Case& c : cases) {
    Tournament t = rankedPool();
    // d2 has a team but no pool.
    addDivision(t, "d2", "Juniors", "2025-05-03T10:00", 2);
    Team junior;
    junior.id = "j1";
    junior.divisionId = "d2";
    t.teams.push_back(junior);
    // The case is applied last, so it can also remove or alter d2 and its team, as the case that
    // pops the last division does.
    c.arrange(t);
    const DeskOutcome out = generateBrackets(t, c.scope, environment());
    EXPECT_EQ(out.error, c.error) << c.name;
    EXPECT_FALSE(out.tournament) << c.name;
    EXPECT_EQ(out.notice, "") << c.name;
  }
}

// Runs 25 seeded tournaments of varied shape and checks rules that hold for any bracket, not exact
// pairings: sound links, identifiers that do not repeat and teams from the right division.
TEST(GenerateBrackets, RandomTournamentsGetConsistentBracketsInsideEachDivision) {
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    std::mt19937 engine(seed);
    auto between = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(engine);
    };
    Tournament t = emptyTournament();
    const int divisions = between(1, 4);
    for (int d = 0; d < divisions; ++d) {
      const std::string id = "d" + std::to_string(d);
      // Only three start hours are possible, so divisions often share one. The playoff count of 2
      // to 20 is chosen apart from the number of teams and can exceed it.
      addDivision(t, id, "Division " + id, "2025-05-03T0" + std::to_string(between(7, 9)) + ":00",
                  between(2, 20));
      const int pools = between(1, 4);
      for (int p = 0; p < pools; ++p) {
        const std::string poolId = id + "p" + std::to_string(p);
        std::vector<std::string> teams;
        // The count is drawn once, when the loop starts, and the names run down to t1. Every pool
        // therefore has a team t1, which the extra match below relies on.
        for (int k = between(1, 6); k > 0; --k) teams.push_back(poolId + "t" + std::to_string(k));
        addPool(t, id, poolId, "Pool " + std::string(1, static_cast<char>('A' + p)), p, teams);
        for (std::size_t a = 0; a < teams.size(); ++a) {
          for (std::size_t b = a + 1; b < teams.size(); ++b) {
            // Two of the three possible values mean played, so about a third of the matches stay
            // open. The two scores are drawn separately and may be equal.
            const bool played = between(0, 2) > 0;
            t.matches.push_back(poolMatch(
                id, poolId, teams[a], teams[b],
                played ? std::optional(std::pair<double, double>(between(0, 11), between(0, 11)))
                       : std::nullopt));
          }
        }
      }
      // A pool of one team has no match; give every division one.
      t.matches.push_back(poolMatch(id, id + "p0", id + "p0t1", id + "p0t1"));
    }
    const DeskOutcome out = generateBrackets(t, everyDivision(t), environment(seed));
    ASSERT_TRUE(out.tournament) << out.error;
    // The trace names the seed in the failures reported below it, so that one tournament can be
    // rebuilt on its own.
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(linkFaults(out.tournament->playoffMatches), std::vector<std::string>{});
    // The set spans all divisions, because their brackets share one list and drafts are looked up
    // by match identifier alone.
    std::set<std::string> ids;
    for (const PlayoffMatch& m : out.tournament->playoffMatches) {
      EXPECT_TRUE(ids.insert(*m.id).second) << "repeated identifier";
    }
    for (const Division& d : out.tournament->divisions) {
      std::set<std::string> divisionTeams;
      for (const Team& team : t.teams) {
        if (team.divisionId == d.id) divisionTeams.insert(*team.id);
      }
      for (const PlayoffMatch* m : bracketOf(*out.tournament, *d.id)) {
        for (const Text& team : {m->teamAId, m->teamBId, m->winnerId}) {
          // Sides and winners that are not decided yet are empty and have nothing to check.
          if (team) {
            EXPECT_EQ(divisionTeams.count(*team), 1u) << "team from another division";
          }
        }
      }
    }
  }
}

// Division d1 before its last pool result, with a generated bracket and
// drafts for one of its matches and for a match of another division.
struct Refreshable {
  Tournament t;
  // Holds all six results, while the matches in t still have the last one unplayed.
  std::vector<Match> newMatches;
  PlayoffDrafts drafts;
  DeskEnvironment env = environment();  // carries on the identifiers it generated with
};

Refreshable refreshable() {
  Refreshable r;
  Tournament t = rankedPool();
  // Without the last result (Dinks over Birdies) Birdies rank second and
  // Cobras third; with it they swap.
  r.newMatches = t.matches;
  // The last match is swapped for an unplayed one at the same place. The tests can then look at
  // matches.back() to see whether the new results were taken over.
  t.matches.pop_back();
  t.matches.push_back(poolMatch("d1", "p1", "dinks", "birdies"));
  const DeskOutcome generated = generateBrackets(t, only("d1"), r.env);
  r.t = *generated.tournament;
  PlayoffMatch elsewhere;
  elsewhere.id = "elsewhere";
  elsewhere.divisionId = "d9";
  // Putting the foreign match first moves the bracket of d1 to indexes 1 to 4, which the drafts
  // and several tests count on.
  r.t.playoffMatches.insert(r.t.playoffMatches.begin(), elsewhere);
  // The first draft belongs to a match that a rebuild replaces, the second to one that it must
  // leave alone.
  r.drafts = {{*r.t.playoffMatches[1].id, {"11", ""}}, {"elsewhere", {"4", "2"}}};
  return r;
}

TEST(RefreshBracketAfterPoolResult, RebuildsFromTheNewStandingsBeforeTheFirstPlayoffScore) {
  const Refreshable r = refreshable();
  // The old pairing is kept as text, to prove further down that the new result really changed the
  // seeding.
  const std::string before = sides(matchNamed(r.t, "Semifinals", 1));
  const BracketRefresh refresh =
      refreshBracketAfterPoolResult(r.t, "d1", r.newMatches, r.drafts, r.env);
  ASSERT_TRUE(refresh.rebuilt);
  EXPECT_EQ(refresh.tournament.matches.size(), r.newMatches.size());
  EXPECT_EQ(refresh.tournament.matches.back().status, "completed");
  EXPECT_EQ(sides(matchNamed(refresh.tournament, "Semifinals", 0)), "aces v dinks");
  EXPECT_EQ(sides(matchNamed(refresh.tournament, "Semifinals", 1)), "cobras v birdies");
  EXPECT_NE(before, "cobras v birdies");
  EXPECT_EQ(refresh.tournament.playoffMatches[0].id, "elsewhere");
  ASSERT_EQ(refresh.tournament.playoffMatches.size(), 5u);
  // Index 0 is the kept foreign match. The four rebuilt ones must not reuse an old identifier, or
  // a draft typed for an old pairing could attach to a new one.
  for (std::size_t i = 1; i < 5; ++i) {
    for (const PlayoffMatch& old : r.t.playoffMatches) {
      EXPECT_NE(refresh.tournament.playoffMatches[i].id, old.id);
    }
  }
  // The draft for the replaced match is gone, and the one from the other division is untouched.
  EXPECT_EQ(refresh.drafts, (PlayoffDrafts{{"elsewhere", {"4", "2"}}}));
}

TEST(RefreshBracketAfterPoolResult, LeavesTheBracketAloneOnceItHasAScoreOrWhenThereIsNone) {
  struct Case {
    const char* name;
    std::function<void(Refreshable&)> arrange;
    std::string divisionId;
  };
  // Each case reaches a different early return. The score is set to 0 to show that presence
  // counts, not value; resizing to 1 leaves only the foreign match; and a count of 1 lets the
  // rebuild start but yields no bracket.
  const Case cases[] = {
      {"a playoff score", [](Refreshable& r) { r.t.playoffMatches[2].scoreA = 0; }, "d1"},
      {"no bracket", [](Refreshable& r) { r.t.playoffMatches.resize(1); }, "d1"},
      {"no such division", [](Refreshable&) {}, "d404"},
      {"a count that cannot make a bracket",
       [](Refreshable& r) { r.t.divisions[0].playoffTeamCount = 1; }, "d1"},
  };
  for (const Case& c : cases) {
    Refreshable r = refreshable();
    c.arrange(r);
    const BracketRefresh refresh =
        refreshBracketAfterPoolResult(r.t, c.divisionId, r.newMatches, r.drafts, r.env);
    EXPECT_FALSE(refresh.rebuilt) << c.name;
    ASSERT_EQ(refresh.tournament.playoffMatches.size(), r.t.playoffMatches.size()) << c.name;
    for (std::size_t i = 0; i < r.t.playoffMatches.size(); ++i) {
      EXPECT_EQ(refresh.tournament.playoffMatches[i].id, r.t.playoffMatches[i].id) << c.name;
    }
    EXPECT_EQ(refresh.drafts, r.drafts) << c.name;
    // The pool result itself is taken over even when the bracket stays, so a caller can store the
    // returned tournament either way.
    EXPECT_EQ(refresh.tournament.matches.back().status, "completed") << c.name;
  }
}

TEST(PlayoffScoreInput, KeepsOnlyDigitsAndTheOtherSide) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  // Characters are filtered one by one: the point in "2.5" vanishes and leaves "25". Bytes outside
  // '0' to '9' are dropped, including the non-ASCII pair, and leading zeros stay because the text
  // is not read as a number here.
  const Case cases[] = {{"11", "11"}, {"1a1", "11"},    {"-3", "3"},
                        {" 7 ", "7"}, {"2.5", "25"},    {"", ""},
                        {"abc", ""},  {"\xd9\xa3", ""}, {"0015", "0015"}};
  for (const Case& c : cases) {
    // Starting without drafts shows that the first keystroke creates one, with the other side
    // empty.
    PlayoffDrafts drafts = playoffScoreInput({}, "m1", PlayoffSide::B, c.typed);
    EXPECT_EQ(drafts.at("m1"), (PlayoffDraft{"", c.kept})) << c.typed;
  }
  // The typed text replaces the "9" and is not added to it, while side B keeps its "4".
  PlayoffDrafts drafts = playoffScoreInput({{"m1", {"9", "4"}}}, "m1", PlayoffSide::A, "1x2");
  EXPECT_EQ(drafts.at("m1"), (PlayoffDraft{"12", "4"}));
}

TEST(EditPlayoff, OpensTheStoredScoresAsText) {
  Tournament t = rankedPool();
  PlayoffMatch m;
  m.id = "m1";
  m.scoreA = 11;
  m.scoreB = 7;
  PlayoffMatch half;
  half.id = "m2";
  // Only side B is stored, and as 0, to tell a missing score from a score of zero.
  half.scoreB = 0;
  t.playoffMatches = {m, half};
  PlayoffDrafts drafts = editPlayoff(t, {{"m1", {"3", ""}}}, "m1");
  drafts = editPlayoff(t, drafts, "m2");
  drafts = editPlayoff(t, drafts, "missing");
  // The half-typed "3" has given way to the stored 11 and 7, the zero opened as "0", and the
  // unknown identifier added no entry.
  EXPECT_EQ(drafts, (PlayoffDrafts{{"m1", {"11", "7"}}, {"m2", {"", "0"}}}));
}

// A fresh bracket and the identifier of its first semifinal, Aces against Dinks. The identifier is
// a copy, so it stays valid when the tournament is replaced.
struct Scored {
  Tournament t;
  std::string semi1;
};

Scored generated() {
  const DeskOutcome out = generateBrackets(rankedPool(), only("d1"), environment());
  return {*out.tournament, *matchNamed(*out.tournament, "Semifinals", 0).id};
}

TEST(SavePlayoff, SavesTheResultAdvancesTheBracketAndDropsTheDraft) {
  const Scored s = generated();
  // "04" shows that a leading zero is accepted and saved as 4. The half-filled second draft must
  // survive the save of the first.
  const PlayoffDrafts drafts = {{s.semi1, {"11", "04"}}, {"other", {"1", ""}}};
  const PlayoffSave save = savePlayoff(s.t, drafts, s.semi1);
  ASSERT_TRUE(save.outcome.tournament) << save.outcome.error;
  EXPECT_EQ(save.outcome.notice, "Playoff result saved and bracket advanced.");
  EXPECT_EQ(save.drafts, (PlayoffDrafts{{"other", {"1", ""}}}));
  const Tournament& next = *save.outcome.tournament;
  EXPECT_EQ(matchNamed(next, "Semifinals", 0).scoreB, 4);
  EXPECT_EQ(matchNamed(next, "Semifinals", 0).winnerId, "aces");
  // The winner goes to the final and the loser to the third-place match, both on side A. Side B
  // waits for the other semifinal.
  EXPECT_EQ(sides(matchNamed(next, "Finals", 0)), "aces v -");
  EXPECT_EQ(sides(matchNamed(next, "Third Place", 0)), "dinks v -");

  // Correcting it: open, retype one side, save again.
  PlayoffDrafts reopened = editPlayoff(next, save.drafts, s.semi1);
  EXPECT_EQ(reopened.at(s.semi1), (PlayoffDraft{"11", "4"}));
  // Retyping B as 13 against the reopened 11 turns the winner from Aces to Dinks, so the final
  // must take the other team.
  reopened = playoffScoreInput(reopened, s.semi1, PlayoffSide::B, "13");
  const PlayoffSave corrected = savePlayoff(next, reopened, s.semi1);
  ASSERT_TRUE(corrected.outcome.tournament);
  EXPECT_EQ(sides(matchNamed(*corrected.outcome.tournament, "Finals", 0)), "dinks v -");
  EXPECT_EQ(matchNamed(*corrected.outcome.tournament, "Semifinals", 0).status, "completed");
}

TEST(SavePlayoff, DoesNothingUntilBothBoxesHoldAScoreAndRefusesBadOnes) {
  const Scored s = generated();
  // Neither semifinal is played yet, so the final has no teams and serves as a match that cannot
  // take a result.
  const std::string final = *matchNamed(s.t, "Finals", 0).id;
  struct Case {
    std::string matchId;
    PlayoffDraft draft;
    const char* error;  // empty: nothing happens at all
  };
  // An empty side is silent, while two filled sides that are equal or not whole numbers give an
  // error. "1.5" and "-2" cannot come from playoffScoreInput, which strips them, but savePlayoff
  // checks the text again by itself. The last text comes from recordPlayoffResult.
  const Case cases[] = {
      {s.semi1, {"11", ""}, ""},
      {s.semi1, {"", ""}, ""},
      {s.semi1, {"11", "11"}, "Enter two different non-negative whole-number scores."},
      {s.semi1, {"011", "11"}, "Enter two different non-negative whole-number scores."},
      {s.semi1, {"1.5", "3"}, "Enter two different non-negative whole-number scores."},
      {s.semi1, {"-2", "3"}, "Enter two different non-negative whole-number scores."},
      {final, {"11", "3"}, "This playoff match is not ready for a result."},
  };
  for (const Case& c : cases) {
    const PlayoffDrafts drafts = {{c.matchId, c.draft}};
    const PlayoffSave save = savePlayoff(s.t, drafts, c.matchId);
    EXPECT_EQ(save.outcome.error, c.error) << c.draft.scoreA << "-" << c.draft.scoreB;
    EXPECT_FALSE(save.outcome.tournament);
    EXPECT_EQ(save.outcome.notice, "");
    EXPECT_EQ(save.drafts, drafts) << "the draft stays";
  }
  // No draft at all behaves like an empty one: no tournament and no error.
  const PlayoffSave noDraft = savePlayoff(s.t, {}, s.semi1);
  EXPECT_FALSE(noDraft.outcome.tournament);
  EXPECT_EQ(noDraft.outcome.error, "");
}

TEST(SavePlayoff, CorrectionAfterTheFinalAsksNamingTheClearedMatchesThenClearsThem) {
  Tournament t = generated().t;
  PlayoffDrafts drafts;
  // Plays position 0 of a stage and stores the result in t for the next step. It also checks that
  // playing forward asks nothing, since no later result exists yet. A failed ASSERT_TRUE leaves
  // only the lambda, not the test.
  auto play = [&](const std::string& stage, const char* a, const char* b) {
    const std::string id = *matchNamed(t, stage, 0).id;
    drafts = {{id, {a, b}}};
    EXPECT_EQ(savePlayoffQuestion(t, drafts, id), std::nullopt) << stage;
    const PlayoffSave save = savePlayoff(t, drafts, id);
    ASSERT_TRUE(save.outcome.tournament) << save.outcome.error;
    t = *save.outcome.tournament;
  };
  play("Semifinals", "11", "3");  // aces beat dinks
  const std::string semi2 = *matchNamed(t, "Semifinals", 1).id;
  // The second semifinal is at position 1, which play does not reach, so it is saved by hand.
  drafts = {{semi2, {"11", "9"}}};  // cobras beat birdies
  t = *savePlayoff(t, drafts, semi2).outcome.tournament;
  // Aces beat Cobras in the final, then Birdies beat Dinks for third place. Both later matches now
  // hold results that a correction can clear.
  play("Finals", "11", "5");
  play("Third Place", "7", "11");

  const std::string semi1 = *matchNamed(t, "Semifinals", 0).id;
  // The same winner: nothing later changes, nothing is asked.
  EXPECT_EQ(savePlayoffQuestion(t, {{semi1, {"11", "9"}}}, semi1), std::nullopt);
  // Invalid or missing drafts ask nothing either (saving refuses them).
  EXPECT_EQ(savePlayoffQuestion(t, {{semi1, {"9", "9"}}}, semi1), std::nullopt);
  EXPECT_EQ(savePlayoffQuestion(t, {}, semi1), std::nullopt);

  // Turning 11-3 into 9-11 makes Dinks the winner, so both later matches get a different team and
  // their results no longer apply.
  drafts = {{semi1, {"9", "11"}}};
  EXPECT_EQ(savePlayoffQuestion(t, drafts, semi1),
            "Changing this result clears the recorded results of Finals and Third Place. "
            "Continue?");
  const PlayoffSave corrected = savePlayoff(t, drafts, semi1);
  ASSERT_TRUE(corrected.outcome.tournament);
  const Tournament& next = *corrected.outcome.tournament;
  // Only side A changes in both matches. Cobras and Birdies come from the second semifinal, which
  // was not corrected.
  EXPECT_EQ(sides(matchNamed(next, "Finals", 0)), "dinks v cobras");
  EXPECT_EQ(sides(matchNamed(next, "Third Place", 0)), "aces v birdies");
  // Both matches must be playable again: scheduled, without a winner and without the old score.
  for (const char* stage : {"Finals", "Third Place"}) {
    EXPECT_EQ(matchNamed(next, stage, 0).status, "scheduled") << stage;
    EXPECT_FALSE(matchNamed(next, stage, 0).winnerId) << stage;
    EXPECT_FALSE(matchNamed(next, stage, 0).scoreA) << stage;
  }
  EXPECT_TRUE(linkFaults(next.playoffMatches).empty());
}

}  // namespace
}  // namespace kovarra
