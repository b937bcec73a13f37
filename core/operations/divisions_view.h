// The divisions screen: one card per division in start-time order, the
// current division's card carrying its settings (with the hint when its
// rounds give some teams more games), the way on to the teams, and, before
// the first division, the large add form's words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/pool_advice.h"
#include "core/model/records.h"
#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

// The current division's settings as its card's fields show them; a
// setting not stored is absent.
struct DivisionSettings {
  std::string startTime;  // "YYYY-MM-DDTHH:MM"
  Number warmupMinutes;
  Number gameMinutes;
  Number minimumRestMinutes;
  Number poolCount;
  double poolCountMax = 1;  // the teams, at least 1
  Number poolRoundCount;
  std::string poolRoundHint;  // empty when every team plays as often
  Number playoffTeamCount;
};

struct DivisionCard {
  std::string id;
  std::string name;
  double teamCount = 0;
  std::string teamCountText;  // "3 teams"
  bool current = false;
  std::optional<DivisionSettings> settings;  // the current division's only
  PoolAdvice poolAdvice;                     // what its settings make, on every card
};

// Before the first division: the add form's heading and hint, and the text
// of the panel offering an import instead.
struct FirstDivision {
  std::string heading;
  std::string hint;
  std::string importText;
};

struct DivisionsView {
  std::vector<DivisionCard> cards;
  Button nextButton;  // "Teams →"
  std::string importLabel;
  std::string listHeading;  // the heading of the list of cards
  std::optional<FirstDivision> firstDivision;
};

// What the divisions screen shows. REQUIRES: session.isOpen().
DivisionsView divisionsView(const DeskSession& session);

// {cards, nextButton, importLabel, listHeading, firstDivision}; a card's
// settings and firstDivision are null when absent, its poolAdvice null when
// its settings make no matches.
void writeDivisionsView(JsonWriter& w, const DivisionsView& view);

}  // namespace kovarra
