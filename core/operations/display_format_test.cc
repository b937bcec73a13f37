#include "core/operations/display_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// The exact decimal expansion of |value| rounded to tenths, ties away from
// zero, with the sign as the column writes it: the reference every written
// differential must match.
std::string exactTenths(double value) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.60f", std::fabs(value));
  std::string text(buffer);
  const std::size_t dot = text.find('.');
  std::string digits = text.substr(0, dot) + text[dot + 1];
  // Any digit after the hundredths makes a hundredths digit of 5 a non-tie,
  // and the rounding goes up either way from 5.
  if (text[dot + 2] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const std::string sign = value > 0 ? "+" : value < 0 ? "-" : "";
  return sign + digits.substr(0, digits.size() - 1) + "." + digits.back();
}

// Differentials are margins over games: every average of a total margin
// over up to 40 games, near ties included, reads as its exact rounding.
TEST(FormatDifferential, EveryAverageMarginReadsAsItsExactRounding) {
  for (int games = 1; games <= 40; ++games) {
    for (int margin = -12 * games; margin <= 12 * games; ++margin) {
      const double value = static_cast<double>(margin) / games;
      ASSERT_EQ(formatDifferential(value), exactTenths(value)) << margin << "/" << games;
    }
  }
  for (const double value : {0.05, 0.15, 0.35, -0.45, 1.05, 999999.95, 123456.25, 2e6 + 0.05,
                             1e-300, -1e-7, 0.04999999999, 0.0500000001}) {
    EXPECT_EQ(formatDifferential(value), exactTenths(value)) << value;
  }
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
