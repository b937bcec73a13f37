// The playoffs screen: the header and context bar actions, one bracket per
// bracket division in view with its columns of cards (sides, score boxes or
// scores, the save or update button, the bye note), or the panel leading to
// the next step before playoffs; and where that step leads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct PlayoffSideView {
  std::string teamId;
  std::vector<std::string> lines;  // the team's players, or its placeholder
  std::string seed;                // a first-round team's seed label ("Pool A #1"), else ""
  bool winner = false;
  std::string scoreLabel;  // "<team> score"
  std::string boxText;     // the score box's text on an editable card
  std::string score;       // the stored score on a card that is not editable
};

struct PlayoffCardView {
  std::string matchId;
  std::string caption;  // "Bronze" for the third-place match
  std::string stage;
  bool completed = false;
  bool editable = false;
  std::vector<PlayoffSideView> sides;  // side A, then side B
  std::optional<Button> action;
  std::string note;
};

struct BracketColumnView {
  std::string title;
  std::vector<PlayoffCardView> cards;
};

struct BracketView {
  std::string layout;  // "finals" or "columns"
  std::vector<BracketColumnView> columns;
  double columnCount = 0;
};

// One bracket division; the heading only in all-divisions mode.
struct PlayoffsBlock {
  std::string divisionId;
  std::string heading;
  BracketView bracket;
};

struct PlayoffsHeader {
  bool shown = false;
  bool narrowOnly = false;
  std::string heading;
  std::optional<Button> action;
};

struct PlayoffsView {
  PlayoffsHeader header;
  std::optional<Button> contextRegenerate;  // the context bar's regenerate button
  std::string contextExport;                // the context bar's export label
  std::string printLabel;                   // "▤ Print brackets" when a bracket is shown
  std::vector<PlayoffsBlock> blocks;
  std::optional<Panel> panel;
};

// What the playoffs screen shows. REQUIRES: session.isOpen().
PlayoffsView playoffsView(const DeskSession& session);

void writePlayoffsView(JsonWriter& w, const PlayoffsView& view);

// Where the playoffs panel's "Enter results", "Go to schedule" and "Set up
// pools" lead: a section, and the division filter to set (empty text: keep
// the filter as it is).
struct Prerequisite {
  std::string section;
  std::string divisionFilter;
};

// The next step before playoffs for the bracket divisions in view.
// REQUIRES: session.isOpen().
Prerequisite openNextPrerequisite(const DeskSession& session);

}  // namespace kovarra
