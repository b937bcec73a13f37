#include "core/operations/session_answer.h"

#include <utility>

#include "core/engine/standings.h"
#include "core/operations/standings_operations.h"

namespace kovarra {
namespace json = boost::json;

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

bool flagArg(const json::object& args, std::string_view key) {
  const json::value* v = args.if_contains(key);
  return v && v->is_bool() && v->get_bool();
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

}  // namespace kovarra
