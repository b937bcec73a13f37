// The desk commands of play: pools by hand, pool results, and what the
// schedule, results, standings and playoffs screens show.
#include "core/operations/session_answer.h"

namespace kovarra {

namespace {

constexpr SessionCommand kPlayCommands[] = {
    {"", nullptr},
};

}  // namespace

std::span<const SessionCommand> playCommands() {
  return std::span<const SessionCommand>(kPlayCommands).first(0);
}

}  // namespace kovarra
