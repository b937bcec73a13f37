// These tests run with TZ=America/Chicago (set by the test runner), a zone
// with daylight saving: CST is UTC-6, CDT UTC-5, and 2025 changes on March 9
// and November 2.
#include "core/operations/display.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/model/validate.h"

namespace kovarra {
namespace {

// The instants are UTC and the expected text is local, so the offset shows in the hour: 14:05Z
// less five hours in May and 15:05Z less six in January both read 9:05 AM. Around the March
// change, 7:59Z and 8:00Z are one minute apart yet read 1:59 and 3:00, since the local hour of two
// does not exist that day. Seconds are cut, not rounded: 23:59:59.999Z stays 6:59 PM.
TEST(FormatClockTime, WritesLocalHourMinutesAndMeridiemWithAPlainSpace) {
  const struct {
    const char* instant;
    const char* text;
  } cases[] = {
      {"2025-05-03T14:05:00.000Z", "9:05 AM"},   // CDT
      {"2025-01-15T15:05:00.000Z", "9:05 AM"},   // CST
      {"2025-05-03T17:00:00.000Z", "12:00 PM"},  // noon
      {"2025-05-03T05:30:00.000Z", "12:30 AM"},  // half past midnight
      {"2025-05-03T23:59:59.999Z", "6:59 PM"},
      {"2025-03-09T07:59:00.000Z", "1:59 AM"},  // last minute of CST
      {"2025-03-09T08:00:00.000Z", "3:00 AM"},  // first minute of CDT
      {"2025-11-02T06:30:00.000Z", "1:30 AM"},  // first 1:30, CDT
      {"2025-11-02T07:30:00.000Z", "1:30 AM"},  // second 1:30, CST
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatClockTime(c.instant), c.text) << c.instant;
  }
}

// Blank text and text that is no instant share one answer. An hour of 25 counts as unreadable too;
// it must not roll over into the next day.
TEST(FormatClockTime, ShowsADashWithoutAReadableInstant) {
  for (const char* text : {"", "   ", "half past nine", "2025-05-03T25:00:00.000Z"}) {
    EXPECT_EQ(formatClockTime(text), "—") << '"' << text << '"';
  }
}

// Noon is ten hours clear of the 2 AM clock changes, so the two changeover dates keep their day
// like the others.
TEST(FormatTournamentDate, WritesTheCalendarDateItselfWhateverTheLocalOffset) {
  const struct {
    const char* date;
    const char* text;
  } cases[] = {
      {"2025-05-03", "May 3, 2025"},
      {"2025-01-01", "Jan 1, 2025"},  // UTC midnight would be Dec 31 here
      {"2025-03-09", "Mar 9, 2025"},  // daylight saving begins
      {"2025-11-02", "Nov 2, 2025"},  // daylight saving ends
      {"2025-09-30", "Sep 30, 2025"},
      {"2024-02-29", "Feb 29, 2024"},
      {"2025-12-31", "Dec 31, 2025"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatTournamentDate(c.date), c.text) << c.date;
  }
}

// The text has to be a real date in the exact ten-character form: 2025-02-29 has the right shape
// but 2025 is no leap year, and 2025-5-3 lacks its zeros. Refused text comes back whole, so the
// empty string stays empty and does not turn into a dash.
TEST(FormatTournamentDate, ShowsTextThatIsNotACalendarDateAsItStands) {
  for (const char* text : {"", "sometime in May", "2025-02-29", "2025-13-01", "2025-5-3",
                           "2025-05-03T09:00", "2025/05/03"}) {
    EXPECT_EQ(formatTournamentDate(text), text);
  }
}

// "Ann /  / Bo" holds the three-character separator twice in a row, which leaves an empty middle
// part to drop.
TEST(TeamNameParts, SplitsOnSpacedSlashTrimsAndDropsEmptyParts) {
  using Parts = std::vector<std::string>;
  const struct {
    const char* name;
    Parts parts;
  } cases[] = {
      {"Ann Lee / Bo Park", {"Ann Lee", "Bo Park"}},
      {"  Ann Lee  /  Bo Park  ", {"Ann Lee", "Bo Park"}},
      {"A / B / C", {"A", "B", "C"}},
      {"Ann /  / Bo", {"Ann", "Bo"}},
      {" / Ann / ", {"Ann"}},
      {"Ann/Bo", {"Ann/Bo"}},    // no spaces: one player
      {"Ann /Bo", {"Ann /Bo"}},  // one space only: one player
      {"Dinkers", {"Dinkers"}},
      {"", {}},
      {" / ", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(teamNameParts(c.name), c.parts) << '"' << c.name << '"';
  }
}

// The gaps in this record feed the fallback checks: division d2 and team b have no name, and match
// m2 points to a pool that is not stored. Filling them in would leave those cases untested.
constexpr const char* kRecord = R"({
  "id": "t", "name": "T", "date": "2025-05-03", "location": "", "courtCount": 2,
  "createdAt": "x", "updatedAt": "x",
  "divisions": [{"id": "d1", "name": "Women"}, {"id": "d2"}, "junk"],
  "teams": [{"id": "a", "divisionId": "d1", "name": "Ann / Bo"}, {"id": "b", "divisionId": "d1"}],
  "pools": [{"id": "p1", "divisionId": "d1", "name": "Pool B", "sortOrder": 1}],
  "poolMemberships": [],
  "matches": [{"id": "m1", "divisionId": "d1", "poolId": "p1", "roundNumber": 3},
              {"id": "m2", "divisionId": "d1", "poolId": "gone", "roundNumber": 1}],
  "playoffMatches": [{"id": "f1", "divisionId": "d1", "stage": "Semifinals"}],
  "standingsDraws": {}
})";

// Takes value() without asking ok(), so kRecord has to stay a record that validateTournament
// accepts.
Tournament record() { return validateTournament(boost::json::parse(kRecord)).value(); }

// For teams and divisions, an unknown identifier and a stored entry without a name give the same
// fallback. A missing pool gives empty text, which is why a match label can begin with its
// separator.
TEST(DisplayNames, FallBackForIdentifiersThatPointNowhere) {
  const Tournament t = record();
  EXPECT_EQ(teamName(t, "a"), "Ann / Bo");
  EXPECT_EQ(teamName(t, "missing"), "TBD");
  EXPECT_EQ(teamName(t, "b"), "TBD");  // a stored team without a name
  EXPECT_EQ(teamName(t, ""), "TBD");
  EXPECT_EQ(divisionName(t, "d1"), "Women");
  EXPECT_EQ(divisionName(t, "gone"), "Unassigned");
  EXPECT_EQ(divisionName(t, "d2"), "Unassigned");
  EXPECT_EQ(poolName(t, "p1"), "Pool B");
  EXPECT_EQ(poolName(t, "gone"), "");
}

TEST(MatchLabel, NamesPoolAndRoundOrThePlayoffStage) {
  const Tournament t = record();
  EXPECT_EQ(matchLabel(t, t.matches[0]), "Pool B · Round 3");
  EXPECT_EQ(matchLabel(t, t.matches[1]), " · Round 1");  // its pool is missing
  EXPECT_EQ(matchLabel(t.playoffMatches[0]), "Semifinals");
}

}  // namespace
}  // namespace kovarra
