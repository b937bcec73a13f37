// The vocabulary by which the import recognises what a cell is: a division
// label, a level word, an instruction, contact or total line, a group marker,
// or a team identifier. Every test works on cleaned cell text and matches
// ASCII letters in either case.
#pragma once

#include <string_view>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// A level or category word ("Men's", "MXD", "Open", "W 4.0"), or a decimal
// number standing alone.
bool hasLevelWords(std::string_view value);

// A short label with level words that is not a title, an export line, a
// group heading or a team: "Mixed 3.5", "Women's 4.0 — Sat AM", "Open"; not
// "Summer Open 2025" ("Open" with other words counts only beside another
// level word) nor "Ann Lee (3.5) / Bo Ng (3.5)".
bool isDivisionLabel(std::string_view value);

// Partners in the text: "&", the word "and", or "/" or "+" with white space
// beside it between words ("Sarah B / Tom M"); not "B/I", "50+" or "3.5 / 4.0".
bool hasPartnerSeparator(std::string_view value);

// An instruction, contact or total: "Total teams: 7", "Notes …", a web or
// e-mail address, a page number ("Page 1 of 2").
bool isNoiseText(std::string_view value);

// A line that instructs or reports rather than lists: totals, notes,
// reminders, export stamps, page numbers.
bool isInstructionText(std::string_view value);

// A heading that opens a block without naming a division: "Pool A",
// "Group 2", "Saturday".
bool isGroupMarker(std::string_view value);

// A team number or registration code: "12", "#12", "T12", "REG-0042".
bool looksLikeIdentifier(std::string_view value);

// A page number line of a printed roster: "Page 2", "Page 1 of 2".
bool isPageNumberLine(std::string_view value);

// True when the sheet name is itself a division label, or is one of the
// tournament's divisions after normalizing.
bool sheetNameIsDivision(std::string_view sheetName, const std::vector<Division>& divisions);

}  // namespace kovarra
