// The desk's commands by name: the one door through which the interface
// drives a DeskSession. A command takes a JSON object of arguments and
// answers a JSON object:
//   {"changed": bool,      the open tournament changed: take a snapshot and save it
//    "notice": "…",        shown with showNotice when not empty
//    "error": "…",         shown with showError when not empty
//    "view": {…},          section, divisionFilter, allDivisionsMode, scheduleDisplay
//    "data": …}            what the command reads, for those that read something
// Commands that ask the operator first have a question (sessionQuestion):
// the interface asks it and sends the command only on yes. Every argument may
// carry "now", the current instant in milliseconds, for stamps and
// identifiers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/operations/desk_session.h"
#include "core/text/json_writer.h"

namespace kovarra {

// A command name no table holds: a fault in the calling code, never something
// the operator can mend, so it is thrown rather than answered as a sentence.
class UnknownSessionCommand : public std::logic_error {
 public:
  explicit UnknownSessionCommand(std::string_view name);
};

// Whether a table of the session holds a command of that name.
bool isSessionCommand(std::string_view name);

// Runs the named command with its JSON arguments and answers as above.
// Malformed arguments answer with an error; an unknown name throws
// UnknownSessionCommand.
std::string runSessionCommand(DeskSession& session, std::string_view name,
                              std::string_view argsJson);

// The same, with the answer written into `out`, emptied first and keeping
// its room and its form: a caller running command after command reuses one
// writer, and may have the answer's characters beyond ASCII escaped.
// REQUIRES: `out` writes compact text (indent 0).
void runSessionCommand(DeskSession& session, std::string_view name, std::string_view argsJson,
                       JsonWriter& out);

// The confirmation sentence to ask before the named command, or none. An
// unknown name throws UnknownSessionCommand.
std::optional<std::string> sessionQuestion(const DeskSession& session, std::string_view name,
                                           std::string_view argsJson);

// The open tournament's canonical compact JSON, or empty text when none.
std::string sessionSnapshot(const DeskSession& session);

// The oldest copy kept by "stamp" with "hold" as canonical JSON, taken out
// of the session; empty text when none is kept.
std::string sessionTakeHeld(DeskSession& session);

}  // namespace kovarra
