/*
 * Turns the open tournament into the divisions screen in two passes: one builds a plain view value
 * from the session, the other writes that value as JSON. Building walks the sorted divisions once,
 * making a card for each and adding settings only to the current one. Writing reads nothing but
 * the view, so whatever the screen needs must be put there first.
 */
#include "core/operations/divisions_view.h"

#include <algorithm>
#include <string_view>

#include "core/engine/pools_division.h"
#include "core/engine/round_balance.h"
#include "core/operations/pool_advice_desk.h"
#include "core/operations/record_counts.h"
#include "core/operations/view_scope.h"
#include "core/text/utf8.h"

namespace kovarra {

namespace {

DivisionSettings settingsOf(const Tournament& t, const Division& d, std::size_t teams) {
  // The values are matched to fields by position, so their order must stay that of the struct; two
  // swapped Number settings would still compile. Sixteen units keep a start time to the minute:
  // "2025-05-03T10:00:00" becomes "2025-05-03T10:00". With no teams the pool maximum is still 1.
  return DivisionSettings{
      std::string(firstUtf16Units(d.startTime.value_or(""), 16)),
      d.warmupMinutes,
      d.gameMinutes,
      d.minimumRestMinutes,
      d.poolCount,
      static_cast<double>(std::max<std::size_t>(teams, 1)),
      d.poolRoundCount,
      unequalRoundsHint(divisionPoolSizes(t, d), poolRoundCountOf(&d)).value_or(""),
      d.playoffTeamCount,
  };
}

// Null keeps a setting that was not stored apart from a stored 0.
void numberOrNullField(JsonWriter& w, std::string_view key, const Number& n) {
  w.key(key);
  if (n) {
    w.number(*n);
  } else {
    w.null();
  }
}

void writeSettings(JsonWriter& w, const DivisionSettings& s) {
  w.beginObject();
  textField(w, "startTime", s.startTime);
  numberOrNullField(w, "warmupMinutes", s.warmupMinutes);
  numberOrNullField(w, "gameMinutes", s.gameMinutes);
  numberOrNullField(w, "minimumRestMinutes", s.minimumRestMinutes);
  numberOrNullField(w, "poolCount", s.poolCount);
  numberField(w, "poolCountMax", s.poolCountMax);
  numberOrNullField(w, "poolRoundCount", s.poolRoundCount);
  textField(w, "poolRoundHint", s.poolRoundHint);
  numberOrNullField(w, "playoffTeamCount", s.playoffTeamCount);
  w.endObject();
}

}  // namespace

DivisionsView divisionsView(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const Division* current = session.currentDivision();
  const std::vector<const Division*> sorted = divisionsByStartTime(t);
  DivisionsView view;
  for (const Division* d : sorted) {
    const std::size_t teams = countIn(t.teams, *d->id);
    // The identifier is read without a check, so each division listed here must have one.
    DivisionCard card{
        *d->id,       d->name.value_or(""), static_cast<double>(teams), counted(teams, "teams"),
        d == current, std::nullopt,         divisionPoolAdvice(t, *d)};
    // Divisions are compared by address, not identifier, so both pointers must lead into the same
    // tournament. With no current division, no card gets settings.
    if (d == current) card.settings = settingsOf(t, *d, teams);
    view.cards.push_back(std::move(card));
  }
  view.nextButton = goTo("Teams →", "teams");
  view.importLabel = "↥ Import roster";
  view.listHeading = "Divisions";
  if (sorted.empty()) {
    view.firstDivision = FirstDivision{"Add your first division",
                                       "Name a division (for example “Mixed 3.5”) and press Enter.",
                                       "Or import your teams and divisions from a file."};
  }
  return view;
}

void writeDivisionsView(JsonWriter& w, const DivisionsView& view) {
  w.beginObject();
  w.key("cards");
  w.beginArray();
  for (const DivisionCard& card : view.cards) {
    w.beginObject();
    textField(w, "id", card.id);
    textField(w, "name", card.name);
    numberField(w, "teamCount", card.teamCount);
    textField(w, "teamCountText", card.teamCountText);
    flagField(w, "current", card.current);
    w.key("poolAdvice");
    writePoolAdvice(w, card.poolAdvice, card.id);
    w.key("settings");
    // An absent part is still written, as null, since its key is already out and needs a value.
    if (card.settings) {
      writeSettings(w, *card.settings);
    } else {
      w.null();
    }
    w.endObject();
  }
  w.endArray();
  w.key("nextButton");
  writeButton(w, view.nextButton);
  textField(w, "importLabel", view.importLabel);
  textField(w, "listHeading", view.listHeading);
  w.key("firstDivision");
  if (view.firstDivision) {
    w.beginObject();
    textField(w, "heading", view.firstDivision->heading);
    textField(w, "hint", view.firstDivision->hint);
    textField(w, "importText", view.firstDivision->importText);
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

}  // namespace kovarra
