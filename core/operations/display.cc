/*
 * Turns record values into the text the desk shows: dates, clock times, names and match labels.
 * Lookups by id take the first match in stored order and pass over entries held verbatim. Missing
 * or unreadable data gives a fallback, such as a dash, "TBD" or the input itself, so callers need
 * no error path.
 */
#include "core/operations/display.h"

#include <array>
#include <cmath>
#include <ctime>
#include <optional>

#include "core/model/dates.h"
#include "core/text/json_writer.h"
#include "core/text/utf8.h"

namespace kovarra {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The number of `count` ASCII digits at `pos`, or none.
std::optional<int> digitsAt(std::string_view s, std::size_t pos, std::size_t count) {
  // Reads without checking the length, so the caller must already know that the text reaches pos +
  // count.
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// The month must be 1 to 12, as it indexes the table. By the century rule 2000 is a leap year and
// 1900 is not.
int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::string formatTournamentDate(std::string_view date) {
  // Noon local time on a calendar date is always that same local date, so
  // the date's own fields are what the desk shows.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::string(date);
  const std::optional<int> year = digitsAt(date, 0, 4);
  const std::optional<int> month = digitsAt(date, 5, 2);
  const std::optional<int> day = digitsAt(date, 8, 2);
  // The month is tested before daysInMonth uses it, so this order must stay. "2025-02-29" fails on
  // the day and comes back as it was given.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
      *day > daysInMonth(*year, *month)) {
    return std::string(date);
  }
  // "2025-05-03" becomes "May 3, 2025", the day losing its leading zero.
  std::string out(kMonths[static_cast<std::size_t>(*month - 1)]);
  out += ' ';
  out += std::to_string(*day);
  out += ", ";
  out += std::to_string(*year);
  return out;
}

std::string formatClockTimeMillis(double millis) {
  if (!std::isfinite(millis)) return "—";
  // Rounds down and not towards zero, so a time before 1970 does not slip into the next second.
  const auto seconds = static_cast<std::time_t>(std::floor(millis / 1000.0));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  std::string out = std::to_string(hour12);
  out += ':';
  if (tm.tm_min < 10) out += '0';
  out += std::to_string(tm.tm_min);
  out += tm.tm_hour < 12 ? " AM" : " PM";
  return out;
}

std::string formatClockTime(std::string_view instant) {
  const std::optional<double> millis = parseStartTime(instant);
  return millis ? formatClockTimeMillis(*millis) : "—";
}

std::string teamName(const Tournament& t, std::string_view teamId) {
  for (const Team& team : t.teams) {
    // An absent id equals no text, not even an empty teamId. A team found without a name also
    // reads "TBD".
    if (!team.verbatim && team.id == teamId) return team.name.value_or("TBD");
  }
  return "TBD";
}

std::vector<std::string> teamNameParts(std::string_view name) {
  constexpr std::string_view kSeparator = " / ";
  std::vector<std::string> parts;
  while (true) {
    // The spaces belong to the separator: "Ann / Bob" gives two parts, "Ann/Bob" one.
    const std::size_t at = name.find(kSeparator);
    const std::string_view part = trim(name.substr(0, at));
    if (!part.empty()) parts.emplace_back(part);
    // Must come before the prefix is removed, since the position is no real offset once no
    // separator is left.
    if (at == std::string_view::npos) break;
    name.remove_prefix(at + kSeparator.size());
  }
  return parts;
}

std::string divisionName(const Tournament& t, std::string_view divisionId) {
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id == divisionId) return d.name.value_or("Unassigned");
  }
  return "Unassigned";
}

std::string poolName(const Tournament& t, std::string_view poolId) {
  for (const Pool& p : t.pools) {
    if (!p.verbatim && p.id == poolId) return p.name.value_or("");
  }
  return "";
}

// A match in "Pool A" gives "Pool A · Round 2". Without a pool the label starts at the separator,
// and without a round it ends after "Round ".
std::string matchLabel(const Tournament& t, const Match& match) {
  std::string out = match.poolId ? poolName(t, *match.poolId) : "";
  out += " · Round ";
  if (match.roundNumber) out += formatJsNumber(*match.roundNumber);
  return out;
}

std::string matchLabel(const PlayoffMatch& match) { return match.stage.value_or(""); }

}  // namespace kovarra
