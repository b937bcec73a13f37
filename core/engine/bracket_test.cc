/*
 * Exercises bracket building, result recording, corrections, byes and rebuilding on brackets made
 * from invented standings. Team names carry pool letter and rank, so an expected pairing reads as
 * "A1 v B2", and tests find matches by stage and position instead of fixed identifiers. Where a
 * result may feed a bye, a test calls recordPlayoffResult and then advanceByes, the order the
 * engine needs. References taken with find point into the bracket under test and show later
 * changes, since both calls edit matches in place and never resize the list.
 */
#include "core/engine/bracket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "core/engine/bracket_correction.h"
#include "core/engine/bracket_test_support.h"
#include "core/model/match_state.h"

namespace kovarra {
namespace {

using testing::linkFaults;
using testing::sequentialIds;

// Standings of pools named "Pool A", "Pool B", ... with the given team
// counts; the team of rank r in Pool A is "A{r}".
std::vector<PoolStandings> standingsOf(std::vector<int> sizes) {
  std::vector<PoolStandings> pools;
  for (std::size_t p = 0; p < sizes.size(); ++p) {
    // The pool's index is added to 'A', so index 2 becomes "C"; this gives letters for up to 26
    // pools.
    const std::string letter(1, static_cast<char>('A' + p));
    PoolStandings pool{"pool-" + letter, "Pool " + letter, {}, {}};
    // Ranks run from 1 without gaps or ties, so the seed of a given rank can be predicted from the
    // pool sizes alone.
    for (int r = 1; r <= sizes[p]; ++r) {
      StandingsRow row;
      row.teamId = letter + std::to_string(r);
      row.poolId = pool.poolId;
      row.poolName = pool.poolName;
      row.rank = r;
      pool.rows.push_back(row);
    }
    pools.push_back(pool);
  }
  return pools;
}

// Passing no count leaves the setting missing, which puts the default to the test. The name
// matters as well: some refusals are expected to begin with "Mixed Open: ".
Division divisionWith(std::optional<double> playoffTeamCount) {
  Division d;
  d.id = "d1";
  d.name = "Mixed Open";
  d.playoffTeamCount = playoffTeamCount;
  return d;
}

// Each call starts its own identifier source. A test that joins several brackets into one list
// must share one source instead, as the rebuild test does.
std::vector<PlayoffMatch> build(double playoffTeamCount, std::vector<int> sizes) {
  Result<std::vector<PlayoffMatch>> bracket =
      buildBracket(divisionWith(playoffTeamCount), standingsOf(sizes), sequentialIds());
  EXPECT_TRUE(bracket.ok()) << bracket.error();
  // A failed build is reported above and then yields an empty list, so the value of a failed
  // result is never read.
  return bracket.ok() ? bracket.value() : std::vector<PlayoffMatch>{};
}

// Returns a reference into `bracket`, so callers must not pass a temporary or resize the list
// while they hold it.
const PlayoffMatch& find(const std::vector<PlayoffMatch>& bracket, const std::string& stage,
                         int position) {
  for (const PlayoffMatch& m : bracket) {
    if (m.stage == stage && m.bracketPosition == position) return m;
  }
  ADD_FAILURE() << "no " << stage << " " << position;
  // Static, so that the reference returned after a failed search still refers to a living object.
  static const PlayoffMatch none;
  return none;
}

std::string idOf(const std::vector<PlayoffMatch>& bracket, const std::string& stage, int position) {
  return find(bracket, stage, position).id.value_or("");
}

// "A1 v B2" for a match's two sides, "-" for an unknown side.
std::string sides(const PlayoffMatch& m) {
  return m.teamAId.value_or("-") + " v " + m.teamBId.value_or("-");
}

TEST(BracketSize, IsTheSmallestPowerOfTwoHoldingTheCount) {
  // Counts up to 1 never enter the doubling loop. 3, 5, 9 and 33 each lie just past a power of two
  // and must go up to the next one; 256 is the largest count a bracket accepts.
  const std::vector<std::pair<int, int>> cases = {{-3, 1}, {0, 1}, {1, 1},  {2, 2},   {3, 4},
                                                  {5, 8},  {8, 8}, {9, 16}, {33, 64}, {256, 256}};
  for (const auto& [count, size] : cases) EXPECT_EQ(bracketSize(count), size) << count;
}

TEST(StageName, NamesRoundsByDistanceFromTheFinal) {
  struct Case {
    int roundIndex, roundCount;
    const char* stage;
  };
  // The same index gives different names as the round count grows: index 0 is the final of one
  // round but an opening round of five. Six rounds have two opening rounds, at distances 5 and 4
  // from the final.
  const Case cases[] = {
      {0, 1, "Finals"},        {0, 2, "Semifinals"},    {1, 2, "Finals"},
      {0, 3, "Quarterfinals"}, {0, 4, "Round of 16"},   {0, 5, "Opening Round"},
      {1, 5, "Round of 16"},   {0, 6, "Opening Round"}, {1, 6, "Opening Round"},
      {2, 6, "Round of 16"},   {5, 6, "Finals"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stageName(c.roundIndex, c.roundCount), c.stage)
        << c.roundIndex << "/" << c.roundCount;
  }
}

// Reversing the even ranks spreads the seeds: pool A gets seeds 1, 6 and 7, pool B gets 2, 5 and
// 8, and pool C gets 3, 4 and 9.
TEST(PlayoffSeeds, SnakeThroughThreePoolsRankByRank) {
  const std::vector<Seed> seeds = playoffSeeds(standingsOf({3, 3, 3}), 9);
  std::vector<std::string> labels;
  for (const Seed& s : seeds) labels.push_back(s.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Pool A #1", "Pool B #1", "Pool C #1", "Pool C #2",
                                              "Pool B #2", "Pool A #2", "Pool A #3", "Pool B #3",
                                              "Pool C #3"}));
  // The fourth seed is the first one taken in reverse order, so this shows that team and pool
  // identifiers turn around together with the label.
  EXPECT_EQ(seeds[3].teamId, "C2");
  EXPECT_EQ(seeds[3].poolId, "pool-C");
}

TEST(PlayoffSeeds, StopsAtTheWantedCountAndSkipsShortPools) {
  struct Case {
    std::vector<int> sizes;
    std::size_t wanted;
    std::vector<std::string> teams;
  };
  // In the {1, 3} case rank 2 is read from B back to A. A has no second row, so B2 takes seed 3
  // and B3 follows at rank 3.
  const Case cases[] = {
      {{3, 3, 3}, 4, {"A1", "B1", "C1", "C2"}},
      // Pool A has one team: rank 2 and 3 skip it.
      {{1, 3}, 4, {"A1", "B1", "B2", "B3"}},
      // Fewer teams than wanted: every team, no more.
      {{2, 1}, 8, {"A1", "B1", "A2"}},
      {{}, 2, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> teams;
    for (const Seed& s : playoffSeeds(standingsOf(c.sizes), c.wanted)) teams.push_back(s.teamId);
    EXPECT_EQ(teams, c.teams);
  }
}

TEST(BuildBracket, FirstRoundPairsSeedNWithSeedSizeMinusN) {
  struct Case {
    double count;
    std::vector<int> sizes;
    std::string stage;
    std::vector<std::string> pairs;
  };
  // With three pools the seeds are A1, B1, C1, C2, B2, A2, A3, B3. Pairing first with last gives
  // A1 v B3, B1 v A3, C1 v A2 and C2 v B2, each across two pools.
  const Case cases[] = {
      // One pool of eight: 1–8, 2–7, 3–6, 4–5.
      {8, {8}, "Quarterfinals", {"A1 v A8", "A2 v A7", "A3 v A6", "A4 v A5"}},
      // Three pools: no first-round match within a pool, so no seed moves.
      {8, {3, 3, 3}, "Quarterfinals", {"A1 v B3", "B1 v A3", "C1 v A2", "C2 v B2"}},
      // Two pools of four, four teams: seed 4 (A2) and seed 3 (B2) trade
      // places so that no semifinal is a pool rematch.
      {4, {4, 4}, "Semifinals", {"A1 v B2", "B1 v A2"}},
      // Two pools of four, eight teams: A4 trades with the nearest seed of the
      // other pool (B4), B3 with A3.
      {8, {4, 4}, "Quarterfinals", {"A1 v B4", "B1 v A4", "B2 v A3", "A2 v B3"}},
      // Two pools of two, four teams: the same trade as with pools of four.
      {4, {2, 2}, "Semifinals", {"A1 v B2", "B1 v A2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pairs;
    for (const PlayoffMatch& m : build(c.count, c.sizes)) {
      // Every size here has at least two rounds, so round number 1 selects the first round alone
      // and leaves out the final and third place.
      if (m.roundNumber == 1) {
        EXPECT_EQ(m.stage, c.stage);
        EXPECT_EQ(m.isBye, false);
        pairs.push_back(sides(m));
      }
    }
    EXPECT_EQ(pairs, c.pairs);
  }
}

TEST(BuildBracket, TwoTeamsPlayOneFinalWithoutThirdPlace) {
  const std::vector<PlayoffMatch> bracket = build(2, {2, 2});
  // Stops the test when the list is empty, before the next line indexes it.
  ASSERT_EQ(bracket.size(), 1u);
  const PlayoffMatch& final = bracket[0];
  EXPECT_EQ(final.stage, "Finals");
  EXPECT_EQ(final.roundNumber, 1);
  EXPECT_EQ(final.bracketPosition, 0);
  EXPECT_EQ(final.status, "scheduled");
  EXPECT_EQ(final.matchType, "playoff");
  EXPECT_EQ(final.divisionId, "d1");
  EXPECT_EQ(sides(final), "A1 v B1");
  EXPECT_EQ(final.placeholderA, "Pool A #1");
  EXPECT_EQ(final.placeholderB, "Pool B #1");
  EXPECT_EQ(final.isBye, false);
  // With a single round there is no later match to feed, and no semifinals to supply a third-place
  // match, so both forward links stay unset.
  EXPECT_FALSE(final.winnerAdvancesToId);
  EXPECT_FALSE(final.loserAdvancesToId);
}

TEST(BuildBracket, EightTeamsLinkWinnersForwardAndSemifinalLosersToThirdPlace) {
  const std::vector<PlayoffMatch> bracket = build(8, {8});
  std::vector<std::string> order;
  for (const PlayoffMatch& m : bracket) {
    order.push_back(*m.stage + " " + std::to_string(static_cast<int>(*m.bracketPosition)) + " r" +
                    std::to_string(static_cast<int>(*m.roundNumber)));
  }
  // List order is part of what the builder promises: its own code finds the semifinals by counting
  // back from the final. The third-place match carries the final's round number, 3, but comes
  // after it.
  EXPECT_EQ(order,
            (std::vector<std::string>{"Quarterfinals 0 r1", "Quarterfinals 1 r1",
                                      "Quarterfinals 2 r1", "Quarterfinals 3 r1", "Semifinals 0 r2",
                                      "Semifinals 1 r2", "Finals 0 r3", "Third Place 0 r3"}));

  const PlayoffMatch& semi2 = find(bracket, "Semifinals", 1);
  // Labels count from 1 while positions count from 0: the semifinal at position 1 is fed by
  // positions 2 and 3, which read as quarterfinals 3 and 4.
  EXPECT_EQ(semi2.placeholderA, "Winner of Quarterfinals 3");
  EXPECT_EQ(semi2.placeholderB, "Winner of Quarterfinals 4");
  EXPECT_EQ(semi2.sourceMatchAId, idOf(bracket, "Quarterfinals", 2));
  EXPECT_EQ(find(bracket, "Quarterfinals", 3).winnerAdvancesToId, semi2.id);
  EXPECT_EQ(find(bracket, "Quarterfinals", 3).winnerSlot, "B");
  EXPECT_EQ(find(bracket, "Finals", 0).placeholderA, "Winner of Semifinals 1");
  EXPECT_EQ(find(bracket, "Finals", 0).placeholderB, "Winner of Semifinals 2");

  const PlayoffMatch& third = find(bracket, "Third Place", 0);
  EXPECT_EQ(third.placeholderA, "Loser of Semifinal 1");
  EXPECT_EQ(third.placeholderB, "Loser of Semifinal 2");
  EXPECT_EQ(third.sourceMatchAId, idOf(bracket, "Semifinals", 0));
  EXPECT_EQ(third.sourceMatchBId, semi2.id);
  EXPECT_EQ(find(bracket, "Semifinals", 0).loserAdvancesToId, third.id);
  EXPECT_EQ(find(bracket, "Semifinals", 0).loserSlot, "A");
  EXPECT_EQ(semi2.loserSlot, "B");
  // Tests that the flag is absent, not that it is false; matches after the first round are created
  // without it.
  EXPECT_FALSE(third.isBye);
  EXPECT_TRUE(linkFaults(bracket).empty());
}

TEST(BuildBracket, ThreeTeamsGiveSeedOneAByeIntoTheFinal) {
  // Three teams need four places. Seed 4 is missing, so A1 meets a bye while A2 and A3 play the
  // other semifinal.
  std::vector<PlayoffMatch> bracket = build(3, {3});
  const PlayoffMatch& semi1 = find(bracket, "Semifinals", 0);
  EXPECT_EQ(sides(semi1), "A1 v -");
  EXPECT_EQ(semi1.placeholderB, "BYE");
  EXPECT_EQ(semi1.isBye, true);
  EXPECT_EQ(semi1.status, "completed");
  EXPECT_EQ(semi1.winnerId, "A1");
  // A match decided without scores is how the correction code recognises that there is no loser to
  // send on.
  EXPECT_FALSE(semi1.scoreA);
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "A1 v -");

  // Regression: the first semifinal has no loser, so the third-place match
  // used to wait for ever for its side A and the bracket could not be
  // finished. Third place now goes to the second semifinal's loser.
  const PlayoffMatch& third = find(bracket, "Third Place", 0);
  EXPECT_EQ(third.placeholderA, "BYE");
  EXPECT_EQ(third.status, "scheduled");
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 1), 11, 5).ok());
  // Recording put A3 into the third-place match but did not decide it; this call awards the place
  // by the bye.
  advanceByes(bracket);
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "A1 v A2");
  EXPECT_EQ(sides(third), "- v A3");
  EXPECT_EQ(third.status, "completed");
  EXPECT_EQ(third.winnerId, "A3");
  EXPECT_FALSE(third.scoreA);
  // Side A never gets a team, so the readiness check refuses a played result even though the match
  // is already decided.
  EXPECT_EQ(recordPlayoffResult(bracket, idOf(bracket, "Third Place", 0), 11, 5).error(),
            "This playoff match is not ready for a result.");

  // Correcting the second semifinal moves third place to the other team,
  // and nothing with scores is cleared on the way.
  EXPECT_TRUE(resultsClearedBy(bracket, idOf(bracket, "Semifinals", 1), 5, 11).empty());
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 1), 5, 11).ok());
  // The correction took A3 out and set the third-place match back to scheduled, then put A2 in.
  // Without this call it would stay undecided.
  advanceByes(bracket);
  EXPECT_EQ(third.winnerId, "A2");
  EXPECT_EQ(third.status, "completed");
  EXPECT_TRUE(linkFaults(bracket).empty());
}

TEST(BuildBracket, TwoTeamsInFourPlacesLeaveNoThirdPlaceToPlay) {
  // Both semifinals are byes: the final is ready at once and the third-place
  // match, which can never receive a team, is decided empty.
  const std::vector<PlayoffMatch> bracket = build(4, {2});
  // Seeds 1 and 2 each meet a missing seed, so both reach the final during the build, before any
  // result is recorded.
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "A1 v A2");
  const PlayoffMatch& third = find(bracket, "Third Place", 0);
  EXPECT_EQ(third.status, "completed");
  EXPECT_FALSE(third.winnerId);
  EXPECT_EQ(third.placeholderA, "BYE");
  EXPECT_EQ(third.placeholderB, "BYE");
}

TEST(BuildBracket, FiveTeamsAdvanceTheTopThreeSeedsAtOnce) {
  const std::vector<PlayoffMatch> bracket = build(5, {5});
  // Seeds 1, 2 and 3 face seeds 8, 7 and 6, none of which exist with five teams. Only seeds 4 and
  // 5 have each other to play.
  for (int position = 0; position < 3; ++position) {
    const PlayoffMatch& m = find(bracket, "Quarterfinals", position);
    EXPECT_EQ(m.isBye, true);
    EXPECT_EQ(m.status, "completed");
    EXPECT_EQ(m.winnerId, "A" + std::to_string(position + 1));
  }
  const PlayoffMatch& open = find(bracket, "Quarterfinals", 3);
  EXPECT_EQ(sides(open), "A4 v A5");
  EXPECT_EQ(open.isBye, false);
  EXPECT_EQ(open.status, "scheduled");
  EXPECT_EQ(sides(find(bracket, "Semifinals", 0)), "A1 v A2");
  // Side B waits for the one quarterfinal that is really played, so this semifinal must not be
  // treated as a bye.
  EXPECT_EQ(sides(find(bracket, "Semifinals", 1)), "A3 v -");
}

TEST(BuildBracket, MorePlacesThanTeamsDecideTheEmptyMatchAndPlayToTheFinal) {
  // Regression: three teams with eight places left "BYE" against "BYE"
  // scheduled for ever and the second semifinal without its side B, so no
  // champion could be recorded.
  std::vector<PlayoffMatch> bracket = build(8, {3});
  // Position 3 pairs seeds 4 and 5, both missing with three teams, so neither side will ever hold
  // a team.
  const PlayoffMatch& empty = find(bracket, "Quarterfinals", 3);
  EXPECT_EQ(empty.placeholderA, "BYE");
  EXPECT_EQ(empty.placeholderB, "BYE");
  EXPECT_EQ(empty.isBye, true);
  EXPECT_EQ(empty.status, "completed");
  EXPECT_FALSE(empty.winnerId);
  EXPECT_EQ(sides(find(bracket, "Semifinals", 0)), "A1 v A2");
  // The second semifinal takes A3 as a bye straight into the final.
  const PlayoffMatch& semi2 = find(bracket, "Semifinals", 1);
  EXPECT_EQ(semi2.placeholderB, "BYE");
  EXPECT_EQ(semi2.status, "completed");
  EXPECT_EQ(semi2.winnerId, "A3");
  EXPECT_FALSE(semi2.scoreA);
  // Side A is still open because A1 and A2 have yet to play their semifinal; only the bye side has
  // reached the final.
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "- v A3");
  EXPECT_TRUE(linkFaults(bracket).empty());

  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 0), 11, 7).ok());
  advanceByes(bracket);
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "A1 v A3");
  // The second semifinal was a bye, so third place goes to the first one's loser.
  EXPECT_EQ(find(bracket, "Third Place", 0).winnerId, "A2");
  // No advanceByes call follows, because the final feeds no other match.
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Finals", 0), 8, 11).ok());
  EXPECT_EQ(find(bracket, "Finals", 0).winnerId, "A3");
}

TEST(BuildBracket, AnEmptyQuarterOfTheBracketWaitsForThePlayedSideThenAdvancesIt) {
  // Six teams in sixteen places: quarterfinal 4 is decided empty, so the
  // second semifinal sends the winner of quarterfinal 3 on once it is played.
  std::vector<PlayoffMatch> bracket = build(16, {6});
  // Seeds 1 to 6 have byes in the first round, and its positions 6 and 7 have no team at all.
  // Those two feed quarterfinal 4, which is therefore decided empty in turn.
  EXPECT_EQ(find(bracket, "Quarterfinals", 3).status, "completed");
  const std::string quarter3 = idOf(bracket, "Quarterfinals", 2);
  EXPECT_EQ(sides(find(bracket, "Quarterfinals", 2)), "A5 v A6");
  const PlayoffMatch& semi2 = find(bracket, "Semifinals", 1);
  EXPECT_EQ(semi2.placeholderB, "BYE");
  // One side reads "BYE", but the match stays open until the team for its other side is known.
  EXPECT_EQ(semi2.status, "scheduled");
  ASSERT_TRUE(recordPlayoffResult(bracket, quarter3, 4, 11).ok());
  advanceByes(bracket);
  // The semifinal is decided by advanceByes alone; the only result recorded so far is that of
  // quarterfinal 3.
  EXPECT_EQ(semi2.status, "completed");
  EXPECT_EQ(semi2.winnerId, "A6");
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "- v A6");

  // Correcting quarterfinal 3 withdraws A6 from the bye and the final, and
  // the bye then sends A5 on; nothing had scores, so nothing is named.
  EXPECT_TRUE(resultsClearedBy(bracket, quarter3, 11, 4).empty());
  ASSERT_TRUE(recordPlayoffResult(bracket, quarter3, 11, 4).ok());
  // Recording has emptied the semifinal and the final of A6 and put A5 into the semifinal; this
  // call then carries A5 on to the final.
  advanceByes(bracket);
  EXPECT_EQ(semi2.winnerId, "A5");
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "- v A5");
}

TEST(BuildBracket, OneTeamWinsItsByeFinalAtOnce) {
  // The count of 2 passes the check though only one team exists, so the final itself becomes a bye
  // and has its winner from the start.
  const std::vector<PlayoffMatch> bracket = build(2, {1});
  ASSERT_EQ(bracket.size(), 1u);
  EXPECT_EQ(bracket[0].stage, "Finals");
  EXPECT_EQ(bracket[0].isBye, true);
  EXPECT_EQ(bracket[0].status, "completed");
  EXPECT_EQ(bracket[0].winnerId, "A1");
}

TEST(BuildBracket, ThirtyTwoAndSixtyFourTeamsNameTheirEarlyRoundsOpeningRound) {
  const std::vector<std::pair<double, std::vector<std::string>>> cases = {
      {32,
       {"16 Opening Round", "8 Round of 16", "4 Quarterfinals", "2 Semifinals", "1 Finals",
        "1 Third Place"}},
      {64,
       {"32 Opening Round", "16 Opening Round", "8 Round of 16", "4 Quarterfinals", "2 Semifinals",
        "1 Finals", "1 Third Place"}},
  };
  for (const auto& [count, rounds] : cases) {
    // One pool exactly as large as the count fills every place, so no bye comes into these
    // brackets.
    const std::vector<PlayoffMatch> bracket = build(count, {static_cast<int>(count)});
    std::vector<std::pair<double, std::string>> seen;  // round number, stage
    std::map<std::pair<double, std::string>, int> sizes;
    for (const PlayoffMatch& m : bracket) {
      // The key needs the round number as well as the stage: 64 teams have two rounds called
      // "Opening Round", which the name alone would merge into one of 48 matches.
      const std::pair<double, std::string> key{*m.roundNumber, *m.stage};
      // The count is still 0 the first time a key appears, so `seen` keeps bracket order, which
      // the sorted map would lose.
      if (sizes[key]++ == 0) seen.push_back(key);
    }
    std::vector<std::string> described;
    for (const auto& key : seen) described.push_back(std::to_string(sizes[key]) + " " + key.second);
    EXPECT_EQ(described, rounds) << count;
    EXPECT_TRUE(linkFaults(bracket).empty());
  }
}

TEST(BuildBracket, RefusesCountsThatCannotMakeABracket) {
  struct Case {
    std::optional<double> count;
    const char* error;  // empty: accepted
  };
  // 1.5 is neither whole nor large enough, and expects the message about too few teams because
  // that check runs first. 257 is the first count over the limit, and 256 is accepted although the
  // standings hold only eight teams.
  const Case cases[] = {
      {1, "At least two teams are needed to create playoffs."},
      {0, "At least two teams are needed to create playoffs."},
      {-4, "At least two teams are needed to create playoffs."},
      {1.5, "At least two teams are needed to create playoffs."},
      {2.5, "Mixed Open: The number of playoff teams must be a whole number."},
      {257, "Mixed Open: The number of playoff teams cannot be more than 256."},
      {1e12, "Mixed Open: The number of playoff teams cannot be more than 256."},
      {std::nullopt, ""},  // the default, 2
      {256, ""},
  };
  for (const Case& c : cases) {
    Result<std::vector<PlayoffMatch>> bracket =
        buildBracket(divisionWith(c.count), standingsOf({4, 4}), sequentialIds());
    EXPECT_EQ(bracket.ok() ? "" : bracket.error(), c.error) << c.count.value_or(-1);
  }
  // A missing count falls back to two teams, which makes a single final and no third-place match.
  EXPECT_EQ(
      buildBracket(divisionWith(std::nullopt), standingsOf({4, 4}), sequentialIds()).value().size(),
      1u);
}

TEST(BuildBracket, WholeNumberRefusalWithoutADivisionNameIsTheBareSentence) {
  // 3.25 passes the lower limit, so the refusal comes from the whole-number check, one of those
  // that put the division's name in front.
  Division d = divisionWith(3.25);
  // A name made only of spaces is trimmed to nothing and counts as no name, so no stray ": " may
  // appear.
  d.name = "  ";
  EXPECT_EQ(checkedPlayoffTeamCount(d).error(),
            "The number of playoff teams must be a whole number.");
}

TEST(RecordPlayoffResult, MovesTheWinnerAndTheSemifinalLoserOn) {
  std::vector<PlayoffMatch> bracket = build(4, {4});
  const std::string semi1 = idOf(bracket, "Semifinals", 0);
  // The team on side B wins here, so the test would notice code that always advanced side A.
  ASSERT_TRUE(recordPlayoffResult(bracket, semi1, 6, 11).ok());
  const PlayoffMatch& played = find(bracket, "Semifinals", 0);
  EXPECT_EQ(played.status, "completed");
  EXPECT_EQ(played.winnerId, "A4");
  EXPECT_EQ(played.scoreA, 6);
  EXPECT_EQ(played.scoreB, 11);
  // Winner and loser both land on side A, the slot that the first semifinal feeds in the final and
  // in the third-place match.
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "A4 v -");
  EXPECT_EQ(sides(find(bracket, "Third Place", 0)), "A1 v -");
}

TEST(RecordPlayoffResult, RefusesTiesAndMatchesWithoutBothTeams) {
  std::vector<PlayoffMatch> bracket = build(4, {4});
  // A copy from before the calls, compared at the end to show that refused results left the
  // matches untouched.
  const std::vector<PlayoffMatch> before = bracket;
  struct Case {
    std::string matchId;
    double a, b;
    const char* error;
  };
  const Case cases[] = {
      {idOf(bracket, "Semifinals", 0), 11, 11, "Playoff scores cannot be tied."},
      // A tie is refused before readiness is checked.
      {idOf(bracket, "Finals", 0), 7, 7, "Playoff scores cannot be tied."},
      {idOf(bracket, "Finals", 0), 11, 7, "This playoff match is not ready for a result."},
      {"no-such-match", 11, 7, "This playoff match is not ready for a result."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordPlayoffResult(bracket, c.matchId, c.a, c.b).error(), c.error);
  }
  for (std::size_t i = 0; i < bracket.size(); ++i) {
    EXPECT_EQ(bracket[i].status, before[i].status);
    EXPECT_EQ(bracket[i].scoreA, before[i].scoreA);
  }
}

TEST(RecordPlayoffResult, SemifinalCorrectedAfterTheFinalClearsTheFinalAndThirdPlace) {
  // Regression: the corrected semifinal put its new winner into the final
  // but the final kept its scores and a winner no longer in the match.
  std::vector<PlayoffMatch> bracket = build(4, {4});
  const std::string semi1 = idOf(bracket, "Semifinals", 0);
  // A1 beats A4 here and A2 beats A3 next, so the final is A1 v A2 and the third-place match A4 v
  // A3, which A3 wins.
  ASSERT_TRUE(recordPlayoffResult(bracket, semi1, 11, 3).ok());                           // A1
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 1), 11, 9).ok());  // A2
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Finals", 0), 11, 8).ok());
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Third Place", 0), 5, 11).ok());

  // The question is answered on a copy of the bracket, so asking it changes nothing and the same
  // correction can be recorded afterwards.
  EXPECT_EQ(resultsClearedBy(bracket, semi1, 9, 11),
            (std::vector<std::string>{"Finals", "Third Place"}));
  // A correction that keeps the winner clears nothing.
  EXPECT_TRUE(resultsClearedBy(bracket, semi1, 11, 9).empty());
  // Only the semifinal's own score changes. With the winner unchanged no team is withdrawn, so the
  // later results stand.
  ASSERT_TRUE(recordPlayoffResult(bracket, semi1, 11, 9).ok());
  EXPECT_EQ(find(bracket, "Finals", 0).scoreA, 11);
  EXPECT_EQ(find(bracket, "Third Place", 0).winnerId, "A3");

  std::vector<std::string> cleared;
  ASSERT_TRUE(recordPlayoffResult(bracket, semi1, 9, 11, &cleared).ok());
  // The final and the third-place match both had scores, so both identifiers are reported.
  EXPECT_EQ(cleared.size(), 2u);
  EXPECT_EQ(find(bracket, "Semifinals", 0).winnerId, "A4");
  EXPECT_EQ(find(bracket, "Semifinals", 0).status, "completed");
  for (const char* stage : {"Finals", "Third Place"}) {
    const PlayoffMatch& m = find(bracket, stage, 0);
    EXPECT_EQ(m.status, "scheduled") << stage;
    EXPECT_FALSE(m.winnerId) << stage;
    EXPECT_FALSE(m.scoreA) << stage;
    EXPECT_FALSE(m.scoreB) << stage;
  }
  // Only side A changes: A2 came from the other semifinal and keeps its place, though the final
  // has to be played again.
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "A4 v A2");
  EXPECT_EQ(sides(find(bracket, "Third Place", 0)), "A1 v A3");
  EXPECT_TRUE(linkFaults(bracket).empty());
}

TEST(RecordPlayoffResult, ACorrectionSendsTheMatchesItChangesBackToTheQueue) {
  std::vector<PlayoffMatch> bracket = build(4, {4});
  const std::string semi1 = idOf(bracket, "Semifinals", 0);
  ASSERT_TRUE(recordPlayoffResult(bracket, semi1, 11, 3).ok());
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 1), 11, 9).ok());
  // The final was played on court 2; the third-place match is on deck at 3.
  PlayoffMatch* final = &bracket[0];
  // The test needs to write to the match, and find gives only read access, so it searches the list
  // itself.
  for (PlayoffMatch& m : bracket) {
    if (m.stage == "Finals") final = &m;
  }
  final->liveCourtNumber = 2;
  final->calledAt = final->onCourtAt = "2025-05-03T18:00:00.000Z";
  ASSERT_TRUE(recordPlayoffResult(bracket, final->id.value_or(""), 11, 8).ok());
  // Set by hand after recording, so that there is a result time for the correction to remove.
  final->resultAt = "2025-05-03T18:15:00.000Z";
  for (PlayoffMatch& m : bracket) {
    if (m.stage != "Third Place") continue;
    m.liveCourtNumber = 3;
    m.calledAt = "2025-05-03T18:10:00.000Z";
  }
  // This reaches both branches of withdrawTeam: the final was decided and loses its result, while
  // the third-place match was only called and is taken back from its court.
  ASSERT_TRUE(recordPlayoffResult(bracket, semi1, 9, 11).ok());
  for (const char* stage : {"Finals", "Third Place"}) {
    const PlayoffMatch& m = find(bracket, stage, 0);
    EXPECT_EQ(matchState(m), MatchState::kWaiting) << stage;
    EXPECT_FALSE(m.liveCourtNumber || m.calledAt || m.onCourtAt || m.resultAt) << stage;
  }
}

TEST(RecordPlayoffResult, QuarterfinalCorrectionClearsEverythingItsTeamsReachedRecursively) {
  std::vector<PlayoffMatch> bracket = build(8, {8});
  const std::string quarter1 = idOf(bracket, "Quarterfinals", 0);
  // Side A wins each time, so A1 to A4 go through and the semifinals become A1 v A2 and A3 v A4.
  for (int position = 0; position < 4; ++position) {
    ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Quarterfinals", position), 11, 2).ok());
  }
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 0), 11, 2).ok());  // A1
  // The second semifinal is played, the final not yet.
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Semifinals", 1), 2, 11).ok());  // A4
  ASSERT_TRUE(recordPlayoffResult(bracket, idOf(bracket, "Third Place", 0), 11, 2).ok());

  // The final is not named because it had no scores yet, although it loses A1 as well.
  // "Semifinals" carries a number because that stage has two matches; "Third Place" has one.
  EXPECT_EQ(resultsClearedBy(bracket, quarter1, 2, 11),
            (std::vector<std::string>{"Semifinals 1", "Third Place"}));
  ASSERT_TRUE(recordPlayoffResult(bracket, quarter1, 2, 11).ok());
  EXPECT_EQ(sides(find(bracket, "Semifinals", 0)), "A8 v A2");
  EXPECT_EQ(find(bracket, "Semifinals", 0).status, "scheduled");
  // A1 is withdrawn from the final; A4 stays as the second semifinal sent it.
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "- v A4");
  // A2 had won third place after losing to A1. With that semifinal undone it is withdrawn from
  // here, while A3, the loser of the other semifinal, stays.
  EXPECT_EQ(sides(find(bracket, "Third Place", 0)), "- v A3");
  EXPECT_FALSE(find(bracket, "Third Place", 0).winnerId);
  // The second semifinal is not fed by quarterfinal 1, so its result has to survive the
  // correction.
  EXPECT_EQ(find(bracket, "Semifinals", 1).scoreB, 11);
  EXPECT_TRUE(linkFaults(bracket).empty());
}

TEST(RecordPlayoffResult, LinkToAMissingMatchAdvancesNobody) {
  std::vector<PlayoffMatch> bracket = build(4, {4});
  bracket[0].winnerAdvancesToId = "gone";
  bracket[0].loserAdvancesToId = "also-gone";
  // The result is still accepted: a link that finds no match is passed over and does not make the
  // call fail.
  ASSERT_TRUE(recordPlayoffResult(bracket, *bracket[0].id, 11, 2).ok());
  EXPECT_EQ(sides(find(bracket, "Finals", 0)), "- v -");
  EXPECT_EQ(sides(find(bracket, "Third Place", 0)), "- v -");
}

TEST(AdvanceByes, DecidesAByeWithoutTeamsEmptyAndAdvancesFromEitherSide) {
  std::vector<PlayoffMatch> bracket = build(4, {4});
  PlayoffMatch& semi1 = bracket[0];
  PlayoffMatch& semi2 = bracket[1];
  // These edits build by hand a state that seeding does not produce here: one semifinal without
  // teams, and one whose only team is on side B.
  semi1.teamAId.reset();
  semi1.teamBId.reset();
  semi1.isBye = true;
  semi2.teamAId.reset();  // only side B present
  semi2.isBye = true;
  // A3 moves into the final first; then the first semifinal is decided empty, which makes the
  // final a bye for A3. One call has to follow the whole chain.
  advanceByes(bracket);
  EXPECT_EQ(semi1.status, "completed");
  EXPECT_FALSE(semi1.winnerId);
  EXPECT_EQ(semi2.status, "completed");
  EXPECT_EQ(semi2.winnerId, "A3");
  // The final's side A is empty, so A3 is champion by a bye.
  const PlayoffMatch& final = find(bracket, "Finals", 0);
  EXPECT_EQ(sides(final), "- v A3");
  EXPECT_EQ(final.placeholderA, "BYE");
  EXPECT_EQ(final.winnerId, "A3");
  // A bye sends no loser on.
  EXPECT_EQ(sides(find(bracket, "Third Place", 0)), "- v -");
}

TEST(RebuildUnplayedBracket, RebuildsOnlyWhileTheDivisionHasNoScore) {
  const IdentifierSource ids = sequentialIds();  // one source: identifiers never repeat
  const Division division = divisionWith(4);
  Division other = divisionWith(2);
  other.id = "d2";
  std::vector<PlayoffMatch> all = buildBracket(other, standingsOf({2, 2}), ids).value();
  const std::vector<PlayoffMatch> own = buildBracket(division, standingsOf({4}), ids).value();
  // The other division's single match stands at index 0 and this division's four matches follow,
  // which the indexes below rely on.
  all.insert(all.end(), own.begin(), own.end());
  const std::vector<PoolStandings> standings = standingsOf({2, 2});

  std::optional<std::vector<PlayoffMatch>> rebuilt =
      rebuildUnplayedBracket(all, division, standings, ids);
  ASSERT_TRUE(rebuilt);
  // One match kept from the other division and four new ones: two semifinals, the final and the
  // third-place match.
  ASSERT_EQ(rebuilt->size(), 5u);
  EXPECT_EQ((*rebuilt)[0].id, all[0].id);
  // Seeded from the new standings (two pools of two: A1 meets B2, not A2).
  EXPECT_EQ(sides((*rebuilt)[1]), "A1 v B2");
  std::set<std::string> oldIds;
  for (const PlayoffMatch& m : all) oldIds.insert(*m.id);
  // Starts at 1 because the match at index 0 was carried over and keeps its old identifier.
  for (std::size_t i = 1; i < rebuilt->size(); ++i) {
    EXPECT_EQ(oldIds.count(*(*rebuilt)[i].id), 0u) << "identifiers must be new";
  }

  std::vector<PlayoffMatch> scored = all;
  // A score of 0 on one side alone is enough to count as played, so the bracket must not be
  // rebuilt.
  scored[1].scoreB = 0;
  EXPECT_FALSE(rebuildUnplayedBracket(scored, division, standings, sequentialIds()));
  const std::vector<PlayoffMatch> otherOnly(all.begin(), all.begin() + 1);
  EXPECT_FALSE(rebuildUnplayedBracket(otherOnly, division, standings, sequentialIds()));
  // The division has an unplayed bracket here, but a count of 1 is refused by the builder, so no
  // rebuilt list comes back.
  EXPECT_FALSE(rebuildUnplayedBracket(all, divisionWith(1), standings, sequentialIds()));
}

// Plays every match that is ready, again and again, with random distinct
// scores, until nothing is left to play.
void playOut(std::vector<PlayoffMatch>& bracket, std::mt19937& engine) {
  std::uniform_int_distribution<int> score(0, 15);
  // Repeats while a pass has played something, because a result can fill a match that stands
  // earlier in the list than the one just played.
  for (bool played = true; played;) {
    played = false;
    for (PlayoffMatch& m : bracket) {
      if (m.status == "completed" || !m.teamAId || !m.teamBId) continue;
      int a = score(engine), b = score(engine);
      // Turns a tie into a win for side B, for example 7–7 into 7–8, since ties are refused.
      if (a == b) ++b;
      // A failed assertion leaves only this helper; the calling test goes on and meets an
      // unfinished bracket.
      ASSERT_TRUE(recordPlayoffResult(bracket, *m.id, a, b).ok());
      advanceByes(bracket);
      played = true;
    }
  }
}

TEST(BuildBracket, RandomBracketsHaveConsistentLinksAndPlayToOneChampion) {
  // Each round seeds its own engine with the loop number, so a failure can be repeated from the
  // seed shown in the trace.
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 engine(seed);
    std::vector<int> sizes(std::uniform_int_distribution<std::size_t>(1, 5)(engine));
    int teams = 0;
    // Draws a pool's size, stores it and adds it to the total in one expression. The total can be
    // below or above the count drawn next, so brackets with and without spare places both occur.
    for (int& size : sizes) teams += size = std::uniform_int_distribution<int>(1, 9)(engine);
    const int count = std::uniform_int_distribution<int>(2, 70)(engine);
    std::vector<PlayoffMatch> bracket = build(count, sizes);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(count) + " places, " +
                 std::to_string(teams) + " teams");
    const int size = bracketSize(count);
    // Single elimination in S places takes S − 1 matches, and the third-place match adds one from
    // four places up: eight places give 7 + 1 = 8.
    ASSERT_EQ(bracket.size(), static_cast<std::size_t>(size - 1 + (size >= 4 ? 1 : 0)));
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // faults themselves.
    EXPECT_EQ(linkFaults(bracket), std::vector<std::string>{});

    std::set<std::string> seeded;
    for (const PlayoffMatch& m : bracket) {
      if (m.roundNumber != 1 || m.stage == "Third Place") continue;
      for (const Text& team : {m.teamAId, m.teamBId}) {
        if (team) {
          EXPECT_TRUE(seeded.insert(*team).second) << "seeded twice";
        }
      }
    }
    // Seeding stops at the count or when the teams run out, whichever comes first, so no team is
    // lost or invented in between.
    EXPECT_EQ(seeded.size(), static_cast<std::size_t>(std::min(count, teams)));

    playOut(bracket, engine);
    const PlayoffMatch& final = find(bracket, "Finals", 0);
    // Whatever the byes, the bracket plays to one champion.
    ASSERT_TRUE(final.winnerId);
    // The champion has to be one of the teams seeded into the first round, not an identifier that
    // got in by some other way.
    EXPECT_EQ(seeded.count(*final.winnerId), 1u);
    if (teams >= count) {
      // Every bye has a team, so the whole bracket is decided.
      for (const PlayoffMatch& m : bracket) {
        const bool thirdPlaceOfThree = m.stage == "Third Place" && size == 4 && count == 3;
        if (!thirdPlaceOfThree) {
          EXPECT_EQ(m.status, "completed") << *m.stage;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kovarra
