#include "core/operations/display_format.h"

#include <gtest/gtest.h>

#include <string>

namespace kovarra {
namespace {

struct DifferentialCase {
  double value;
  const char* text;
  const char* tone;
};

// Ties round away from zero on the exact binary value: 2.25 and 0.05 sit on
// or above the tie and round up; 0.15, 0.35 and 9.95 are stored just below
// it and round down, as the browser's one-decimal form does.
TEST(FormatDifferential, WritesOneDecimalRoundedOnTheExactValue) {
  const DifferentialCase cases[] = {
      {2.25, "+2.3", "positive"},
      {-2.25, "-2.3", "negative"},
      {-0.04, "-0.0", "negative"},
      {0.0, "0.0", "neutral"},
      {0.05, "+0.1", "positive"},
      {0.04, "+0.0", "positive"},
      {0.15, "+0.1", "positive"},
      {0.35, "+0.3", "positive"},
      {9.95, "+9.9", "positive"},
      {99.95, "+100.0", "positive"},
      {9.96, "+10.0", "positive"},
      {2.5, "+2.5", "positive"},
      {-1.0, "-1.0", "negative"},
      {14.0 / 3.0, "+4.7", "positive"},
      {-1.0 / 3.0, "-0.3", "negative"},
      {-7.0 / 3.0, "-2.3", "negative"},
      {1000000.25, "+1000000.3", "positive"},
  };
  for (const DifferentialCase& c : cases) {
    EXPECT_EQ(formatDifferential(c.value), c.text) << c.value;
    EXPECT_EQ(differentialTone(c.value), c.tone) << c.value;
  }
}

// printf's "%.1f" rounds an exact tie to even and would write 2.2 here.
TEST(FormatDifferential, ExactTiesDoNotRoundToEven) {
  EXPECT_EQ(formatDifferential(0.25), "+0.3");
  EXPECT_EQ(formatDifferential(-0.75), "-0.8");
  EXPECT_EQ(formatDifferential(2.25), "+2.3");
}

// Dates are local (the tests run in America/Chicago): an evening match in
// Chicago is already the next day in UTC.
TEST(FormatScheduleDate, WritesTheLocalMonthAndDay) {
  EXPECT_EQ(formatScheduleDate("2025-05-03T14:00:00.000Z"), "May 3");
  EXPECT_EQ(formatScheduleDate("2025-05-04T03:30:00.000Z"), "May 3");
  EXPECT_EQ(formatScheduleDate("2025-03-09T08:30:00.000Z"), "Mar 9");
  EXPECT_EQ(formatScheduleDate("2025-12-31T18:00:00.000Z"), "Dec 31");
  EXPECT_EQ(formatScheduleDate(""), "");
  EXPECT_EQ(formatScheduleDate("soon"), "");
}

}  // namespace
}  // namespace kovarra
