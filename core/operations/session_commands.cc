#include "core/operations/session_commands.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <utility>

#include "core/engine/review.h"
#include "core/engine/standings.h"
#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/operations/playoff_operations.h"
#include "core/operations/podiums_view.h"
#include "core/operations/pool_operations.h"
#include "core/operations/schedule_operations.h"
#include "core/operations/session_answer.h"
#include "core/operations/standings_operations.h"
#include "core/text/json_read.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace json = boost::json;

namespace {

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

// Each pool's rows; a row's pool is the pool it is listed under.
void writeStandings(JsonWriter& w, const std::vector<PoolStandings>& pools) {
  w.beginArray();
  for (const PoolStandings& p : pools) {
    w.beginObject();
    w.key("poolId");
    w.string(p.poolId);
    w.key("poolName");
    w.string(p.poolName);
    w.key("rows");
    w.beginArray();
    for (const StandingsRow& r : p.rows) {
      w.beginObject();
      w.key("teamId");
      w.string(r.teamId);
      w.key("teamName");
      w.string(r.teamName);
      w.key("played");
      w.number(r.played);
      w.key("wins");
      w.number(r.wins);
      w.key("losses");
      w.number(r.losses);
      w.key("pointsFor");
      w.number(r.pointsFor);
      w.key("pointsAgainst");
      w.number(r.pointsAgainst);
      w.key("differential");
      w.number(r.differential);
      w.key("rank");
      w.number(r.rank);
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
}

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

std::function<void(JsonWriter&)> draftsData(const DeskSession& session) {
  return [&session](JsonWriter& w) { writeDrafts(w, session.drafts()); };
}

Answer notOpen() { return Answer{}; }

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
  if (!outcome.scheduleDisplay.empty()) session.setScheduleDisplay(outcome.scheduleDisplay);
  if (!outcome.navigateTo.empty()) session.navigateTo(outcome.navigateTo);
  return applyOutcome(session, std::move(outcome));
}

Answer generateBracketsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  return applyOutcome(session, generateBrackets(session.tournament(), session.divisionScope(),
                                                session.environment()));
}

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

Answer playoffScoreInputCommand(DeskSession& session, const json::object& args) {
  const PlayoffSide side = sideIsB(args) ? PlayoffSide::B : PlayoffSide::A;
  session.drafts() = playoffScoreInput(std::move(session.drafts()), textArg(args, "matchId"), side,
                                       textArg(args, "text"));
  Answer a;
  a.data = draftsData(session);
  return a;
}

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
  PlayoffSave save = savePlayoff(session.tournament(), session.drafts(), textArg(args, "matchId"));
  session.drafts() = std::move(save.drafts);
  Answer a = applyOutcome(session, std::move(save.outcome));
  a.data = draftsData(session);
  return a;
}

// Forgets every pool and playoff score draft.
Answer clearDraftsCommand(DeskSession& session, const json::object&) {
  session.drafts().clear();
  session.poolDrafts().clear();
  return Answer{};
}

Answer draftsCommand(DeskSession& session, const json::object&) {
  Answer a;
  a.data = draftsData(session);
  return a;
}

// Ranks the pools in view, recording any new draw first (a change, saved).
Answer standingsCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return notOpen();
  StandingsResult result = standingsForDisplay(session.tournament(), session.divisionScope(),
                                               session.environment().random);
  Answer a;
  if (std::optional<Tournament> withDraws =
          recordStandingsDraws(session.tournament(), result.draws)) {
    session.replace(std::move(*withDraws));
    a.changed = true;
  }
  a.data = [pools = std::move(result.pools)](JsonWriter& w) { writeStandings(w, pools); };
  return a;
}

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
  if (!session.isOpen()) return std::nullopt;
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
    {"drafts", draftsCommand},
    {"clearDrafts", clearDraftsCommand},
    {"standings", standingsCommand},
    {"reviewPools", reviewPoolsCommand},
    {"reviewSchedule", reviewScheduleCommand},
};

// The command of that name in any area's table.
const SessionCommand* findCommand(std::string_view name) {
  for (std::span<const SessionCommand> table :
       {competitionCommands(), setupCommands(), playCommands(), documentCommands(),
        importCommands()}) {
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
  w.string(current ? *current->id : "");
  w.key("scheduleDisplay");
  w.string(session.scheduleDisplay());
  w.endObject();
}

void write(JsonWriter& w, const DeskSession& session, const Answer& a) {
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
  if (argsJson.empty()) return json::object();
  std::optional<json::value> v = parseJson(argsJson);
  if (!v || !v->is_object()) return std::nullopt;
  return std::move(v->get_object());
}

}  // namespace

std::string textArg(const json::object& args, std::string_view key) {
  const json::value* v = args.if_contains(key);
  const json::string* s = v ? v->if_string() : nullptr;
  return s ? std::string(s->data(), s->size()) : std::string();
}

bool sideIsB(const json::object& args) {
  const std::string side = textArg(args, "side");
  return side == "B" || side == "b";
}

std::optional<double> numberArg(const json::object& args, std::string_view key) {
  const json::value* v = args.if_contains(key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->to_number<double>();
}

bool settleStandingsDraws(DeskSession& session) {
  if (!session.isOpen()) return false;
  const StandingsResult result = standingsForDisplay(session.tournament(), session.divisionScope(),
                                                     session.environment().random);
  std::optional<Tournament> withDraws = recordStandingsDraws(session.tournament(), result.draws);
  if (!withDraws) return false;
  session.replace(std::move(*withDraws));
  return true;
}

Answer applyOutcome(DeskSession& session, DeskOutcome outcome) {
  Answer a;
  if (outcome.tournament) {
    session.replace(std::move(*outcome.tournament));
    a.changed = true;
  }
  a.notice = std::move(outcome.notice);
  a.error = std::move(outcome.error);
  return a;
}

std::span<const SessionCommand> competitionCommands() { return kCompetitionCommands; }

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
  if (const json::value* now = args->if_contains("now"); now && now->is_number()) {
    session.environment().ids.nowMillis = now->to_number<double>();
  }
  const std::string section = session.section();
  const std::string filter = session.divisionFilter();
  Answer a = command->run(session, *args);
  // The standings screen shows ranks settled for good: after any change of
  // the record or of the selection there, a new draw is recorded as part
  // of that change, so reading the screen never changes the record.
  const bool moved = session.section() != section || session.divisionFilter() != filter;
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
