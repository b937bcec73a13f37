// The desk commands of the competition: opening and closing the tournament,
// moving between sections and divisions, stamping, generating pools, the
// schedule and the brackets, the playoff score drafts and results, and the
// generation reviews.
#include <boost/json/object.hpp>
#include <functional>
#include <utility>

#include "core/engine/review.h"
#include "core/model/validate.h"
#include "core/operations/playoff_operations.h"
#include "core/operations/pool_operations.h"
#include "core/operations/schedule_operations.h"
#include "core/operations/session_answer.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace json = boost::json;

namespace {

// Writes the array alone, so the caller must have written its key first. No reasons give an empty
// array, not null.
void writeReasons(JsonWriter& w, const std::vector<ChangeReason>& reasons) {
  w.beginArray();
  for (const ChangeReason& r : reasons) {
    w.beginObject();
    w.key("id");
    w.string(r.id);
    w.key("title");
    w.string(r.title);
    w.key("detail");
    w.string(r.detail);
    w.endObject();
  }
  w.endArray();
}

// One object keyed by match id. The scores go out as the text held in the draft, so an entry that
// is not yet a number can still be sent back to its field.
void writeDrafts(JsonWriter& w, const PlayoffDrafts& drafts) {
  w.beginObject();
  for (const auto& [id, draft] : drafts) {
    w.key(id);
    w.beginObject();
    w.key("scoreA");
    w.string(draft.scoreA);
    w.key("scoreB");
    w.string(draft.scoreB);
    w.endObject();
  }
  w.endObject();
}

// Holds the session by reference and reads the drafts when the answer is written, not when it is
// made. The session must therefore outlive the answer, and a change made in between would show in
// it.
std::function<void(JsonWriter&)> draftsData(const DeskSession& session) {
  return [&session](JsonWriter& w) { writeDrafts(w, session.drafts()); };
}

// Commands that need a tournament return this default answer before they reach
// `session.tournament()`.
Answer notOpen() { return Answer{}; }

// A missing argument is validated as JSON null, so absent and malformed records take the same
// path. When validation fails, the error is returned before the session is touched, and whatever
// was open stays open.
Answer openCommand(DeskSession& session, const json::object& args) {
  const json::value* record = args.if_contains("tournament");
  Result<Tournament> t = validateTournament(record ? *record : json::value());
  if (!t.ok()) return Answer{false, "", t.error(), nullptr};
  Answer a;
  a.changed = session.open(std::move(t).value());
  return a;
}

Answer closeCommand(DeskSession& session, const json::object&) {
  session.close();
  return Answer{};
}

Answer navigateCommand(DeskSession& session, const json::object& args) {
  session.navigateTo(textArg(args, "section"));
  return Answer{};
}

Answer selectDivisionCommand(DeskSession& session, const json::object& args) {
  session.selectDivision(textArg(args, "divisionId"));
  return Answer{};
}

// Both arguments are optional and ignored when of the wrong type: `now` must be a number, and
// `hold` acts only when it is true. When both are given, the stamp is set before the hold.
Answer stampCommand(DeskSession& session, const json::object& args) {
  const json::value* now = args.if_contains("now");
  if (now && now->is_number()) session.stamp(now->to_number<double>());
  if (const json::value* hold = args.if_contains("hold");
      hold && hold->is_bool() && hold->get_bool()) {
    session.hold();
  }
  return Answer{};
}

Answer generatePoolsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  return applyOutcome(
      session, generatePools(session.tournament(), session.divisionScope(), session.environment()));
}

Answer generateScheduleCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  ScheduleOutcome outcome =
      generateSchedule(session.tournament(), session.divisionScope(), session.environment());
  // An empty text means keep the present display or section. Both are read here because the
  // outcome is moved away in the return below.
  if (!outcome.scheduleDisplay.empty()) session.setScheduleDisplay(outcome.scheduleDisplay);
  if (!outcome.navigateTo.empty()) session.navigateTo(outcome.navigateTo);
  return applyOutcome(session, std::move(outcome));
}

Answer generateBracketsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  return applyOutcome(session, generateBrackets(session.tournament(), session.divisionScope(),
                                                session.environment()));
}

// The engine gets the tournament and the drafts and returns both. The returned drafts are stored
// either way, but the tournament is replaced, and the answer marked as changed, only when a
// bracket was rebuilt.
Answer refreshBracketCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return notOpen();
  BracketRefresh refresh = refreshBracketAfterPoolResult(
      session.tournament(), textArg(args, "divisionId"), session.tournament().matches,
      session.drafts(), session.environment());
  session.drafts() = std::move(refresh.drafts);
  Answer a;
  if (refresh.rebuilt) {
    session.replace(std::move(refresh.tournament));
    a.changed = true;
  }
  return a;
}

// Works on the drafts alone, so it does not ask for an open tournament. The drafts are moved out
// and the returned set is put in their place, so `playoffScoreInput` must hand back the drafts of
// the other matches as well. A side that is not B counts as A.
Answer playoffScoreInputCommand(DeskSession& session, const json::object& args) {
  const PlayoffSide side = sideIsB(args) ? PlayoffSide::B : PlayoffSide::A;
  session.drafts() = playoffScoreInput(std::move(session.drafts()), textArg(args, "matchId"), side,
                                       textArg(args, "text"));
  Answer a;
  a.data = draftsData(session);
  return a;
}

// Makes the same round trip of the drafts as score input, but also reads the tournament, so one
// must be open.
Answer editPlayoffCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return notOpen();
  session.drafts() =
      editPlayoff(session.tournament(), std::move(session.drafts()), textArg(args, "matchId"));
  Answer a;
  a.data = draftsData(session);
  return a;
}

Answer savePlayoffCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return notOpen();
  PlayoffSave save = savePlayoff(session.tournament(), session.drafts(), textArg(args, "matchId"),
                                 session.environment().ids.nowMillis);
  // The drafts that come back are stored whatever the outcome says, and before the answer is
  // built.
  session.drafts() = std::move(save.drafts);
  Answer a = applyOutcome(session, std::move(save.outcome));
  // Set after `applyOutcome`, which makes the whole answer; data set earlier would be lost. The
  // interface thus gets the drafts after each save, successful or not.
  a.data = draftsData(session);
  return a;
}

// Forgets every pool and playoff score draft.
Answer clearDraftsCommand(DeskSession& session, const json::object&) {
  session.drafts().clear();
  session.poolDrafts().clear();
  return Answer{};
}

// Stores nothing in the session. The review is moved into the closure, so the answer owns it and
// can be written after this function returns, unlike the drafts, which are read from the session.
Answer reviewPoolsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  PoolReview review =
      reviewPoolGeneration(session.tournament(), session.divisionScope().divisionIds);
  Answer a;
  a.data = [review = std::move(review)](JsonWriter& w) {
    w.beginObject();
    w.key("action");
    w.string(review.action);
    w.key("reasons");
    writeReasons(w, review.reasons);
    w.endObject();
  };
  return a;
}

// Takes the whole tournament and no division scope, where the pool review is limited to the
// divisions in scope. It also says whether the pool matches would be rebuilt.
Answer reviewScheduleCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  ScheduleReview review = reviewScheduleGeneration(session.tournament());
  Answer a;
  a.data = [review = std::move(review)](JsonWriter& w) {
    w.beginObject();
    w.key("action");
    w.string(review.action);
    w.key("reasons");
    writeReasons(w, review.reasons);
    w.key("rebuildPoolMatches");
    w.boolean(review.rebuildPoolMatches);
    w.endObject();
  };
  return a;
}

// The confirmation before a playoff correction clears later results, or none.
std::optional<std::string> savePlayoffAsk(const DeskSession& session, const json::object& args) {
  // With no tournament there is nothing to confirm; the command itself then returns `notOpen()`.
  if (!session.isOpen()) return std::nullopt;
  // Reads the same tournament, drafts and match id as the save, so it has to be asked before the
  // save replaces the drafts.
  return savePlayoffQuestion(session.tournament(), session.drafts(), textArg(args, "matchId"));
}

// The confirmation before generating pools, or none.
std::optional<std::string> generatePoolsAsk(const DeskSession& session, const json::object&) {
  if (!session.isOpen()) return std::nullopt;
  return generatePoolsQuestion(session.tournament(), session.divisionScope());
}

// The confirmation before generating the schedule, or none.
std::optional<std::string> generateScheduleAsk(const DeskSession& session, const json::object&) {
  if (!session.isOpen()) return std::nullopt;
  return generateScheduleQuestion(session.tournament(), session.divisionScope());
}

// Name, handler and, for three of the commands, the question to ask first; the other rows leave it
// at its default. The names must equal those in the interface's list, which the command contract
// test compares in both directions.
constexpr SessionCommand kCompetitionCommands[] = {
    {"open", openCommand},
    {"close", closeCommand},
    {"navigateTo", navigateCommand},
    {"selectDivision", selectDivisionCommand},
    {"stamp", stampCommand},
    {"generatePools", generatePoolsCommand, generatePoolsAsk},
    {"generateSchedule", generateScheduleCommand, generateScheduleAsk},
    {"generateBrackets", generateBracketsCommand},
    {"refreshBracketAfterPoolResult", refreshBracketCommand},
    {"playoffScoreInput", playoffScoreInputCommand},
    {"editPlayoff", editPlayoffCommand},
    {"savePlayoff", savePlayoffCommand, savePlayoffAsk},
    {"clearDrafts", clearDraftsCommand},
    {"reviewPools", reviewPoolsCommand},
    {"reviewSchedule", reviewScheduleCommand},
};

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const SessionCommand> competitionCommands() { return kCompetitionCommands; }

}  // namespace kovarra
