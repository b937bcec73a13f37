/*
 * Converts between date texts and milliseconds since 1970, and orders divisions by start time.
 * parseStartTime moves one position through the text with readDigits and expect, then lets what
 * follows the time choose between local time, UTC and an offset. formatInstant goes the other way
 * through civilFromDays, the inverse of daysFromCivil, and parseInstant uses both directions to
 * accept only the exact written form. Local conversions depend on the process's time zone; the UTC
 * ones are plain arithmetic.
 */
#include "core/model/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/text/utf8.h"

namespace kovarra {

namespace {

constexpr double kMillisPerDay = 86400000.0;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. The adjustment makes the division round down for negative
  // years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives 0 and 29 February gives 337 + 28 = 365.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Shifts the count from 0000-03-01 to 1970-01-01. For that date era is 4 and doe is 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days so that dividing by 365 gives the year of the era. The last term
  // matters on the era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000
  // would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that follows their March-based one.
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// `width` is a minimum: a longer number is written whole. A minus sign would end up behind the
// zeros, so values must not be negative.
void appendDigits(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Reads exactly `count` ASCII digits at `pos`.
bool readDigits(std::string_view s, std::size_t& pos, int count, int& out) {
  // On failure `pos` and `out` keep their values.
  if (pos + static_cast<std::size_t>(count) > s.size()) return false;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = s[pos + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<std::size_t>(count);
  out = value;
  return true;
}

// Moves on only when the character matches, so callers can also use it to probe for an optional
// part.
bool expect(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// Local wall-clock time to an instant, as the browser converts it.
std::optional<double> localToInstant(int year, int month, int day, int hour, int minute, int second,
                                     int millis) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value leaves it to mktime to find out whether daylight saving time applies.
  tm.tm_isdst = -1;
  tm.tm_wday = -1;  // mktime sets it only when it succeeds
  const std::time_t t = std::mktime(&tm);
  // The result of mktime cannot signal failure by itself, since -1 is also the valid second before
  // 1970.
  if (tm.tm_wday < 0) return std::nullopt;
  return static_cast<double>(t) * 1000.0 + millis;
}

}  // namespace

std::string todayDate(double nowMillis) {
  // Rounds down, so an instant before 1970 does not slip into the following second.
  const auto seconds = static_cast<std::time_t>(std::floor(nowMillis / 1000.0));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  std::string out;
  appendDigits(out, tm.tm_year + 1900, 4);
  out += '-';
  appendDigits(out, tm.tm_mon + 1, 2);
  out += '-';
  appendDigits(out, tm.tm_mday, 2);
  return out;
}

std::string defaultStartTime(std::string_view date, double nowMillis) {
  std::string out = date.empty() ? todayDate(nowMillis) : std::string(date);
  out += "T09:00";
  return out;
}

std::optional<double> parseStartTime(std::string_view text) {
  const std::string_view s = trim(text);
  if (s.empty()) return std::nullopt;
  std::size_t pos = 0;
  // A missing month or day counts as 1: "2024" means 1 January 2024.
  int year = 0, month = 1, day = 1;
  if (!readDigits(s, pos, 4, year)) return std::nullopt;
  if (expect(s, pos, '-')) {
    if (!readDigits(s, pos, 2, month) || month < 1 || month > 12) return std::nullopt;
    if (expect(s, pos, '-')) {
      if (!readDigits(s, pos, 2, day) || day < 1 || day > 31) return std::nullopt;
    }
  }
  const double dayStart = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month),
                                                            static_cast<unsigned>(day))) *
                          kMillisPerDay;
  if (pos == s.size()) return dayStart;  // a date alone is UTC midnight
  if (!expect(s, pos, 'T')) return std::nullopt;
  int hour = 0, minute = 0, second = 0, millis = 0;
  if (!readDigits(s, pos, 2, hour) || !expect(s, pos, ':') || !readDigits(s, pos, 2, minute)) {
    return std::nullopt;
  }
  if (expect(s, pos, ':')) {
    if (!readDigits(s, pos, 2, second)) return std::nullopt;
    if (expect(s, pos, '.')) {
      // One or more digits of fraction; the first three count.
      std::size_t start = pos;
      // Hundreds, tens, then units of milliseconds: ".5" gives 500 and ".1239" gives 123.
      int scale = 100;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        if (pos - start < 3) millis += (s[pos] - '0') * scale;
        scale /= 10;
        ++pos;
      }
      if (pos == start) return std::nullopt;
    }
  }
  // Hour 24 is accepted only as exactly 24:00, the midnight that ends the day.
  if (minute > 59 || second > 59 || hour > 24 ||
      (hour == 24 && (minute != 0 || second != 0 || millis != 0))) {
    return std::nullopt;
  }
  const double timeOfDay = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millis;
  if (pos == s.size()) return localToInstant(year, month, day, hour, minute, second, millis);
  if (expect(s, pos, 'Z')) {
    if (pos != s.size()) return std::nullopt;
    return dayStart + timeOfDay;
  }
  const char sign = pos < s.size() ? s[pos] : '\0';
  if (sign != '+' && sign != '-') return std::nullopt;
  ++pos;
  int offsetHours = 0, offsetMinutes = 0;
  if (!readDigits(s, pos, 2, offsetHours) || !expect(s, pos, ':') ||
      !readDigits(s, pos, 2, offsetMinutes) || pos != s.size() || offsetHours > 23 ||
      offsetMinutes > 59) {
    return std::nullopt;
  }
  const double offset = (offsetHours * 60.0 + offsetMinutes) * 60000.0;
  // A zone with "+" is ahead of UTC, so its offset is subtracted: 09:00+02:00 is 07:00 UTC.
  return dayStart + timeOfDay - (sign == '+' ? offset : -offset);
}

std::string formatInstant(double millis) {
  const double whole = std::floor(millis);
  // Rounding down keeps `rest` within one day before 1970 too: -1 gives day -1 and rest 86399999,
  // written 1969-12-31T23:59:59.999Z.
  const auto days = static_cast<std::int64_t>(std::floor(whole / kMillisPerDay));
  auto rest = static_cast<std::int64_t>(whole - static_cast<double>(days) * kMillisPerDay);
  const Civil c = civilFromDays(days);
  std::string out;
  out.reserve(24);
  appendDigits(out, c.year, 4);
  out += '-';
  appendDigits(out, c.month, 2);
  out += '-';
  appendDigits(out, c.day, 2);
  out += 'T';
  appendDigits(out, rest / 3600000, 2);
  rest %= 3600000;
  out += ':';
  appendDigits(out, rest / 60000, 2);
  rest %= 60000;
  out += ':';
  appendDigits(out, rest / 1000, 2);
  out += '.';
  appendDigits(out, rest % 1000, 3);
  out += 'Z';
  return out;
}

std::optional<double> parseInstant(std::string_view text) {
  if (text.size() != 24 || text.back() != 'Z') return std::nullopt;
  const std::optional<double> millis = parseStartTime(text);
  // Writing the instant back catches dates that parseStartTime lets roll over: 30 February 2023
  // reads as 2 March, so the texts differ and the result is none.
  if (!millis || formatInstant(*millis) != text) return std::nullopt;
  return millis;
}

std::vector<std::size_t> divisionOrderByStartTime(const std::vector<Division>& divisions) {
  // Each start time is parsed once here, not again at every comparison.
  std::vector<std::optional<double>> times;
  times.reserve(divisions.size());
  for (const Division& d : divisions) {
    times.push_back(d.startTime ? parseStartTime(*d.startTime) : std::nullopt);
  }
  std::vector<std::size_t> order(divisions.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // When a time is missing, `a` goes first only if it alone has one. Two missing times compare
    // as equal, which keeps the ordering consistent, and the stable sort leaves them in stored
    // order.
    if (!times[a] || !times[b]) return times[a].has_value() && !times[b].has_value();
    return *times[a] < *times[b];
  });
  return order;
}

std::vector<Division> sortDivisionsByStartTime(const std::vector<Division>& divisions) {
  std::vector<Division> sorted;
  sorted.reserve(divisions.size());
  for (std::size_t i : divisionOrderByStartTime(divisions)) sorted.push_back(divisions[i]);
  return sorted;
}

}  // namespace kovarra
