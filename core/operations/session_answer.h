// What a desk command answers before it is written as JSON, and the tables
// through which each area of the desk adds its commands to the session (see
// session_commands.h for the JSON form the interface receives).
#pragma once

#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/operations/desk_outcome.h"
#include "core/operations/desk_session.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct Answer {
  // The open tournament changed: the interface takes a snapshot and saves it.
  bool changed = false;
  std::string notice;
  std::string error;
  // Writes the "data" member's value; none when the command reads nothing.
  std::function<void(JsonWriter&)> data;
};

using CommandRun = Answer (*)(DeskSession&, const boost::json::object& args);
using QuestionRun = std::optional<std::string> (*)(const DeskSession&,
                                                   const boost::json::object& args);

// One command: its name, what it does, and the question to ask first (none
// for commands that never ask).
struct SessionCommand {
  std::string_view name;
  CommandRun run;
  QuestionRun question = nullptr;
};

// The text argument `key`, or empty text when it is missing or not text.
std::string textArg(const boost::json::object& args, std::string_view key);

// Whether the "side" argument names side B: "B" (or "b"); any other text is
// side A. Pool and playoff score boxes share this convention.
bool sideIsB(const boost::json::object& args);

// The number argument `key`, or none when it is missing or not a number.
std::optional<double> numberArg(const boost::json::object& args, std::string_view key);

// Whether the argument `key` is true; false when it is missing or not a flag.
bool flagArg(const boost::json::object& args, std::string_view key);

// Records the draws that settle ties in the standings of the pools in view;
// true when a new draw changed the open tournament.
bool settleStandingsDraws(DeskSession& session);

// Applies a desk operation's outcome to the session: the new record becomes
// the open tournament.
Answer applyOutcome(DeskSession& session, DeskOutcome outcome);

// The commands of each area of the desk.
std::span<const SessionCommand> competitionCommands();
std::span<const SessionCommand> setupCommands();
std::span<const SessionCommand> playCommands();
std::span<const SessionCommand> documentCommands();
std::span<const SessionCommand> importCommands();
std::span<const SessionCommand> courtCommands();

}  // namespace kovarra
