#include "core/operations/display_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

#include "core/model/dates.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string formatDifferential(double value) {
  if (!std::isfinite(value)) return formatJsNumber(value);
  std::string out = value > 0 ? "+" : value < 0 ? "-" : "";
  // Most values lie far from a rounding boundary: their tenths, rounded in
  // double arithmetic (an error below 1e-9 at these sizes), round the same
  // way as the exact value, and are written as whole numbers.
  const double magnitude = std::fabs(value);
  if (magnitude < 1e6) {
    const double tenths = magnitude * 10;
    const double whole = std::floor(tenths);
    const double fraction = tenths - whole;
    if (std::fabs(fraction - 0.5) > 1e-6) {
      const auto rounded = static_cast<std::uint64_t>(fraction > 0.5 ? whole + 1 : whole);
      out += std::to_string(rounded / 10);
      out += '.';
      out += static_cast<char>('0' + rounded % 10);
      return out;
    }
  }
  // Forty decimals hold the exact expansion far enough: a carry from the
  // fortieth digit cannot reach the second, since no double lies within
  // 1e-40 of a rounding boundary at or above 0.05.
  std::array<char, 400> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.40f", std::fabs(value));
  const std::string exact(buffer.data());
  const std::size_t dot = exact.find('.');
  std::string digits = exact.substr(0, dot) + exact[dot + 1];
  if (exact[dot + 2] >= '5') incrementDigits(digits);
  out += digits.substr(0, digits.size() - 1);
  out += '.';
  out += digits.back();
  return out;
}

std::string differentialTone(double value) {
  if (value > 0) return "positive";
  if (value < 0) return "negative";
  return "neutral";
}

std::string formatScheduleDate(std::string_view instant) {
  const std::optional<double> millis = parseStartTime(instant);
  if (!millis) return "";
  const auto seconds = static_cast<std::time_t>(std::floor(*millis / 1000.0));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return std::string(kMonths[static_cast<std::size_t>(tm.tm_mon)]) + " " +
         std::to_string(tm.tm_mday);
}

std::string formatCount(double value) { return formatJsNumber(value); }

}  // namespace kovarra
