/*
 * Checks the pool match builder and the two division predicates against small tournaments written
 * as JSON. Each text goes through validateTournament first, so the tests work on records in the
 * form the model produces. Random and identifier sources are passed in, which lets one test
 * compare exact pairings while others check only counts, fields or error sentences.
 */
#include "core/engine/pool_matches.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <set>

#include "core/engine/pools_test_support.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

using Ids = std::vector<std::string>;

// Wraps the given members in the fields shared by these tests, then parses and validates the
// whole. The shared part ends in a comma and the closing brace is added here, so the body must be
// a bare list of members with no trailing comma.
Tournament read(const std::string& body) {
  const std::string text =
      R"({"id":"t","name":"T","date":"2025-05-03","location":"","courtCount":2,)"
      R"("createdAt":"x","updatedAt":"x","playoffMatches":[],"standingsDraws":{},)" +
      body + "}";
  Result<Tournament> t = validateTournament(boost::json::parse(text));
  EXPECT_TRUE(t.ok()) << t.error();
  return t.value();
}

// Division "Open" has Pool B (listed first, sortOrder 1) with two teams and
// Pool A with three, whose memberships are listed out of team order. "Solo"
// has a single pool of one team.
Tournament fixture(const std::string& openRounds = R"("poolRoundCount":3,)") {
  // The openRounds text is spliced in just before poolCount, so it must be empty or end with a
  // comma. Passing an empty string leaves Open with no poolRoundCount at all.
  return read(R"("divisions":[{"id":"d1","name":"Open",)" + openRounds +
              R"("poolCount":2},{"id":"d2","name":"Solo","poolRoundCount":6}],
    "teams":[{"id":"a1","divisionId":"d1"},{"id":"a2","divisionId":"d1"},
             {"id":"b1","divisionId":"d1"},{"id":"a3","divisionId":"d1"},
             {"id":"b2","divisionId":"d1"},{"id":"s","divisionId":"d2"}],
    "pools":[{"id":"pb","divisionId":"d1","name":"Pool B","sortOrder":1},
             {"id":"pa","divisionId":"d1","name":"Pool A","sortOrder":0},
             {"id":"ps","divisionId":"d2","name":"Pool A","sortOrder":0}],
    "poolMemberships":[{"poolId":"pa","teamId":"a3"},{"poolId":"pb","teamId":"b2"},
                       {"poolId":"pa","teamId":"a1"},{"poolId":"pb","teamId":"b1"},
                       {"poolId":"pa","teamId":"a2"},{"poolId":"ps","teamId":"s"}],
    "matches":[{"id":"old","divisionId":"d1"}])");
}

// Gives one line per match, such as "pa r1 a2-a3", so a whole schedule can be compared as a list
// of strings. The cast to int matters if the round number is floating point, since std::to_string
// would then write 1.000000. Pool, round and both teams must be set, as each is dereferenced.
std::string describe(const Match& m) {
  return *m.poolId + " r" + std::to_string(static_cast<int>(*m.roundNumber)) + " " + *m.teamAId +
         "-" + *m.teamBId;
}

TEST(BuildPoolMatches, PoolsInPoolOrderRoundsInOrderTeamsInTournamentOrder) {
  const Tournament t = fixture();
  // Three teams and a bye give one real match a round, so Pool A yields three matches in three
  // rounds. Pool B has a single possible pairing, which is repeated to fill its three rounds, for
  // six in all.
  const Result<std::vector<Match>> built =
      buildPoolMatches({"d1", "d2"}, t, justBelowOne(), countingIds());
  ASSERT_TRUE(built.ok()) << built.error();
  Ids described;
  for (const Match& m : built.value()) described.push_back(describe(m));
  // Pool A's circle is a1 a2 a3 (team order, not membership order) plus the
  // bye; Pool B's is b1 b2. The one-team pool of Solo plays nothing.
  EXPECT_EQ(described, (Ids{"pa r1 a2-a3", "pa r2 a1-a3", "pa r3 a1-a2", "pb r1 b1-b2",
                            "pb r2 b1-b2", "pb r3 b1-b2"}));
}

TEST(BuildPoolMatches, NewMatchesAreScheduledWithNothingElseSet) {
  const Result<std::vector<Match>> built =
      buildPoolMatches({"d1"}, fixture(), seededSource(3), countingIds());
  ASSERT_TRUE(built.ok());
  std::set<std::string> ids;
  for (const Match& m : built.value()) {
    ids.insert(*m.id);
    EXPECT_EQ(m.divisionId, "d1");
    EXPECT_EQ(m.matchType, "pool");
    EXPECT_EQ(m.status, "scheduled");
    EXPECT_FALSE(m.scheduledStartTime || m.courtNumber || m.scoreA || m.scoreB);
  }
  // The set drops duplicates, so equal sizes mean that no two new matches share an identifier.
  EXPECT_EQ(ids.size(), built.value().size());
  // The fixture already holds a match called "old" in d1; the result must contain new matches
  // only, not the stored ones.
  EXPECT_EQ(ids.count("old"), 0u);
}

TEST(BuildPoolMatches, FollowsTheDivisionListOrder) {
  const Tournament t = read(R"("divisions":[{"id":"d1","poolRoundCount":1},
                                            {"id":"d2","poolRoundCount":1}],
    "teams":[{"id":"a","divisionId":"d1"},{"id":"b","divisionId":"d1"},
             {"id":"x","divisionId":"d2"},{"id":"y","divisionId":"d2"}],
    "pools":[{"id":"p1","divisionId":"d1","sortOrder":0},{"id":"p2","divisionId":"d2","sortOrder":0}],
    "poolMemberships":[{"poolId":"p1","teamId":"a"},{"poolId":"p1","teamId":"b"},
                       {"poolId":"p2","teamId":"x"},{"poolId":"p2","teamId":"y"}],
    "matches":[])");
  // The list is the reverse of the tournament's own division order, so a builder that walked the
  // tournament instead would put d1 first. One round of one pair in each division makes two
  // matches.
  const Result<std::vector<Match>> built =
      buildPoolMatches({"d2", "d1"}, t, justBelowOne(), countingIds());
  ASSERT_TRUE(built.ok());
  // This has to be an ASSERT, because the next lines index both elements.
  ASSERT_EQ(built.value().size(), 2u);
  EXPECT_EQ(built.value()[0].divisionId, "d2");
  EXPECT_EQ(built.value()[1].divisionId, "d1");
}

TEST(BuildPoolMatches, ADivisionWithoutARoundCountPlaysTheDefaultSix) {
  const Result<std::vector<Match>> built =
      buildPoolMatches({"d1"}, fixture(""), seededSource(1), countingIds());
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(built.value().size(), 12u);  // six rounds of one match in each pool
}

TEST(BuildPoolMatches, RefusesARoundCountThatIsNotAWholeNumberNamingTheDivision) {
  // Both settings get through validation in the fixture, so the refusal tested here comes from
  // pairing the rounds. The expected text also pins the division name that the builder puts in
  // front.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"("poolRoundCount":2.5,)", "Open: Pool-play rounds must be a whole number."},
      {R"("poolRoundCount":0,)", "Open: Pool-play rounds must be at least 1."}};
  for (const auto& [setting, sentence] : cases) {
    const Result<std::vector<Match>> built =
        buildPoolMatches({"d1"}, fixture(setting), seededSource(1), countingIds());
    ASSERT_FALSE(built.ok()) << setting;
    EXPECT_EQ(built.error(), sentence);
  }
  // A division with only one-team pools pairs nothing, so its count is not read.
  Tournament solo = fixture();
  // Solo's stored count of 6 would succeed anyway, so it is replaced by one that is neither whole
  // nor at least 1. Index 1 is d2, the second division in the fixture.
  solo.divisions[1].poolRoundCount = 0.5;
  const Result<std::vector<Match>> built =
      buildPoolMatches({"d2"}, solo, seededSource(1), countingIds());
  ASSERT_TRUE(built.ok());
  EXPECT_TRUE(built.value().empty());
}

TEST(DivisionsHave, PoolsAndMatchesOnlyWhenEveryListedDivisionHasOne) {
  const Tournament t = fixture();  // d1 has pools and a match, d2 pools only
  struct Case {
    Ids divisions;
    bool pools;
    bool matches;
  };
  // The empty list is false for both. The d1 and d2 pair has pools throughout but fails on matches
  // because of d2, and d3 is not in the tournament, so it fails both checks although d1 passes
  // them.
  const std::vector<Case> cases{{{}, false, false},
                                {{"d1"}, true, true},
                                {{"d2"}, true, false},
                                {{"d1", "d2"}, true, false},
                                {{"d1", "d3"}, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(divisionsHavePools(c.divisions, t.pools), c.pools) << c.divisions.size();
    EXPECT_EQ(divisionsHaveMatches(c.divisions, t.matches), c.matches) << c.divisions.size();
  }
}

}  // namespace
}  // namespace kovarra
