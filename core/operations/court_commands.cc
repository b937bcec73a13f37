// The desk commands of the Court desk: its view, and sending, starting and
// taking back matches, courts out of service and back, check-in, results
// from a court card, jumping by match code and re-planning from now. Every
// command works at the instant the desk passes as "now".
#include <boost/json/object.hpp>
#include <limits>
#include <utility>

#include "core/operations/court_operations.h"
#include "core/operations/courts_view.h"
#include "core/operations/playoff_operations.h"
#include "core/operations/session_answer.h"

namespace kovarra {

namespace json = boost::json;

namespace {

double nowOf(DeskSession& session) { return session.environment().ids.nowMillis; }

// A court number argument; NaN when it is missing or not a number, which
// every court command refuses with its sentence.
double courtArg(const json::object& args) {
  return numberArg(args, "court").value_or(std::numeric_limits<double>::quiet_NaN());
}

Answer courtsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  Answer a;
  a.data = [view = courtsView(session, nowOf(session))](JsonWriter& w) {
    writeCourtsView(w, view);
  };
  return a;
}

Answer sendNextReadyCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, sendNextReady(session.tournament(), nowOf(session)));
}

// {matchId, court}
Answer sendToCourtCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, sendToCourt(session.tournament(), nowOf(session),
                                           textArg(args, "matchId"), courtArg(args)));
}

// {court, startAt?: milliseconds}
Answer startOnCourtCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, startOnCourt(session.tournament(), nowOf(session), courtArg(args),
                                            numberArg(args, "startAt")));
}

// {matchId}
Answer takeBackCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, takeBack(session.tournament(), textArg(args, "matchId")));
}

// {court, inService: bool}
Answer setCourtInServiceCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(
      session, setCourtInService(session.tournament(), courtArg(args), flagArg(args, "inService")));
}

// {teamId, present: bool}
Answer checkInCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, checkInTeam(session.tournament(), nowOf(session),
                                           textArg(args, "teamId"), flagArg(args, "present")));
}

// {matchId, scoreA, scoreB}: the texts of the card's two boxes.
Answer enterCourtResultCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  CourtResult result =
      enterCourtResult(session.tournament(), session.drafts(), textArg(args, "matchId"),
                       textArg(args, "scoreA"), textArg(args, "scoreB"), session.environment());
  session.drafts() = std::move(result.playoffDrafts);
  if (result.outcome.tournament) session.poolDrafts().erase(textArg(args, "matchId"));
  return applyOutcome(session, std::move(result.outcome));
}

// A playoff result typed on a court card that changes a winner whose later
// matches hold results asks first, as the playoffs screen does.
std::optional<std::string> enterCourtResultAsk(const DeskSession& session,
                                               const json::object& args) {
  if (!session.isOpen()) return std::nullopt;
  PlayoffDrafts typed = session.drafts();
  const std::string matchId = textArg(args, "matchId");
  typed[matchId] = PlayoffDraft{textArg(args, "scoreA"), textArg(args, "scoreB")};
  return savePlayoffQuestion(session.tournament(), typed, matchId);
}

// {code} → data {matchId}; an error names a code no match has.
Answer findMatchByCodeCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  CodeLookup found = findMatchByCode(session.tournament(), textArg(args, "code"));
  Answer a;
  a.error = std::move(found.error);
  a.data = [id = std::move(found.matchId)](JsonWriter& w) {
    w.beginObject();
    w.key("matchId");
    w.string(id);
    w.endObject();
  };
  return a;
}

Answer replanCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, replanFromNowOperation(session.tournament(), nowOf(session)));
}

std::optional<std::string> replanAsk(const DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return std::nullopt;
  const std::optional<double> now = numberArg(args, "now");
  return replanQuestion(session.tournament(), now.value_or(session.environment().ids.nowMillis));
}

constexpr SessionCommand kCourtCommands[] = {
    {"courtsView", courtsViewCommand},
    {"sendNextReady", sendNextReadyCommand},
    {"sendToCourt", sendToCourtCommand},
    {"startOnCourt", startOnCourtCommand},
    {"takeBack", takeBackCommand},
    {"setCourtInService", setCourtInServiceCommand},
    {"checkIn", checkInCommand},
    {"enterCourtResult", enterCourtResultCommand, enterCourtResultAsk},
    {"findMatchByCode", findMatchByCodeCommand},
    {"replanFromNow", replanCommand, replanAsk},
};

}  // namespace

std::span<const SessionCommand> courtCommands() { return kCourtCommands; }

}  // namespace kovarra
