// The results screen for one round filter ("all" or a round number): the
// round picker, and one result card per scheduled pool match of that round
// with its two score boxes (a typed draft before the stored score), its
// message and footer; or the panel leading to the schedule.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/operations/play_operations.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

// One side of a result card: the team's name a player a line, the box's
// accessible label and the box's text.
struct ResultSide {
  std::vector<std::string> parts;
  std::string label;  // "<team> score"
  std::string text;
};

struct ResultCard {
  std::string matchId;
  std::string court;  // "Court 2"
  std::string code;   // the match code
  std::string time;
  std::string date;  // shown only when the cards in view span more than one day
  bool completed = false;
  bool unsaved = false;  // the boxes hold a pair that is not the stored result
  std::string stored;    // the stored result beside an unsaved pair
  ResultSide teamA;
  ResultSide teamB;
  std::string message;
  std::string footer;  // "<division> — <match label>"
};

struct ResultsView {
  bool showTop = false;
  std::string heading;
  bool showRoundPicker = false;
  std::string round;
  std::vector<Option> rounds;        // "All rounds", then each round
  std::optional<Button> nextButton;  // "Standings →"
  std::vector<ResultCard> cards;
  std::size_t cardCount = 0;  // the cards of the round, also those past `limit`
  std::optional<Panel> panel;
};

// What the results screen shows for round filter `round`, its boxes showing
// `drafts` before the stored scores; with `limit`, only the first `limit`
// cards are made (a long list drawn as it scrolls asks for those it draws).
// REQUIRES: session.isOpen().
ResultsView resultsView(const DeskSession& session, const PoolScoreDrafts& drafts,
                        std::string_view round, std::optional<std::size_t> limit = std::nullopt);

void writeResultsView(JsonWriter& w, const ResultsView& view);

}  // namespace kovarra
