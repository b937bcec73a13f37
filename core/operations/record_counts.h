// Counting what a tournament holds the way the setup screens count it: the
// records that are not kept verbatim, in all or in one division, and a count
// written with its words ("3 teams").
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kovarra {

// The records of the list that are not kept verbatim.
template <class R>
std::size_t countOf(const std::vector<R>& items) {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [](const R& r) { return !r.verbatim; }));
}

// The records of the list that are not kept verbatim and belong to the
// division.
template <class R>
std::size_t countIn(const std::vector<R>& items, std::string_view divisionId) {
  return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [&](const R& r) {
    return !r.verbatim && r.divisionId == divisionId;
  }));
}

// "<n> <words>", as "3 teams"; the words are not made singular.
inline std::string counted(std::size_t n, std::string_view words) {
  return std::to_string(n) + " " + std::string(words);
}

}  // namespace kovarra
