// The longest name a tournament, division, pool or team may be given: 200
// characters (UTF-16 code units, as the desk's text fields count them). A
// longer name is refused where names come in (typed in setup, brought by an
// import, restored from a backup); a record already stored with one still
// opens, shows and prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/records.h"

namespace kovarra {

inline constexpr std::size_t kLongestName = 200;

// True when `name` has more than kLongestName characters.
bool isNameTooLong(std::string_view name);

// The sentence refusing a typed name of `kind` ("team", "division",
// "tournament"): "Team names can have at most 200 characters."
std::string nameTooLongSentence(std::string_view kind);

// The sentence refusing a backup whose tournament, a division, a pool or a
// team has a name longer than kLongestName (the first found, in that order),
// or nothing when every name is short enough.
std::optional<std::string> longNameSentence(const Tournament& t);

}  // namespace kovarra
