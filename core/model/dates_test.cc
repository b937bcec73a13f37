// These tests run with TZ=America/Chicago (set by the test runner), a zone
// with daylight saving time.
#include "core/model/dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovarra {
namespace {

// 2025-05-03T14:00:00.000Z
constexpr double kMay3 = 1746280800000.0;

// The base instant is 09:00 in Chicago. Adding 13.5 hours reaches 22:30 local time, when the UTC
// date has already moved on, so a UTC-based answer would fail.
TEST(Dates, TodayIsTheLocalCalendarDate) {
  EXPECT_EQ(todayDate(kMay3), "2025-05-03");
  // 03:30 UTC on May 4 is still May 3 in Chicago.
  EXPECT_EQ(todayDate(kMay3 + 13.5 * 3600000), "2025-05-03");
}

// A given date is used as it stands; the instant matters only for the empty one.
TEST(Dates, DefaultStartTimeIsNineOnTheDate) {
  EXPECT_EQ(defaultStartTime("2025-06-01", kMay3), "2025-06-01T09:00");
  EXPECT_EQ(defaultStartTime("", kMay3), "2025-05-03T09:00");
}

// An empty `instant` marks a text that must be refused. "2025-05-03 09:00x" already fails at the
// space, since only T may separate date and time, and "+2" fails because an offset needs two
// digits, a colon and two more.
TEST(Dates, ParseStartTimeReadsTheStandardForms) {
  struct Case {
    const char* text;
    std::optional<const char*> instant;
  } cases[] = {
      {"2025-05-03T09:00", "2025-05-03T14:00:00.000Z"},  // local, daylight time
      {"2025-01-10T09:00", "2025-01-10T15:00:00.000Z"},  // local, standard time
      {"  2025-05-03T09:00 ", "2025-05-03T14:00:00.000Z"},
      {"2025-05-03T09:00:30.5", "2025-05-03T14:00:30.500Z"},
      {"2025-05-03T09:00Z", "2025-05-03T09:00:00.000Z"},
      {"2025-05-03T09:00+02:00", "2025-05-03T07:00:00.000Z"},
      {"2025-05-03", "2025-05-03T00:00:00.000Z"},  // a date alone is UTC
      {"2025-05", "2025-05-01T00:00:00.000Z"},
      {"2025-05-03T24:00", "2025-05-04T05:00:00.000Z"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"9:00", std::nullopt},
      {"2025-13-03T09:00", std::nullopt},
      {"2025-05-03T09:60", std::nullopt},
      {"2025-05-03T25:00", std::nullopt},
      {"2025-05-03 09:00x", std::nullopt},
      {"2025-05-03T09:00+2", std::nullopt},
      {"tomorrow", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> got = parseStartTime(c.text);
    if (!c.instant) {
      EXPECT_FALSE(got.has_value()) << c.text;
      continue;
    }
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(got.has_value()) << c.text;
    // Comparing as text also runs formatInstant, so a failure may lie in either function.
    EXPECT_EQ(formatInstant(*got), *c.instant) << c.text;
  }
}

// 09:00 is 15:00 UTC on the first day and 14:00 UTC on the second.
TEST(Dates, LocalTimesAcrossTheSpringChangeAreAnHourApartInUtc) {
  // Daylight saving began at 2:00 on 2025-03-09 in Chicago.
  const double before = *parseStartTime("2025-03-08T09:00");
  const double after = *parseStartTime("2025-03-09T09:00");
  EXPECT_EQ(after - before, 23 * 3600000.0);
}

// 2000-02-29 is the last day of a 400-year era, the edge case of the year calculation; -1 checks
// rounding below zero.
TEST(Dates, FormatInstantWritesTwentyFourCharacters) {
  EXPECT_EQ(formatInstant(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(formatInstant(kMay3 + 7), "2025-05-03T14:00:00.007Z");
  EXPECT_EQ(formatInstant(951782400000.0), "2000-02-29T00:00:00.000Z");
  EXPECT_EQ(formatInstant(-1), "1969-12-31T23:59:59.999Z");
}

// The last three names stay in stored order though their causes differ: empty text, unreadable
// text and no start time at all.
TEST(Dates, DivisionsSortByStartTimeWithUnreadableLastAndStableTies) {
  std::vector<Division> ds(6);
  const char* names[] = {"blank", "late", "early", "bad", "late2", "none"};
  const char* times[] = {"",     "2025-05-03T13:00", "2025-05-03T08:00",
                         "soon", "2025-05-03T13:00", nullptr};
  for (std::size_t i = 0; i < ds.size(); ++i) {
    ds[i].name = names[i];
    // A null entry leaves the field unset, which is distinct from the empty text of "blank".
    if (times[i]) ds[i].startTime = times[i];
  }
  std::vector<std::string> order;
  for (const Division& d : sortDivisionsByStartTime(ds)) order.push_back(*d.name);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "late2", "blank", "bad", "none"}));
}

}  // namespace
}  // namespace kovarra
