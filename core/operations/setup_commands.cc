// The desk commands of tournament setup: divisions, teams and their settings.
#include "core/operations/session_answer.h"

namespace kovarra {

namespace {

constexpr SessionCommand kSetupCommands[] = {
    {"", nullptr},
};

}  // namespace

std::span<const SessionCommand> setupCommands() {
  return std::span<const SessionCommand>(kSetupCommands).first(0);
}

}  // namespace kovarra
