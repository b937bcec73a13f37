#include "core/engine/podium.h"

#include <gtest/gtest.h>

#include "core/engine/bracket.h"
#include "core/engine/bracket_test_support.h"

namespace kovarra {
namespace {

using testing::sequentialIds;

// One pool's ranked rows: team "{letter}{rank}" with the given wins of
// `played` and average margin.
struct RowSpec {
  int wins;
  double differential;
};

PoolStandings pool(char letter, int played, std::vector<RowSpec> rows) {
  PoolStandings p{std::string("pool-") + letter, std::string("Pool ") + letter, {}, {}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    StandingsRow row;
    row.teamId = letter + std::to_string(r + 1);
    row.poolId = p.poolId;
    row.played = played;
    row.wins = rows[r].wins;
    row.losses = played - rows[r].wins;
    row.differential = rows[r].differential;
    row.rank = static_cast<int>(r + 1);
    p.rows.push_back(row);
  }
  return p;
}

// A pool of `size` teams ranked in name order, each with fewer wins.
PoolStandings plainPool(char letter, int size) {
  std::vector<RowSpec> rows;
  for (int r = 0; r < size; ++r) rows.push_back({size - 1 - r, static_cast<double>(size - r)});
  return pool(letter, size - 1, rows);
}

Division division(std::optional<double> playoffTeamCount) {
  Division d;
  d.id = "d1";
  d.name = "Mixed Open";
  d.playoffTeamCount = playoffTeamCount;
  return d;
}

// A division's bracket, built and played as the desk plays it.
struct Played {
  Division d;
  std::vector<PoolStandings> standings;
  std::vector<PlayoffMatch> bracket;

  Played(double teams, std::vector<PoolStandings> s) : d(division(teams)), standings(std::move(s)) {
    Result<std::vector<PlayoffMatch>> built = buildBracket(d, standings, sequentialIds());
    EXPECT_TRUE(built.ok());
    if (built.ok()) bracket = std::move(built).value();
  }

  // Side A wins the match of `stage` at `position`.
  void play(std::string_view stage, double position = 0, double a = 11, double b = 5) {
    for (const PlayoffMatch& m : bracket) {
      if (m.stage == stage && m.bracketPosition == position) {
        ASSERT_TRUE(recordPlayoffResult(bracket, *m.id, a, b).ok()) << stage;
        advanceByes(bracket);
        return;
      }
    }
    FAIL() << "no match " << stage << " " << position;
  }

  Podium podium(bool poolPlayOver = true) const {
    PodiumInput input{&d, {}, standings, poolPlayOver};
    for (const PlayoffMatch& m : bracket) input.bracket.push_back(&m);
    return divisionPodium(input);
  }
};

// "A1" for a decided place, "?" pending, "-" vacant.
std::vector<std::string> places(const Podium& p) {
  std::vector<std::string> out;
  for (const PodiumPlace& place : p.places) {
    out.push_back(place.state == PlaceState::decided   ? place.teamId
                  : place.state == PlaceState::pending ? "?"
                                                       : "-");
  }
  return out;
}

using Places = std::vector<std::string>;

TEST(Podium, FourTeamBracketIsDecidedPlaceByPlace) {
  // Seeds A1, B1, B2, A2, paired across pools: semifinals A1–B2 and B1–A2.
  Played p(4, {plainPool('A', 4), plainPool('B', 4)});
  EXPECT_EQ(places(p.podium()), (Places{"?", "?", "?"}));
  p.play("Semifinals", 0);
  p.play("Semifinals", 1, 3, 11);  // A2 beats B1
  EXPECT_EQ(places(p.podium()), (Places{"?", "?", "?"}));
  p.play("Finals", 0, 9, 11);  // A2 beats A1
  EXPECT_EQ(places(p.podium()), (Places{"A2", "A1", "?"}));
  p.play("Third Place", 0, 11, 7);  // B2 (loser of the first) beats B1
  EXPECT_EQ(places(p.podium()), (Places{"A2", "A1", "B2"}));
  EXPECT_EQ(p.podium().source, PodiumSource::bracket);
}

TEST(Podium, ThirdPlaceGoesByByeToTheOnlySemifinalLoser) {
  // Three teams: seed 1 has a bye into the final, so the third-place match
  // only ever gets the loser of the second semifinal.
  Played p(3, {plainPool('A', 3)});
  EXPECT_EQ(places(p.podium()), (Places{"?", "?", "?"}));
  p.play("Semifinals", 1, 6, 11);  // A3 beats A2
  EXPECT_EQ(places(p.podium()), (Places{"?", "?", "A2"}));
  p.play("Finals", 0);
  EXPECT_EQ(places(p.podium()), (Places{"A1", "A3", "A2"}));
}

TEST(Podium, FinalsAloneTakeThirdFromTheStandings) {
  Played one(2, {plainPool('A', 4)});
  one.play("Finals", 0, 4, 11);
  EXPECT_EQ(places(one.podium()), (Places{"A2", "A1", "A3"}));
  EXPECT_EQ(places(one.podium(false)), (Places{"A2", "A1", "?"}));

  // Two pools, the pool winners in the final: the better runner-up by record.
  Played two(2, {pool('A', 3, {{3, 5}, {2, 1}, {1, 0}, {0, -6}}),
                 pool('B', 3, {{3, 4}, {2, 3}, {1, 0}, {0, -7}})});
  two.play("Finals", 0);
  EXPECT_EQ(places(two.podium()), (Places{"A1", "B1", "B2"}));
}

TEST(Podium, ByeFinalLeavesNobodySecond) {
  Played p(2, {plainPool('A', 1)});
  EXPECT_EQ(places(p.podium(false)), (Places{"A1", "-", "-"}));
}

TEST(Podium, DivisionWithoutPlayoffsTakesItsPoolStandings) {
  struct Case {
    const char* name;
    std::vector<PoolStandings> standings;
    bool over;
    Places expected;
  };
  const Case cases[] = {
      {"one pool, play over", {plainPool('A', 5)}, true, {"A1", "A2", "A3"}},
      {"one pool, play going on", {plainPool('A', 5)}, false, {"?", "?", "?"}},
      {"two teams leave third vacant", {plainPool('A', 2)}, true, {"A1", "A2", "-"}},
      {"no pools yet", {}, false, {"?", "?", "?"}},
      // Across pools the better record goes first, but no team passes one
      // ranked above it in its own pool: B2 has the better margin than B1
      // (head-to-head put B1 first), so B2 waits for B1.
      {"two pools",
       {pool('A', 3, {{3, 6}, {1, 2}, {1, 1}, {1, -9}}),
        pool('B', 3, {{2, 1}, {2, 4}, {1, 0}, {1, -5}})},
       true,
       {"A1", "B1", "B2"}},
      // Equal records across pools: rank, then pool order.
      {"equal records", {plainPool('A', 3), plainPool('B', 3)}, true, {"A1", "B1", "A2"}},
  };
  for (const Case& c : cases) {
    const Division d = division(1);
    const Podium podium = divisionPodium(PodiumInput{&d, {}, c.standings, c.over});
    EXPECT_EQ(places(podium), c.expected) << c.name;
    EXPECT_EQ(podium.source, PodiumSource::standings) << c.name;
  }
}

TEST(Podium, DivisionThatPlaysOffWaitsForItsBracket) {
  // Pool play is over but no bracket is built yet: standings give nothing.
  for (std::optional<double> count : {std::optional<double>(), std::optional<double>(4)}) {
    const Division d = division(count);
    const Podium podium = divisionPodium(PodiumInput{&d, {}, {plainPool('A', 5)}, true});
    EXPECT_EQ(places(podium), (Places{"?", "?", "?"}));
    EXPECT_EQ(podium.source, PodiumSource::bracket);
  }
}

TEST(Podium, CorrectedSemifinalReopensTheFinal) {
  Played p(4, {plainPool('A', 4)});
  p.play("Semifinals", 0);
  p.play("Semifinals", 1);
  p.play("Finals", 0);
  p.play("Third Place", 0);
  EXPECT_EQ(places(p.podium()), (Places{"A1", "A2", "A4"}));
  // The first semifinal's winner changes: the final and the third-place
  // match are cleared and so are their places.
  p.play("Semifinals", 0, 2, 11);
  EXPECT_EQ(places(p.podium()), (Places{"?", "?", "?"}));
}

}  // namespace
}  // namespace kovarra
