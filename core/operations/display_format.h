// The number and date texts of the competition screens: a standings
// differential with exactly one decimal and its colour class, the short
// "May 1" date of the schedule rows, and the counts written into their
// sentences. Rounding is done on the exact binary value of a number, ties
// away from zero, so a differential reads the same in every edition.
#pragma once

#include <string>
#include <string_view>

namespace kovarra {

// The differential with exactly one decimal, a tie rounded away from zero on
// the exact binary value (2.25 is "+2.3", -0.04 is "-0.0"); "+" only when the
// unrounded value is above zero.
std::string formatDifferential(double value);

// The colour class of a differential: "positive" above zero, "negative"
// below zero, "neutral" at zero (or not a number).
std::string differentialTone(double value);

// The local month and day of an instant in US English, e.g. "May 1"; empty
// text when the instant is blank or unreadable.
std::string formatScheduleDate(std::string_view instant);

// A whole count as plain decimal digits ("12"); any other number in its
// shortest form.
std::string formatCount(double value);

}  // namespace kovarra
