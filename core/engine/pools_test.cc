/*
 * Exercises the shuffle, the pool names, the deal and the membership lookup. Tests that expect an
 * exact order use constant or scripted draws, while those that check only sizes, names,
 * identifiers or errors use seeded ones. The helpers at the top build minimal teams, and poolSizes
 * counts a finished deal by pool id.
 */
#include "core/engine/pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "core/engine/pools_test_support.h"

namespace kovarra {
namespace {

using Ids = std::vector<std::string>;

std::vector<Team> teamsNamed(const Ids& ids) {
  std::vector<Team> teams;
  for (const std::string& id : ids) {
    Team team;
    team.id = id;
    // Matches the division the tests pass to createPools, which deals whatever teams it is given
    // without looking at this field.
    team.divisionId = "d";
    teams.push_back(team);
  }
  return teams;
}

// Gives "t0", "t1" and so on; a count of 0 gives an empty list, which the refusal cases use for a
// division without teams.
Ids numberedIds(int count) {
  Ids ids;
  for (int i = 0; i < count; ++i) ids.push_back("t" + std::to_string(i));
  return ids;
}

// At step i the product falls just short of i + 1, so its floor is i and no swap happens.
TEST(ShuffleList, ADrawJustBelowOneKeepsTheOrder) {
  EXPECT_EQ(shuffleList(Ids{"a", "b", "c", "d", "e"}, justBelowOne()),
            (Ids{"a", "b", "c", "d", "e"}));
}

// Each step swaps position i with position 0: e b c d a, then d b c e a, c b d e a and b c d e a.
TEST(ShuffleList, ADrawOfZeroMovesTheFirstToTheEnd) {
  EXPECT_EQ(shuffleList(Ids{"a", "b", "c", "d", "e"}, constantSource(0)),
            (Ids{"b", "c", "d", "e", "a"}));
}

TEST(ShuffleList, SwapsFromTheLastPositionDown) {
  // i = 2 draws floor(0.5 × 3) = 1: a c b; i = 1 draws floor(0.4 × 2) = 0: c a b.
  EXPECT_EQ(shuffleList(Ids{"a", "b", "c"}, scriptedSource({0.5, 0.4})), (Ids{"c", "a", "b"}));
}

TEST(ShuffleList, ShufflesTeamsAsWellAsIdentifiers) {
  const std::vector<Team> shuffled = shuffleList(teamsNamed({"a", "b", "c"}), constantSource(0));
  ASSERT_EQ(shuffled.size(), 3u);
  // The zero draws give c b a and then b c a, so "b" leads and "a" is last.
  EXPECT_EQ(shuffled[0].id, "b");
  EXPECT_EQ(shuffled[2].id, "a");
}

// Counting the draws shows that lists too short to shuffle leave the random source where it was.
TEST(ShuffleList, EmptyAndSingleListsNeedNoDraw) {
  int draws = 0;
  const RandomSource counting = [&draws] {
    ++draws;
    return 0.0;
  };
  EXPECT_TRUE(shuffleList(Ids{}, counting).empty());
  EXPECT_EQ(shuffleList(Ids{"a"}, counting), Ids{"a"});
  EXPECT_EQ(draws, 0);
}

TEST(ShuffleList, EverySeededShuffleIsAPermutation) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    // Lengths run from 0 to 12, so empty and single-item lists are covered too.
    const Ids ids = numberedIds(static_cast<int>(seed % 13));
    Ids shuffled = shuffleList(ids, seededSource(seed));
    std::sort(shuffled.begin(), shuffled.end());
    // The numbered ids need sorting as well, because "t10" comes before "t2" as text.
    Ids sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted) << "seed " << seed;
  }
}

TEST(ShuffleList, ADrawOutsideTheUnitRangeStaysInsideTheList) {
  const Ids ids{"a", "b", "c", "d"};
  // 1.0, 7.5 and infinity are held to i, while -0.5 and NaN are held to 0. Losing or repeating an
  // item would show once the result is sorted, as ids is already in order.
  for (double draw : {1.0, 7.5, -0.5, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    Ids shuffled = shuffleList(ids, constantSource(draw));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, ids) << "draw " << draw;
  }
  EXPECT_EQ(shuffleIndex(1.0, 3), 3u);
  EXPECT_EQ(shuffleIndex(-1.0, 3), 0u);
}

TEST(PoolName, WritesTheIndexInBijectiveBase26) {
  // The cases sit on both sides of each change in length. One and two letters give 26 + 676 = 702
  // names, so index 701 is the last of them, and another 17576 names take three letters up to
  // index 18277.
  const std::vector<std::pair<std::size_t, std::string>> cases{
      {0, "Pool A"},     {1, "Pool B"},       {25, "Pool Z"},      {26, "Pool AA"},
      {27, "Pool AB"},   {51, "Pool AZ"},     {52, "Pool BA"},     {701, "Pool ZZ"},
      {702, "Pool AAA"}, {18277, "Pool ZZZ"}, {18278, "Pool AAAA"}};
  for (const auto& [index, name] : cases) EXPECT_EQ(poolName(index), name) << index;
}

// Relies on the pools having distinct identifiers; two pools sharing one would both count the same
// memberships.
std::vector<std::size_t> poolSizes(const NewPools& created) {
  std::vector<std::size_t> sizes;
  for (const Pool& p : created.pools) {
    sizes.push_back(static_cast<std::size_t>(
        std::count_if(created.memberships.begin(), created.memberships.end(),
                      [&](const PoolMembership& m) { return m.poolId == p.id; })));
  }
  return sizes;
}

TEST(CreatePools, TenTeamsInThreePoolsGiveFourThreeAndThree) {
  const Result<NewPools> created =
      createPools("d", teamsNamed(numberedIds(10)), 3, seededSource(7), countingIds());
  ASSERT_TRUE(created.ok()) << created.error();
  const NewPools& p = created.value();
  ASSERT_EQ(p.pools.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.pools[i].name, poolName(i));
    EXPECT_EQ(p.pools[i].sortOrder, static_cast<double>(i));
    EXPECT_EQ(p.pools[i].divisionId, "d");
  }
  // Deals 0, 3, 6 and 9 land in the first pool, which is why it gets the fourth team.
  EXPECT_EQ(poolSizes(p), (std::vector<std::size_t>{4, 3, 3}));
  std::set<std::string> members;
  for (const PoolMembership& m : p.memberships) members.insert(*m.teamId);
  // Sizes that add up to 10 together with 10 distinct ids mean that no team was dealt twice or
  // left out.
  EXPECT_EQ(members.size(), 10u);
}

TEST(CreatePools, DealsTheShuffledTeamsRoundThePoolsInDealingOrder) {
  const Result<NewPools> created =
      createPools("d", teamsNamed({"a", "b", "c", "d", "e"}), 2, justBelowOne(), countingIds());
  ASSERT_TRUE(created.ok());
  const NewPools& p = created.value();
  const std::string& poolA = *p.pools[0].id;
  const std::string& poolB = *p.pools[1].id;
  std::vector<std::pair<std::string, std::string>> dealt;
  for (const PoolMembership& m : p.memberships) dealt.emplace_back(*m.poolId, *m.teamId);
  EXPECT_EQ(dealt, (std::vector<std::pair<std::string, std::string>>{
                       {poolA, "a"}, {poolB, "b"}, {poolA, "c"}, {poolB, "d"}, {poolA, "e"}}));
}

TEST(CreatePools, EachPoolGetsANewIdentifierOfKindPool) {
  IdentifierSource fallback;  // no UUID source: the kind word leads
  // With the time fixed, the four identifiers share a prefix and can differ only in what follows
  // it, which the set of four checks.
  fallback.nowMillis = 1714650000000;
  fallback.random = seededSource(3);
  const Result<NewPools> created =
      createPools("d", teamsNamed(numberedIds(4)), 4, seededSource(1), fallback);
  ASSERT_TRUE(created.ok());
  std::set<std::string> ids;
  for (const Pool& p : created.value().pools) {
    // Finding the prefix at position 0 with rfind is a starts-with test.
    EXPECT_EQ(p.id->rfind("pool-1714650000000-", 0), 0u) << *p.id;
    ids.insert(*p.id);
  }
  EXPECT_EQ(ids.size(), 4u);
}

TEST(CreatePools, TwentyEightPoolsRunFromPoolAToPoolAB) {
  // 28 is the smallest count that reaches a second two-letter name.
  const Result<NewPools> created =
      createPools("d", teamsNamed(numberedIds(28)), 28, seededSource(5), countingIds());
  ASSERT_TRUE(created.ok());
  const std::vector<Pool>& pools = created.value().pools;
  EXPECT_EQ(pools[0].name, "Pool A");
  EXPECT_EQ(pools[25].name, "Pool Z");
  EXPECT_EQ(pools[26].name, "Pool AA");
  EXPECT_EQ(pools[27].name, "Pool AB");
  // As many pools as teams: one team each.
  EXPECT_EQ(poolSizes(created.value()), std::vector<std::size_t>(28, 1));
}

// The upper limit is the larger of 1 and the team count, so one pool is accepted here and simply
// gets no memberships.
TEST(CreatePools, OnePoolForADivisionWithoutTeamsIsAllowed) {
  const Result<NewPools> created = createPools("d", {}, 1, seededSource(1), countingIds());
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(created.value().pools.size(), 1u);
  EXPECT_TRUE(created.value().memberships.empty());
}

TEST(CreatePools, RefusesCountsItCannotDeal) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string atLeastOne = "A division needs at least one pool.";
  const std::string tooMany = "A division cannot have more pools than teams.";
  const std::string whole = "The number of pools must be a whole number.";
  // Some counts break two rules, and the expected sentence fixes which check comes first: 0.5 is
  // reported as too few and 3.5 for three teams as too many, though neither is whole. Two pools
  // for no teams is over the limit of 1.
  const std::vector<std::tuple<double, int, std::string>> cases{
      {0, 3, atLeastOne}, {-2, 3, atLeastOne}, {0.5, 3, atLeastOne}, {-inf, 3, atLeastOne},
      {4, 3, tooMany},    {2, 0, tooMany},     {3.5, 3, tooMany},    {inf, 3, tooMany},
      {2.5, 10, whole},   {nan, 10, whole},    {1.0000001, 3, whole}};
  for (const auto& [count, teams, sentence] : cases) {
    const Result<NewPools> created =
        createPools("d", teamsNamed(numberedIds(teams)), count, seededSource(1), countingIds());
    ASSERT_FALSE(created.ok()) << count << " pools, " << teams << " teams";
    EXPECT_EQ(created.error(), sentence) << count << " pools, " << teams << " teams";
  }
}

TEST(PoolTeams, ListsThePoolsMembersInTheOrderOfTheTeamList) {
  // The memberships name "c" before "a", so the expected a, c can only come from the order of the
  // team list.
  std::vector<PoolMembership> memberships(4);
  memberships[0].poolId = "p";
  memberships[0].teamId = "c";
  memberships[1].poolId = "q";
  memberships[1].teamId = "b";
  memberships[2].poolId = "p";
  memberships[2].teamId = "a";
  memberships[3].poolId = "p";
  memberships[3].teamId = "gone";  // names no team
  const std::vector<Team> teams = poolTeams("p", memberships, teamsNamed({"a", "b", "c"}));
  Ids ids;
  for (const Team& t : teams) ids.push_back(*t.id);
  EXPECT_EQ(ids, (Ids{"a", "c"}));
}

}  // namespace
}  // namespace kovarra
