/*
 * Runs each clearing operation on one shared fixture and compares the ids that remain. The fixture
 * is rebuilt from JSON through validateTournament, and the operations work on copies, so no test
 * affects another. Division d3 takes part in no operation, which makes its pool, team and draw the
 * control for what must survive. Expected lists follow fixture order, because erasing keeps the
 * order of what is left.
 */
#include "core/model/clearing.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/model/validate.h"

namespace kovarra {
namespace {

// Two divisions with pools, matches and playoff matches, and a third
// division with a recorded draw.
Tournament fixture() {
  // Match f2 names no team and reaches team a only through f1, which tests whether a whole bracket
  // is cleared. The draw belongs to d3 and the generation baseline to d1, so the two can be
  // checked separately.
  return validateTournament(boost::json::parse(R"({
    "id": "t", "name": "T", "date": "2025-05-03", "location": "", "courtCount": 2,
    "createdAt": "2025-05-03T14:00:00.000Z", "updatedAt": "2025-05-03T14:00:00.000Z",
    "divisions": [{"id": "d1"}, {"id": "d2"}, {"id": "d3"}],
    "teams": [{"id": "a", "divisionId": "d1"}, {"id": "b", "divisionId": "d1"},
              {"id": "c", "divisionId": "d1"}, {"id": "x", "divisionId": "d2"},
              {"id": "y", "divisionId": "d2"}, {"id": "z", "divisionId": "d3"}],
    "pools": [{"id": "p1", "divisionId": "d1"}, {"id": "p2", "divisionId": "d2"},
              {"id": "p3", "divisionId": "d3"}],
    "poolMemberships": [{"poolId": "p1", "teamId": "a"}, {"poolId": "p1", "teamId": "b"},
                        {"poolId": "p1", "teamId": "c"}, {"poolId": "p2", "teamId": "x"},
                        {"poolId": "p2", "teamId": "y"}, {"poolId": "p3", "teamId": "z"}],
    "matches": [{"id": "m1", "divisionId": "d1", "teamAId": "a", "teamBId": "b"},
                {"id": "m2", "divisionId": "d1", "teamAId": "b", "teamBId": "c"},
                {"id": "m3", "divisionId": "d2", "teamAId": "x", "teamBId": "y"}],
    "playoffMatches": [{"id": "f1", "divisionId": "d1", "teamAId": "a"},
                       {"id": "f2", "divisionId": "d1", "sourceMatchAId": "f1"},
                       {"id": "f3", "divisionId": "d2", "teamAId": "x"}],
    "standingsDraws": {"p3:z": 0.5},
    "generation": {"pools": {"d1": {"poolCount": 1}}}
  })"))
      .value();
}

template <class R>
std::vector<std::string> ids(const std::vector<R>& items) {
  std::vector<std::string> out;
  // A record without an id shows up as "?" instead of disappearing from the list.
  for (const R& r : items) out.push_back(r.id.value_or("?"));
  return out;
}

std::vector<std::string> memberships(const Tournament& t) {
  std::vector<std::string> out;
  // Both ids are dereferenced unchecked, so this suits only fixtures whose memberships have a pool
  // and a team.
  for (const PoolMembership& m : t.poolMemberships) out.push_back(*m.poolId + ":" + *m.teamId);
  return out;
}

using Ids = std::vector<std::string>;

TEST(Clearing, DeletingADivisionRemovesEverythingOfItAndKeepsDrawsAndBaselines) {
  const Tournament t = withoutDivision(fixture(), "d1");
  EXPECT_EQ(ids(t.divisions), (Ids{"d2", "d3"}));
  EXPECT_EQ(ids(t.teams), (Ids{"x", "y", "z"}));
  EXPECT_EQ(ids(t.pools), (Ids{"p2", "p3"}));
  EXPECT_EQ(memberships(t), (Ids{"p2:x", "p2:y", "p3:z"}));
  EXPECT_EQ(ids(t.matches), (Ids{"m3"}));
  EXPECT_EQ(ids(t.playoffMatches), (Ids{"f3"}));
  EXPECT_TRUE(t.standingsDraws.find("p3:z").has_value());
  // The baseline of d1 outlives the division it describes.
  EXPECT_TRUE(t.generation->pools->find("d1"));
}

TEST(Clearing, RemovingATeamKeepsOtherMatchesAndClearsItsDivisionsWholeBracket) {
  const Tournament t = withoutTeam(fixture(), "a");
  EXPECT_EQ(ids(t.teams), (Ids{"b", "c", "x", "y", "z"}));
  EXPECT_EQ(memberships(t), (Ids{"p1:b", "p1:c", "p2:x", "p2:y", "p3:z"}));
  // Only m1 has team a; m2 is between b and c, so it stays although it is in the same division.
  EXPECT_EQ(ids(t.matches), (Ids{"m2", "m3"}));
  // Regression: f2 stayed, fed by a match that was gone.
  EXPECT_EQ(ids(t.playoffMatches), (Ids{"f3"}));
  // A team outside every bracket leaves the brackets alone.
  EXPECT_EQ(ids(withoutTeam(fixture(), "b").playoffMatches), (Ids{"f1", "f2", "f3"}));
}

TEST(Clearing, MovingWithoutClearingOnlyDropsTheTeamsMembership) {
  const Tournament t = moveTeamToDivision(fixture(), "a", "d2", false);
  EXPECT_EQ(t.teams[0].divisionId, "d2");
  EXPECT_EQ(memberships(t), (Ids{"p1:b", "p1:c", "p2:x", "p2:y", "p3:z"}));
  // m1 stays in d1 with team a on one side, even though a is now in d2: without clearing, matches
  // are not touched.
  EXPECT_EQ(ids(t.matches), (Ids{"m1", "m2", "m3"}));
  EXPECT_FALSE(t.standingsDraws.empty());
}

TEST(Clearing, MovingWithClearingEmptiesBothDivisionsAndEveryDraw) {
  const Tournament t = moveTeamToDivision(fixture(), "a", "d2", true);
  EXPECT_EQ(t.teams[0].divisionId, "d2");
  // Moving from d1 to d2 affects both, so p1 and p2 go and only p3 remains. The memberships of b,
  // c, x and y go with their pools.
  EXPECT_EQ(ids(t.pools), (Ids{"p3"}));
  EXPECT_EQ(memberships(t), (Ids{"p3:z"}));
  EXPECT_TRUE(t.matches.empty());
  EXPECT_TRUE(t.playoffMatches.empty());
  EXPECT_TRUE(t.standingsDraws.empty());  // the draw belonged to d3
  EXPECT_TRUE(t.generation->pools->find("d1"));
}

// The three cases are an unknown team, an unknown target and the team's present division. Clearing
// is switched on so that a missed early return would show in the counts of 3 pools and 6
// memberships or in the draws.
TEST(Clearing, MovingChangesNothingWhenTeamOrTargetIsMissingOrAlreadyThere) {
  const Tournament base = fixture();
  for (auto [team, target] : {std::pair{"nobody", "d2"}, {"a", "nowhere"}, {"a", "d1"}}) {
    const Tournament t = moveTeamToDivision(base, team, target, true);
    EXPECT_EQ(t.teams[0].divisionId, "d1") << team << " -> " << target;
    EXPECT_EQ(t.pools.size(), 3u);
    EXPECT_EQ(t.poolMemberships.size(), 6u);
    EXPECT_FALSE(t.standingsDraws.empty());
  }
}

}  // namespace
}  // namespace kovarra
