/*
 * Finds a command by name across the area tables, reads its JSON arguments, runs it on the session
 * and writes one answer object. The form of runSessionCommand that answers text makes a writer and
 * hands over to the other form, so both take the same path. Draws are settled after the command
 * has run and the answer is written last, so that "changed" and "view" cover both steps.
 * sessionQuestion shares the lookup and the argument reading, but calls the command's question on
 * a const session instead of running it.
 */
#include "core/operations/session_commands.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <utility>

#include "core/model/record_json.h"
#include "core/operations/podiums_view.h"
#include "core/operations/session_answer.h"
#include "core/text/json_read.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace json = boost::json;

namespace {

// The command of that name in any area's table.
const SessionCommand* findCommand(std::string_view name) {
  // The first table holding the name wins, so a name put in two tables would reach the command of
  // the earlier one.
  for (std::span<const SessionCommand> table :
       {competitionCommands(), setupCommands(), playCommands(), documentCommands(),
        importCommands(), courtCommands()}) {
    for (const SessionCommand& c : table) {
      if (c.name == name) return &c;
    }
  }
  return nullptr;
}

void writeView(JsonWriter& w, const DeskSession& session) {
  w.beginObject();
  w.key("open");
  w.boolean(session.isOpen());
  w.key("section");
  w.string(session.section());
  w.key("divisionFilter");
  w.string(session.divisionFilter());
  w.key("allDivisionsMode");
  w.boolean(session.allDivisionsMode());
  w.key("currentDivisionId");
  const Division* current = session.currentDivision();
  // With no current division the key holds "", so a reader finds a string there either way.
  w.string(current ? *current->id : "");
  w.key("scheduleDisplay");
  w.string(session.scheduleDisplay());
  w.endObject();
}

void write(JsonWriter& w, const DeskSession& session, const Answer& a) {
  // A reused writer still holds the previous answer, and this one would be appended to it.
  w.clear();
  w.beginObject();
  w.key("changed");
  w.boolean(a.changed);
  w.key("notice");
  w.string(a.notice);
  w.key("error");
  w.string(a.error);
  w.key("view");
  writeView(w, session);
  if (a.data) {
    w.key("data");
    a.data(w);
  }
  w.endObject();
}

// The arguments object, or none when the text is not a JSON object.
std::optional<json::object> argsOf(std::string_view argsJson) {
  // Empty text stands for {}, so a command without arguments may be sent with none. "[]" parses
  // but is not an object, and gives none.
  if (argsJson.empty()) return json::object();
  std::optional<json::value> v = parseJson(argsJson);
  if (!v || !v->is_object()) return std::nullopt;
  return std::move(v->get_object());
}

}  // namespace

UnknownSessionCommand::UnknownSessionCommand(std::string_view name)
    : std::logic_error("Unknown desk command: " + std::string(name)) {}

bool isSessionCommand(std::string_view name) { return findCommand(name) != nullptr; }

std::string runSessionCommand(DeskSession& session, std::string_view name,
                              std::string_view argsJson) {
  JsonWriter out;
  runSessionCommand(session, name, argsJson, out);
  return out.take();
}

void runSessionCommand(DeskSession& session, std::string_view name, std::string_view argsJson,
                       JsonWriter& out) {
  const SessionCommand* command = findCommand(name);
  if (!command) throw UnknownSessionCommand(name);
  std::optional<json::object> args = argsOf(argsJson);
  if (!args) {
    write(out, session, Answer{false, "", "Command arguments must be a JSON object.", nullptr});
    return;
  }
  // Set before the command runs, because it makes its stamps and identifiers from this instant.
  // Without a number in "now" the earlier instant stays in force.
  if (const json::value* now = args->if_contains("now"); now && now->is_number()) {
    session.environment().ids.nowMillis = now->to_number<double>();
  }
  // Copies, as the command may change both and they are compared afterwards.
  const std::string section = session.section();
  const std::string filter = session.divisionFilter();
  Answer a = command->run(session, *args);
  // The standings screen shows ranks settled for good: after any change of
  // the record or of the selection there, a new draw is recorded as part
  // of that change, so reading the screen never changes the record.
  const bool moved = session.section() != section || session.divisionFilter() != filter;
  // navigateTo from pools to standings settles draws through `moved`, even with nothing changed; a
  // plain standingsView afterwards has neither flag set and settles nothing.
  if (session.isOpen() && session.section() == "standings" && (a.changed || moved) &&
      settleStandingsDraws(session)) {
    a.changed = true;
  }
  // So do the final results, whose places may come from pool standings.
  if (session.isOpen() && session.section() == "podiums" && (a.changed || moved) &&
      settlePodiumDraws(session)) {
    a.changed = true;
  }
  write(out, session, a);
}

std::optional<std::string> sessionQuestion(const DeskSession& session, std::string_view name,
                                           std::string_view argsJson) {
  const SessionCommand* command = findCommand(name);
  if (!command) throw UnknownSessionCommand(name);
  if (!command->question) return std::nullopt;
  std::optional<json::object> args = argsOf(argsJson);
  // No question is asked for malformed arguments; running the command answers with the sentence
  // about them.
  if (!args) return std::nullopt;
  return command->question(session, *args);
}

std::string sessionSnapshot(const DeskSession& session) {
  return session.isOpen() ? std::string(session.snapshotText()) : std::string();
}

std::string sessionTakeHeld(DeskSession& session) {
  std::optional<Tournament> held = session.takeHeld();
  return held ? tournamentToJson(*held) : std::string();
}

}  // namespace kovarra
