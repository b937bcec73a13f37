/*
 * Builds the results screen for one round filter and writes it as JSON. The matches in scope are
 * narrowed to the scheduled ones, then to the chosen round, and each one left becomes a card whose
 * boxes and flags come from resultCardState. Drafts are looked up by match id, so typed scores
 * show without being in the tournament record. The round picker, the date rule and the card count
 * look at more than the cards made, which keeps them steady when a limit cuts the list short.
 */
#include "core/operations/results_view.h"

#include <set>

#include "core/engine/pool_matches.h"
#include "core/model/dates.h"
#include "core/model/match_codes.h"
#include "core/operations/display.h"
#include "core/operations/display_format.h"
#include "core/operations/result_card.h"
#include "core/operations/view_scope.h"

namespace kovarra {

namespace {

ResultSide resultSide(const std::string& name, const std::string& boxText) {
  return ResultSide{teamNameParts(name), name + " score", boxText};
}

void writeResultSide(JsonWriter& w, std::string_view key, const ResultSide& side) {
  w.key(key);
  w.beginObject();
  textList(w, "parts", side.parts);
  textField(w, "label", side.label);
  textField(w, "text", side.text);
  w.endObject();
}

// True when the cards of `round` fall on more than one day.
bool spansManyDays(const std::vector<const Match*>& scheduled, std::string_view round) {
  std::string firstDate;
  for (const Match* m : scheduled) {
    // The filter is compared as text, so `round` must be spelled the way numberText writes the
    // number.
    if (round != "all" && numberText(m->roundNumber) != round) continue;
    const std::string date = formatScheduleDate(*m->scheduledStartTime);
    if (firstDate.empty()) firstDate = date;
    // Comparing with the first date is enough, as two different days cannot both equal it.
    if (date != firstDate) return true;
  }
  return false;
}

}  // namespace

ResultsView resultsView(const DeskSession& session, const PoolScoreDrafts& drafts,
                        std::string_view round, std::optional<std::size_t> limit) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const TeamNames names(t);
  const std::vector<const Match*> matches = scopeMatches(session);
  const std::vector<const Match*> scheduled = scheduledMatches(matches);
  const bool hasSchedule = !scheduled.empty();
  const bool poolsReady = divisionsHavePools(scope.divisionIds, t.pools);
  const bool anyDivision = hasDivisions(t);

  // Being a set, this drops duplicates and sorts by number, so round 10 follows round 9. It is
  // filled from all matches in scope, so the picker can offer a round that has no scheduled match
  // yet.
  std::set<double> rounds;
  for (const Match* m : matches) {
    if (m->roundNumber) rounds.insert(*m->roundNumber);
  }

  ResultsView view;
  // The top part is hidden only when divisions exist but there are neither ready pools nor a
  // schedule.
  view.showTop = poolsReady || hasSchedule || !anyDivision;
  view.heading = poolsReady ? competitionHeading(session) : "";
  view.showRoundPicker = hasSchedule;
  view.round = std::string(round);
  view.rounds.push_back(Option{"all", "All rounds"});
  for (double r : rounds) {
    view.rounds.push_back(Option{formatJsNumber(r), "Round " + formatJsNumber(r)});
  }
  if (!anyDivision) view.nextButton = nextStep("Standings →", "standings");

  // Decided over the whole round, not over the cards made, so dates do not appear or vanish as the
  // limit grows.
  const bool manyDays = spansManyDays(scheduled, round);
  const MatchCodes codes(t);
  for (const Match* m : scheduled) {
    if (round != "all" && numberText(m->roundNumber) != round) continue;
    // Counted before the limit is tested, and the loop goes on instead of stopping. With 24
    // matches and a limit of 10, cards holds 10 and cardCount is 24.
    ++view.cardCount;
    if (limit && view.cards.size() >= *limit) continue;
    const std::string id = m->id.value_or("");
    const auto draft = drafts.find(id);
    // A match without a draft passes null, and its boxes show the stored scores.
    const ResultCardState state =
        resultCardState(*m, draft != drafts.end() ? &draft->second : nullptr);
    ResultCard card;
    card.matchId = id;
    card.court = "Court " + numberText(m->courtNumber);
    card.code = codes.codeOf(id);
    card.time = formatClockTime(*m->scheduledStartTime);
    card.date = manyDays ? formatScheduleDate(*m->scheduledStartTime) : "";
    card.completed = state.completed;
    card.unsaved = state.unsaved;
    card.stored = state.stored;
    card.teamA = resultSide(names(m->teamAId), state.boxA);
    card.teamB = resultSide(names(m->teamBId), state.boxB);
    card.message = state.message;
    card.footer = divisionName(t, m->divisionId.value_or("")) + " — " + matchLabel(t, *m);
    view.cards.push_back(std::move(card));
  }
  // Tests the count, not the cards, so a limit of 0 does not bring up the panel while the round
  // has matches. A round filter that fits no scheduled match does bring it up.
  if (view.cardCount == 0) {
    view.panel = Panel{"✓",
                       "No matches waiting for results",
                       "Generate and schedule pool matches first.",
                       {goTo("Go to schedule", "schedule")}};
  }
  return view;
}

void writeResultsView(JsonWriter& w, const ResultsView& view) {
  w.beginObject();
  flagField(w, "showTop", view.showTop);
  textField(w, "heading", view.heading);
  flagField(w, "showRoundPicker", view.showRoundPicker);
  textField(w, "round", view.round);
  w.key("rounds");
  w.beginArray();
  for (const Option& o : view.rounds) writeOption(w, o);
  w.endArray();
  w.key("nextButton");
  writeButtonOrNull(w, view.nextButton);
  w.key("cards");
  w.beginArray();
  for (const ResultCard& card : view.cards) {
    w.beginObject();
    textField(w, "matchId", card.matchId);
    textField(w, "code", card.code);
    textField(w, "court", card.court);
    textField(w, "time", card.time);
    textField(w, "date", card.date);
    flagField(w, "completed", card.completed);
    flagField(w, "unsaved", card.unsaved);
    textField(w, "stored", card.stored);
    writeResultSide(w, "teamA", card.teamA);
    writeResultSide(w, "teamB", card.teamB);
    textField(w, "message", card.message);
    textField(w, "footer", card.footer);
    w.endObject();
  }
  w.endArray();
  numberField(w, "cardCount", static_cast<double>(view.cardCount));
  writePanel(w, view.panel);
  w.endObject();
}

}  // namespace kovarra
