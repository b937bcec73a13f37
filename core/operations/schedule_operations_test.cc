// These tests run with TZ=America/Chicago (set by the test runner).
#include "core/operations/schedule_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <span>

#include "core/engine/schedule.h"
#include "core/model/validate.h"

namespace kovarra {
namespace {

// Open (d1) has Pool A and Pool B of four teams and plays three rounds from
// 9:00; Senior (d2) has one pool of four and plays two rounds from 10:00.
// No pool matches exist yet; Open has a pool baseline.
constexpr const char* kFixture = R"({
  "id": "t", "name": "Spring Open", "date": "2025-05-03", "location": "", "courtCount": 4,
  "createdAt": "x", "updatedAt": "x",
  "divisions": [
    {"id": "d1", "name": "Open", "startTime": "2025-05-03T09:00", "poolCount": 2,
     "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13, "minimumRestMinutes": 15},
    {"id": "d2", "name": "Senior", "startTime": "2025-05-03T10:00", "poolCount": 1,
     "poolRoundCount": 2, "warmupMinutes": 2, "gameMinutes": 13, "minimumRestMinutes": 15}],
  "teams": [{"id": "o1", "divisionId": "d1"}, {"id": "o2", "divisionId": "d1"},
            {"id": "o3", "divisionId": "d1"}, {"id": "o4", "divisionId": "d1"},
            {"id": "o5", "divisionId": "d1"}, {"id": "o6", "divisionId": "d1"},
            {"id": "o7", "divisionId": "d1"}, {"id": "o8", "divisionId": "d1"},
            {"id": "s1", "divisionId": "d2"}, {"id": "s2", "divisionId": "d2"},
            {"id": "s3", "divisionId": "d2"}, {"id": "s4", "divisionId": "d2"}],
  "pools": [{"id": "pa", "divisionId": "d1", "name": "Pool A", "sortOrder": 0},
            {"id": "pb", "divisionId": "d1", "name": "Pool B", "sortOrder": 1},
            {"id": "ps", "divisionId": "d2", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "pa", "teamId": "o1"}, {"poolId": "pa", "teamId": "o2"},
                      {"poolId": "pa", "teamId": "o3"}, {"poolId": "pa", "teamId": "o4"},
                      {"poolId": "pb", "teamId": "o5"}, {"poolId": "pb", "teamId": "o6"},
                      {"poolId": "pb", "teamId": "o7"}, {"poolId": "pb", "teamId": "o8"},
                      {"poolId": "ps", "teamId": "s1"}, {"poolId": "ps", "teamId": "s2"},
                      {"poolId": "ps", "teamId": "s3"}, {"poolId": "ps", "teamId": "s4"}],
  "matches": [], "playoffMatches": [], "standingsDraws": {},
  "generation": {"pools": {"d1": {"poolCount": 2, "teamIds": ["o1"], "poolSizes": [4, 4]}}}
})";

// Parses the text again on each call, so a test can change its tournament without affecting
// another test.
Tournament fixture() { return validateTournament(boost::json::parse(kFixture)).value(); }

// Identifiers from one counter for the whole program (UUIDs of counted
// bytes, never repeated across environments) and seeded draws.
DeskEnvironment environment() {
  // The counter is static so that identifiers made by separate environments differ. The rebuild
  // test depends on this when it tells new matches from old ones by id.
  static const std::shared_ptr<std::uint64_t> kCounter = std::make_shared<std::uint64_t>(0);
  std::shared_ptr<std::uint64_t> counter = kCounter;
  auto engine = std::make_shared<std::mt19937>(5);
  DeskEnvironment env;
  env.ids.bytes = [counter](std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const std::uint64_t n = ++*counter;
    // Writes the counter with its lowest byte first: 258 gives the bytes 2, 1 and then zeros. The
    // buffer must hold at least eight bytes.
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(n >> (8 * i));
    return true;
  };
  // Dividing a 32-bit draw by 2 to the power 32 gives a number from 0 up to but not including 1.
  // The engine is new for each environment and starts from the same seed, so each environment
  // repeats the same draws.
  env.random = [engine] { return static_cast<double>((*engine)()) / 4294967296.0; };
  // The copied function shares the engine pointer, so draws for ids and other draws advance one
  // sequence.
  env.ids.random = env.random;
  return env;
}

const DivisionScope kAll{{"d1", "d2"}, true};
const DivisionScope kOpen{{"d1"}, false};
const DivisionScope kSenior{{"d2"}, false};

std::size_t countOf(const Tournament& t, const std::string& divisionId) {
  return static_cast<std::size_t>(
      std::count_if(t.matches.begin(), t.matches.end(),
                    [&](const Match& m) { return m.divisionId == divisionId; }));
}

// True for a tournament without matches as well, so a test that needs matches has to check their
// number separately.
bool everyMatchPlaced(const Tournament& t) {
  return std::all_of(t.matches.begin(), t.matches.end(), [](const Match& m) {
    return m.courtNumber.has_value() && m.scheduledStartTime.has_value();
  });
}

// The tournament after a first generation over every division.
Tournament generated() {
  // The check is an EXPECT because the ASSERT macros return without a value and cannot be used in
  // a function that returns a tournament.
  ScheduleOutcome first = generateSchedule(fixture(), kAll, environment());
  EXPECT_TRUE(first.error.empty()) << first.error;
  return *first.tournament;
}

TEST(GenerateSchedule, FirstGenerationBuildsMatchesAndSchedulesThem) {
  const ScheduleOutcome out = generateSchedule(fixture(), kAll, environment());
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.notice, "Pool schedule generated.");
  EXPECT_EQ(out.scheduleDisplay, "scheduled");
  EXPECT_EQ(out.navigateTo, "schedule");
  ASSERT_TRUE(out.tournament.has_value());
  const Tournament& t = *out.tournament;
  EXPECT_EQ(countOf(t, "d1"), 12u);  // two pools, three rounds, two matches
  // One pool of four teams plays two matches a round, and two rounds make four.
  EXPECT_EQ(countOf(t, "d2"), 4u);
  EXPECT_TRUE(everyMatchPlaced(t));
  // Senior waits for its own start at 10:00 (15:00 UTC).
  for (const Match& m : t.matches) {
    if (m.divisionId == "d2") {
      // Comparing text works because these UTC times share one fixed-width form, so their
      // alphabetical order is their time order. Chicago is five hours behind UTC in May, which
      // turns 10:00 into 15:00.
      EXPECT_GE(*m.scheduledStartTime, "2025-05-03T15:00:00.000Z");
    }
  }
  // The baseline covers the whole tournament; the pool baseline stays.
  ASSERT_TRUE(t.generation && t.generation->schedule);
  EXPECT_EQ(t.generation->schedule->courtCount, 4);
  EXPECT_NE(t.generation->schedule->divisions->find("d1"), nullptr);
  EXPECT_NE(t.generation->schedule->divisions->find("d2"), nullptr);
  // The fixture's pool baseline names only o1 although Open has eight teams. Finding that odd list
  // unchanged shows that scheduling did not write the pool baseline anew.
  EXPECT_EQ(t.generation->pools->find("d1")->teamIds, (std::vector<std::string>{"o1"}));
}

// Covers a record with no generation data at all: the pools baseline must come out present but
// empty, next to the new schedule baseline.
TEST(GenerateSchedule, TournamentWithoutGenerationGainsOneWithEmptyPoolBaselines) {
  Tournament t = fixture();
  t.generation.reset();
  const ScheduleOutcome out = generateSchedule(t, kAll, environment());
  ASSERT_TRUE(out.tournament && out.tournament->generation);
  EXPECT_TRUE(out.tournament->generation->pools->entries.empty());
  EXPECT_TRUE(out.tournament->generation->schedule.has_value());
}

TEST(GenerateSchedule, QuestionIsAskedOnlyWhenResultsWouldBeDiscarded) {
  const std::string question =
      "Re-generate the schedule and rebuild pool matches for the current teams and pools? "
      "Existing pool results will be discarded.";
  // A team added to Open after the schedule: the roster change asks for a
  // rebuild.
  Tournament rosterChanged = generated();
  Team added;
  added.id = "o9";
  added.divisionId = "d1";
  rosterChanged.teams.push_back(added);
  // Changes only the court count, which calls for new courts and times but leaves the pool matches
  // valid, so no results are at stake.
  Tournament courtsChanged = generated();
  courtsChanged.courtCount = 3;
  // Joins a roster change that would raise the question with a court count of 0 that refuses
  // generation; the refusal has to win.
  Tournament rosterAndNoCourts = rosterChanged;
  rosterAndNoCourts.courtCount = 0;
  // Open keeps its matches while Senior loses its own. With only Senior in view, a rebuild would
  // discard nothing, so no question is due even though the roster changed.
  Tournament noSeniorMatches = rosterChanged;
  std::erase_if(noSeniorMatches.matches, [](const Match& m) { return m.divisionId == "d2"; });

  struct Case {
    const char* name;
    Tournament t;
    DivisionScope scope;
    std::optional<std::string> expected;
  } cases[] = {
      {"first generation", fixture(), kAll, std::nullopt},
      {"roster changed", rosterChanged, kAll, question},
      {"roster changed, one division in view", rosterChanged, kOpen, question},
      {"division in view has no match", noSeniorMatches, kSenior, std::nullopt},
      {"only the court count changed", courtsChanged, kAll, std::nullopt},
      {"court count would refuse anyway", rosterAndNoCourts, kAll, std::nullopt},
  };
  // The case name is printed on failure, since the compared texts alone would not tell which case
  // broke.
  for (const Case& c : cases) {
    EXPECT_EQ(generateScheduleQuestion(c.t, c.scope), c.expected) << c.name;
  }
}

TEST(GenerateSchedule, RegeneratingAfterACourtChangeKeepsMatchesAndResults) {
  Tournament t = generated();
  // Gives one match a result, so that a rebuild or a lost score would show in the checks below.
  t.matches[0].status = "completed";
  t.matches[0].scoreA = 11;
  t.matches[0].scoreB = 9;
  t.courtCount = 2;
  // Guards the setup: if the court change asked for a rebuild, the rest of the test would no
  // longer be about kept matches.
  ASSERT_FALSE(generateScheduleQuestion(t, kOpen).has_value());

  // Only Open is in view, yet Senior is rescheduled onto the two courts too.
  const ScheduleOutcome out = generateSchedule(t, kOpen, environment());
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.notice, "Pool schedule regenerated.");
  ASSERT_TRUE(out.tournament.has_value());
  const Tournament& next = *out.tournament;
  ASSERT_EQ(next.matches.size(), t.matches.size());
  for (std::size_t i = 0; i < t.matches.size(); ++i) {
    EXPECT_EQ(next.matches[i].id, t.matches[i].id);
    // A match without a court reads as 99 and fails the limit of 2, so this also proves that each
    // match was placed.
    EXPECT_LE(next.matches[i].courtNumber.value_or(99), 2);
  }
  EXPECT_EQ(next.matches[0].status, "completed");
  EXPECT_EQ(next.matches[0].scoreA, 11);
  EXPECT_EQ(next.matches[0].scoreB, 9);
  // Runs the builder directly on the same input, giving expected times for the whole tournament
  // and not just for the division in view.
  const CourtSchedule expected = buildCourtSchedule(t);
  bool seniorMoved = false;
  for (std::size_t i = 0; i < t.matches.size(); ++i) {
    EXPECT_EQ(next.matches[i].scheduledStartTime, expected.matches[i].scheduledStartTime);
    // Requires at least one Senior match to change its start. Without it, the comparison could
    // pass even if two courts happened to leave Senior's times as they were.
    seniorMoved |= t.matches[i].divisionId == "d2" &&
                   next.matches[i].scheduledStartTime != t.matches[i].scheduledStartTime;
  }
  EXPECT_TRUE(seniorMoved);
  EXPECT_EQ(next.generation->schedule->courtCount, 2);
}

TEST(GenerateSchedule, RebuildReplacesOnlyTheMatchesOfTheDivisionsInView) {
  Tournament t = generated();
  // The new team joins Pool A as well as the division, so the rebuilt matches are made for a pool
  // of five.
  PoolMembership joined;
  joined.poolId = "pa";
  joined.teamId = "o9";
  Team added;
  added.id = "o9";
  added.divisionId = "d1";
  t.teams.push_back(added);
  t.poolMemberships.push_back(joined);
  std::set<std::string> before;
  for (const Match& m : t.matches) before.insert(*m.id);

  const ScheduleOutcome out = generateSchedule(t, kOpen, environment());
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.notice, "Pool schedule regenerated.");
  ASSERT_TRUE(out.tournament.has_value());
  for (const Match& m : out.tournament->matches) {
    // One equality checks both directions: a Senior match must carry an id from before, and an
    // Open match must carry a new one. An Open match left over from the first generation would
    // fail it.
    EXPECT_EQ(before.count(*m.id) == 1, m.divisionId == "d2") << *m.id;
  }
  EXPECT_TRUE(everyMatchPlaced(*out.tournament));
}

TEST(GenerateSchedule, CapacityRefusalShowsTheFirstErrorAndKeepsTheNewMatches) {
  Tournament t = fixture();
  // One court is a valid setting, so the early check lets it through and the refusal comes from
  // the builder, after the matches were made. A pool of four needs two courts at once for its two
  // matches a round.
  t.courtCount = 1;
  const ScheduleOutcome out = generateSchedule(t, kAll, environment());
  EXPECT_EQ(out.error,
            "Pool A requires 2 simultaneous courts in round 1, but this tournament has only 1 "
            "courts.");
  EXPECT_EQ(out.notice, "");
  EXPECT_EQ(out.scheduleDisplay, "");
  EXPECT_EQ(out.navigateTo, "");
  // The matches built first stay, to be saved, without courts and times.
  ASSERT_TRUE(out.tournament.has_value());
  // Twelve Open matches and four Senior ones, the same number as in a successful generation.
  EXPECT_EQ(out.tournament->matches.size(), 16u);
  for (const Match& m : out.tournament->matches) {
    EXPECT_FALSE(m.courtNumber.has_value());
    EXPECT_FALSE(m.scheduledStartTime.has_value());
  }
  // No schedule baseline may be recorded, since no match was placed.
  EXPECT_FALSE(out.tournament->generation->schedule.has_value());
}

TEST(GenerateSchedule, CourtCountThatIsNotAWholeNumberIsRefusedBeforeAnythingChanges) {
  // NaN and infinity are listed because simple checks miss them: NaN is not less than 1, and
  // infinity is at least 1. The value 2.5 covers a count that is large enough but not whole.
  for (double courts : {std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0, 2.5,
                        std::numeric_limits<double>::infinity()}) {
    Tournament t = fixture();
    t.courtCount = courts;
    const ScheduleOutcome out = generateSchedule(t, kAll, environment());
    EXPECT_EQ(out.error,
              "Enter a whole number of courts, at least 1, before generating the schedule.")
        << courts;
    EXPECT_FALSE(out.tournament.has_value()) << courts;
    EXPECT_EQ(out.notice, "");
  }
}

TEST(GenerateSchedule, MissingStartTimeIsRefusedBeforeMatchesAreBuilt) {
  Tournament t = fixture();
  // Senior has a pool but no matches yet, so only its place in the scope brings it into the
  // settings check.
  t.divisions[1].startTime = "";
  const ScheduleOutcome refused = generateSchedule(t, kAll, environment());
  EXPECT_EQ(refused.error, "Set a start time for Senior before generating the schedule.");
  EXPECT_FALSE(refused.tournament.has_value());

  // Senior is neither in view nor has matches, so it is not scheduled and
  // its start time does not matter.
  const ScheduleOutcome openOnly = generateSchedule(t, kOpen, environment());
  EXPECT_EQ(openOnly.error, "");
  ASSERT_TRUE(openOnly.tournament.has_value());
  // Senior has a pool but still gets no matches, because only divisions in view have theirs built.
  EXPECT_EQ(countOf(*openOnly.tournament, "d2"), 0u);
}

TEST(GenerateSchedule, PoolMatchRefusalIsPassedOnWithNothingChanged) {
  Tournament t = fixture();
  // Without a pool Senior is left out of the settings check, so the run gets as far as building
  // pool matches and is refused there.
  std::erase_if(t.pools, [](const Pool& p) { return p.divisionId == "d2"; });
  const ScheduleOutcome out = generateSchedule(t, kAll, environment());
  EXPECT_EQ(out.error, "Generate pools for all divisions first.");
  EXPECT_FALSE(out.tournament.has_value());
}

}  // namespace
}  // namespace kovarra
