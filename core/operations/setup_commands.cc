// The desk commands of tournament setup: creating, restoring and backing up
// tournaments, divisions, teams and their settings, and what the home,
// overview, divisions and teams screens and the context bar show.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/documents/document_fonts.h"
#include "core/model/dates.h"
#include "core/model/name_length.h"
#include "core/model/record_json.h"
#include "core/model/repeated_ids.h"
#include "core/model/validate.h"
#include "core/operations/context_bar_view.h"
#include "core/operations/courts_view.h"
#include "core/operations/display.h"
#include "core/operations/divisions_view.h"
#include "core/operations/find_status.h"
#include "core/operations/home_cards_view.h"
#include "core/operations/overview_view.h"
#include "core/operations/pool_advice_desk.h"
#include "core/operations/session_answer.h"
#include "core/operations/setup_operations.h"
#include "core/operations/teams_view.h"
#include "core/storage/tournament_export.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace json = boost::json;

namespace {

// The number argument `key`, also read from text as a number field holds it;
// none when it is missing, blank or not a finite number.
std::optional<double> fieldNumberArg(const json::object& args, std::string_view key) {
  // What numberArg reads is final here: a value that is not finite gives none and is not tried as
  // text.
  if (std::optional<double> n = numberArg(args, key)) {
    return std::isfinite(*n) ? n : std::nullopt;
  }
  const std::string typed = textArg(args, key);
  const std::string text(trim(typed));
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "2.5" gives 2.5, while "6 courts" stops after the 6 and gives
  // none. strtod also accepts "inf" and "nan" and turns "1e999" into infinity, which isfinite
  // keeps out.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The function is called when the answer is written, after the command has returned and any draws
// have been settled. It must therefore own what it writes: a reference to a local would dangle,
// and one to the session could show a later state.
Answer withData(std::function<void(JsonWriter&)> data) {
  Answer a;
  a.data = std::move(data);
  return a;
}

// No data function is set, so the written answer has no "data" key beside its error.
Answer failed(std::string sentence) {
  Answer a;
  a.error = std::move(sentence);
  return a;
}

// The record moves into the closure, which keeps it alive until the answer is written. Copying the
// returned function copies the whole tournament with it.
std::function<void(JsonWriter&)> recordData(Tournament t) {
  return [t = std::move(t)](JsonWriter& w) {
    w.beginObject();
    w.key("tournament");
    writeTournament(w, t);
    w.endObject();
  };
}

// The tournament argument, validated.
Result<Tournament> tournamentArg(const json::object& args) {
  // A missing argument is passed on as JSON null, so validateTournament decides on it as on any
  // other value.
  const json::value* record = args.if_contains("tournament");
  return validateTournament(record ? *record : json::value());
}

// --- Tournaments as a whole ---

Answer createTournamentCommand(DeskSession& session, const json::object& args) {
  TournamentForm form{textArg(args, "name"), textArg(args, "date"), textArg(args, "location"),
                      fieldNumberArg(args, "courts")};
  // Three outcomes are told apart: an error gives its sentence, a value without a tournament gives
  // an empty answer (a blank courts field, for one), and a tournament goes into the data. The
  // session does not open it here: the caller stores the record first and then sends openCreated.
  Result<std::optional<Tournament>> created = createTournament(form, session.environment().ids);
  if (!created.ok()) return failed(created.error());
  if (!created.value()) return Answer{};
  return withData(recordData(std::move(*created.value())));
}

// {name, courts} → data {field, message} of what keeps the create form from
// making a tournament, or null.
Answer createFormProblemCommand(DeskSession&, const json::object& args) {
  // Date and location go in blank, as the problem is looked for in the name and the courts alone.
  const TournamentForm form{textArg(args, "name"), "", "", fieldNumberArg(args, "courts")};
  return withData([problem = createFormProblem(form)](JsonWriter& w) {
    if (!problem) {
      w.null();
      return;
    }
    w.beginObject();
    w.key("field");
    w.string(problem->field);
    w.key("message");
    w.string(problem->message);
    w.endObject();
  });
}

// Opens a tournament the store has just accepted, with `notice`.
Answer openStored(DeskSession& session, const json::object& args, std::string notice) {
  // The record comes back from the caller as JSON, so it is validated again before the session
  // takes it. On failure whatever the session had open stays open.
  Result<Tournament> t = tournamentArg(args);
  if (!t.ok()) return failed(t.error());
  Answer a;
  // open tells whether opening altered the record, as when it fills in baselines an older record
  // lacks. "changed" then makes the caller save once more; a record just created comes back
  // unaltered.
  a.changed = session.open(std::move(t).value());
  a.notice = std::move(notice);
  return a;
}

Answer openCreatedCommand(DeskSession& session, const json::object& args) {
  return openStored(session, args, "Tournament created.");
}

// Repeated identifiers and long names are not checked on this path, unlike in restoreBackup, so
// that a record already in the store can still be opened.
Answer openRestoredCommand(DeskSession& session, const json::object& args) {
  return openStored(session, args, "Tournament restored.");
}

// Reads the file's text, then looks for repeated identifiers, then for long names; the first
// refusal is the answer. The session takes no part: the record goes back as data for the caller to
// store and then send with openRestored.
Answer restoreBackupCommand(DeskSession&, const json::object& args) {
  Result<Tournament> t = parseTournamentExport(textArg(args, "text"));
  if (!t.ok()) return failed(t.error());
  if (std::optional<std::string> refusal = repeatedIdentifierSentence(t.value())) {
    return failed(*refusal);
  }
  if (std::optional<std::string> refusal = longNameSentence(t.value())) return failed(*refusal);
  return withData(recordData(std::move(t).value()));
}

Answer backupFileCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  // The export is stamped with the session's instant, so a caller wanting the true time of the
  // backup sends "now" with the command.
  Result<TournamentExport> envelope = createTournamentExport(
      session.tournament(), formatInstant(session.environment().ids.nowMillis));
  // A record that fails validation, such as one with 0 courts, gives its sentence and no file.
  if (!envelope.ok()) return failed(envelope.error());
  // Both strings are made now, from the tournament in memory, so changes not yet saved are in the
  // backup. The 2 indents the text by two spaces a level.
  return withData([fileName = exportFileName(session.tournament().name),
                   text = exportText(envelope.value(), 2)](JsonWriter& w) {
    w.beginObject();
    w.key("fileName");
    w.string(fileName);
    w.key("mediaType");
    w.string("application/json");
    w.key("text");
    w.string(text);
    w.endObject();
  });
}

// The sentences the desk shows for failures outside any command (a store
// that could not list, save, create, open or delete; a document that could
// not be made, or whose fonts could not be read; a backup file too large for
// the store or too slow to read) and for another window's change of the open
// tournament: read once when the desk starts.
Answer sentencesCommand(DeskSession&, const json::object&) {
  return withData([](JsonWriter& w) {
    w.beginObject();
    w.key("listFailed");
    w.string("Could not load saved tournaments.");
    w.key("saveFailed");
    w.string("Could not save this tournament.");
    w.key("createFailed");
    w.string("Could not create this tournament.");
    w.key("openFailed");
    w.string("Could not open that tournament.");
    w.key("deleteFailed");
    w.string("Could not delete this tournament.");
    w.key("sheetsFailed");
    w.string("Could not create the score sheets PDF.");
    w.key("scheduleFailed");
    w.string("Could not create the schedule PDF.");
    w.key("resultsFailed");
    w.string("Could not create the results PDF.");
    w.key("bracketsFailed");
    w.string("Could not create the brackets PDF.");
    w.key("fontFailed");
    // Uses the shared constant rather than its own wording, so that it stays the same sentence a
    // font pack that cannot be read fails with.
    w.string(kFontDecodeFailure);
    w.key("backupTooLarge");
    w.string("This backup is too large to restore.");
    w.key("backupTooLargeForBrowser");
    w.string("This backup is too large for this browser's storage.");
    w.key("backupTooSlow");
    w.string("Reading this backup took too long; it was stopped.");
    w.key("bothKept");
    w.string("This tournament was also changed in another window; both changes are kept.");
    w.key("otherKept");
    w.string(
        "This tournament was changed in another window and your last change no longer applies "
        "to it; the other window's version is kept.");
    w.key("newestShown");
    w.string("This tournament was changed in another window; its newest version is shown.");
    w.endObject();
  });
}

// What "Find a team" says while it narrows a list of `total` items to
// `shown`; on the schedule (`schedule`), whose search reaches the played
// matches too, the display decides whether it says so.
Answer findStatusCommand(DeskSession& session, const json::object& args) {
  const auto count = [&](std::string_view key) {
    // Missing or unreadable counts become 0. The range check comes before the cast because
    // converting a negative or too large double to size_t is undefined; NaN fails the comparison
    // as well. So -4 gives 0, "many" gives 0 and 2.9 is cut to 2.
    const double n = numberArg(args, key).value_or(0);
    // A count past any list's length is a caller's slip: it reads as none.
    return n >= 0 && n < 1e15 ? static_cast<std::size_t>(n) : std::size_t{0};
  };
  const json::value* schedule = args.if_contains("schedule");
  // Just a JSON true counts: a missing key, null, 1 or "true" reads as not on the schedule.
  const bool onSchedule = schedule && schedule->is_bool() && schedule->as_bool();
  return withData(
      [status = findStatus(count("shown"), count("total"),
                           onSchedule && session.scheduleDisplay() != "all")](JsonWriter& w) {
        w.beginObject();
        w.key("sentence");
        w.string(status);
        w.endObject();
      });
}

// --- Divisions ---

Answer addDivisionCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  DivisionAdded added =
      addDivision(session.tournament(), textArg(args, "name"), session.environment().ids);
  // An empty id means no division was added, for instance for a blank or too long name. The
  // outcome is still applied so that its sentence reaches the operator, and the selection stays
  // where it was.
  if (added.divisionId.empty()) return applyOutcome(session, std::move(added.outcome));
  // Applied before selecting, so that the new division is in the session's record by the time its
  // id becomes the filter. The view is written after the command and shows the new selection.
  Answer a = applyOutcome(session, std::move(added.outcome));
  session.selectDivision(added.divisionId);
  return a;
}

Answer renameDivisionCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, renameDivision(session.tournament(), textArg(args, "divisionId"),
                                              textArg(args, "name")));
}

Answer changeDivisionSettingCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  // The setting goes to the current division, not to an id from the arguments. With a filter
  // naming a deleted division, currentDivision may still give another one, and that one is
  // changed.
  const Division* current = session.currentDivision();
  if (!current) return Answer{};
  const std::string field = textArg(args, "field");
  // The value goes along both as text and as a number, since a start time is text and a count is a
  // number. A blank field gives the text "" and no number; 11 and "11" both give the number 11.
  SettingValue value;
  value.text = textArg(args, "value");
  value.number = fieldNumberArg(args, "value");
  return applyOutcome(session,
                      changeDivisionSetting(session.tournament(), *current->id, field, value));
}

// {divisionId}: the division's pool count and rounds become the advice's suggestion.
Answer applyPoolAdviceCommand(DeskSession& session, const json::object& args) {
  // The division is named by the arguments here, so the advice can be applied to one that is not
  // selected.
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, applyPoolAdvice(session.tournament(), textArg(args, "divisionId")));
}

// Works on a const session, so asking deletes nothing. The interface sends the same divisionId
// again with the command once the operator agrees.
std::optional<std::string> deleteDivisionAsk(const DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return std::nullopt;
  return deleteDivisionQuestion(session.tournament(), textArg(args, "divisionId"));
}

Answer deleteDivisionCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  DivisionDeleted deleted = deleteDivision(session.tournament(), textArg(args, "divisionId"));
  // An outcome without a tournament means nothing was deleted; the selection must then stay, so
  // the command ends before selectDivision.
  if (!deleted.outcome.tournament) return Answer{};
  // Moving the outcome out leaves nextDivisionId intact, as it is a separate member. The selection
  // follows the deletion, so the filter is set against the record without the deleted division.
  Answer a = applyOutcome(session, std::move(deleted.outcome));
  session.selectDivision(deleted.nextDivisionId);
  return a;
}

// --- Teams ---

Answer addTeamCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  // The mode goes along with the current division, so that addTeam can refuse while all divisions
  // are in view instead of picking one for the team.
  return applyOutcome(
      session, addTeam(session.tournament(), session.allDivisionsMode(), session.currentDivision(),
                       textArg(args, "name"), session.environment().ids));
}

Answer renameTeamCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(
      session, renameTeam(session.tournament(), textArg(args, "teamId"), textArg(args, "name")));
}

// None means the team can go without asking, and the interface then sends removeTeam at once.
std::optional<std::string> removeTeamAsk(const DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return std::nullopt;
  return removeTeamQuestion(session.tournament(), textArg(args, "teamId"));
}

Answer removeTeamCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, removeTeam(session.tournament(), textArg(args, "teamId")));
}

std::optional<std::string> changeTeamDivisionAsk(const DeskSession& session,
                                                 const json::object& args) {
  if (!session.isOpen()) return std::nullopt;
  // Takes the same mode and ids as the command, so question and command judge the same move. None
  // does not tell whether the team will move: a move that clears nothing has no question and is
  // made, while with one division in view there is no question and the command ignores the move.
  return changeTeamDivisionQuestion(session.tournament(), session.allDivisionsMode(),
                                    textArg(args, "teamId"), textArg(args, "divisionId"));
}

Answer changeTeamDivisionCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session,
                      changeTeamDivision(session.tournament(), session.allDivisionsMode(),
                                         textArg(args, "teamId"), textArg(args, "divisionId")));
}

// --- Views ---

// The sidebar's heading of the open tournament: {name, date, location}, the
// date as the desk shows it; null when none is open.
Answer headingCommand(DeskSession& session, const json::object&) {
  // With no tournament open the answer leaves out the "data" key.
  if (!session.isOpen()) return Answer{};
  const Tournament& t = session.tournament();
  return withData(
      [name = t.name, date = formatTournamentDate(t.date), location = t.location](JsonWriter& w) {
        w.beginObject();
        w.key("name");
        w.string(name);
        w.key("date");
        w.string(date);
        w.key("location");
        w.string(location);
        w.endObject();
      });
}

// Needs no open tournament: the records come in the arguments. A missing list, or one that is not
// an array, leaves `list` empty, and items that are not objects are skipped. Records are read
// without being validated, so this command has no refusal to give.
Answer homeCardsCommand(DeskSession&, const json::object& args) {
  std::vector<Tournament> list;
  if (const json::value* v = args.if_contains("tournaments"); v && v->is_array()) {
    for (const json::value& item : v->get_array()) {
      if (item.is_object()) list.push_back(readTournament(item.get_object()));
    }
  }
  return withData([cards = homeCards(list)](JsonWriter& w) { writeHomeCards(w, cards); });
}

Answer overviewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  // The finish is worked out over this scope whatever the session's filter is. Verbatim divisions
  // and those without an id are left out; the id check also guards the dereference beside it.
  DivisionScope every;
  for (const Division& d : session.tournament().divisions) {
    if (!d.verbatim && d.id) every.divisionIds.push_back(*d.id);
  }
  every.allDivisionsMode = true;
  OverviewView view = overviewView(session.tournament());
  // Depends on the session's instant, so without "now" in the arguments the finish is judged from
  // the last instant the session was given.
  view.finish = finishView(session.tournament(), every, session.environment().ids.nowMillis);
  return withData([view = std::move(view)](JsonWriter& w) { writeOverviewView(w, view); });
}

Answer contextBarCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  // The view is built in the capture, while the command runs; the lambda just writes it. The
  // divisions and teams commands do the same.
  return withData(
      [view = contextBarView(session)](JsonWriter& w) { writeContextBarView(w, view); });
}

Answer divisionsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  return withData([view = divisionsView(session)](JsonWriter& w) { writeDivisionsView(w, view); });
}

Answer teamsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  return withData([view = teamsView(session)](JsonWriter& w) { writeTeamsView(w, view); });
}

// A row is the name, the function to run and, for commands that ask first, the question. A row of
// two leaves the question null, which sessionQuestion answers with none. The names are what the
// interface sends, so renaming one here makes its calls throw UnknownSessionCommand.
constexpr SessionCommand kSetupCommands[] = {
    {"createTournament", createTournamentCommand},
    {"createFormProblem", createFormProblemCommand},
    {"openCreated", openCreatedCommand},
    {"restoreBackup", restoreBackupCommand},
    {"openRestored", openRestoredCommand},
    {"backupFile", backupFileCommand},
    {"setupSentences", sentencesCommand},
    {"findStatus", findStatusCommand},
    {"addDivision", addDivisionCommand},
    {"renameDivision", renameDivisionCommand},
    {"changeDivisionSetting", changeDivisionSettingCommand},
    {"applyPoolAdvice", applyPoolAdviceCommand},
    {"deleteDivision", deleteDivisionCommand, deleteDivisionAsk},
    {"addTeam", addTeamCommand},
    {"renameTeam", renameTeamCommand},
    {"removeTeam", removeTeamCommand, removeTeamAsk},
    {"changeTeamDivision", changeTeamDivisionCommand, changeTeamDivisionAsk},
    {"homeCards", homeCardsCommand},
    {"heading", headingCommand},
    {"overview", overviewCommand},
    {"contextBar", contextBarCommand},
    {"divisions", divisionsCommand},
    {"teams", teamsCommand},
};

}  // namespace

// The span refers to a static array, so the pointers findCommand takes from it stay valid for the
// whole run.
std::span<const SessionCommand> setupCommands() { return kSetupCommands; }

}  // namespace kovarra
