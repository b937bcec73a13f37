// Calendar dates, local start times and instants. A tournament date is
// "YYYY-MM-DD"; a division start time is a local "YYYY-MM-DDTHH:MM" with no
// zone; stamps and scheduled start times are UTC instants written
// "YYYY-MM-DDTHH:MM:SS.sssZ". Engine time is in milliseconds since 1970.
// Local time follows the process's time zone (the browser's, in the
// interface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// Today's local calendar date at instant `nowMillis`.
std::string todayDate(double nowMillis);

// The default division start time: the date (today when it is empty) and
// "T09:00".
std::string defaultStartTime(std::string_view date, double nowMillis);

// Reads a date-time text in the standard form
// YYYY[-MM[-DD]][THH:MM[:SS[.sss]]][Z|±HH:MM]: a date alone is UTC midnight,
// a date and time without a zone is local time. Blank or unreadable text
// gives none.
std::optional<double> parseStartTime(std::string_view text);

// The 24-character UTC instant text of `millis`.
// REQUIRES: a finite instant within years 0 to 9999.
std::string formatInstant(double millis);

// Reads an instant written exactly in the 24-character UTC form (as
// formatInstant writes it); any other text gives none.
std::optional<double> parseInstant(std::string_view text);

// The divisions in start-time order: earlier first, blank or unreadable
// start times last, equal ones in stored order.
std::vector<Division> sortDivisionsByStartTime(const std::vector<Division>& divisions);

// The same order as positions into `divisions`.
std::vector<std::size_t> divisionOrderByStartTime(const std::vector<Division>& divisions);

}  // namespace kovarra
