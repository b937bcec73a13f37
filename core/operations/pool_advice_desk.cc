/*
 * Writes a division's pool advice as JSON and carries out its suggestion. The button names the
 * applyPoolAdvice command and holds just the division's id, so applying works the advice out again
 * from the tournament passed in. That tournament is left as it is; the changed copy goes back in
 * the outcome.
 */
#include "core/operations/pool_advice_desk.h"

#include <string>

#include "core/engine/pools_division.h"
#include "core/operations/view_writing.h"

namespace kovarra {

namespace {

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void writePoolAdvice(JsonWriter& w, const PoolAdvice& advice, std::string_view divisionId) {
  // An empty matches text stands for no advice; null is written so that the caller still gets a
  // value.
  if (advice.matches.empty()) {
    w.null();
    return;
  }
  w.beginObject();
  textField(w, "matches", advice.matches);
  textField(w, "warning", advice.warning);
  w.key("suggestion");
  if (advice.suggestion) {
    w.beginObject();
    textField(w, "text", advice.suggestion->text);
    w.key("button");
    w.beginObject();
    textField(w, "label", advice.suggestion->label);
    textField(w, "command", "applyPoolAdvice");
    w.key("args");
    w.beginObject();
    textField(w, "divisionId", divisionId);
    w.endObject();
    flagField(w, "primary", false);
    w.endObject();
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

DeskOutcome applyPoolAdvice(const Tournament& t, std::string_view divisionId) {
  const Division* division = lookUpDivision(t, divisionId);
  if (!division) return {};
  const PoolAdvice advice = divisionPoolAdvice(t, *division);
  // Pressing again after 2 pools and 6 rounds became 1 and 3 ends here, with an outcome that
  // changes nothing.
  if (!advice.suggestion) return {};
  DeskOutcome outcome;
  outcome.tournament = t;
  for (Division& d : outcome.tournament->divisions) {
    if (d.verbatim || d.id != divisionId) continue;
    d.poolCount = advice.suggestion->poolCount;
    d.poolRoundCount = advice.suggestion->roundCount;
  }
  outcome.notice = divisionLabel(t, divisionId) + " now has " +
                   counted(advice.suggestion->poolCount, "pool", "pools") + " and " +
                   counted(advice.suggestion->roundCount, "round", "rounds") + ".";
  return outcome;
}

}  // namespace kovarra
