// What "Find a team" says beside its box while it narrows a list: how many of
// the searched items are shown, and, on a schedule that shows only the
// scheduled matches, that the played ones are searched too.
#pragma once

#include <cstddef>
#include <string>

namespace kovarra {

// "3 of 48 shown", with ", completed matches included" when
// `completedIncluded` (the search reaches matches the list does not show
// otherwise).
std::string findStatus(std::size_t shown, std::size_t searched, bool completedIncluded);

}  // namespace kovarra
