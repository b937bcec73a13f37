// The standings screen: one block per division shown, each with one card per
// ranked pool (caption, title, matches played, and the rows with their
// formatted differential and its tone, and for a row a tie-break placed the
// reason); or the panel leading to pools.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/standings.h"
#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct StandingsLine {
  double rank = 0;
  std::string teamId;
  std::string teamName;
  double wins = 0;
  double losses = 0;
  double pointsFor = 0;
  double pointsAgainst = 0;
  std::string differential;  // "+4.7"
  std::string tone;          // "positive", "negative" or "neutral"
  std::string reason;        // why a tie-break placed it; empty when none did
};

struct StandingsCard {
  std::string poolId;
  std::string caption;
  std::string title;
  std::string matchesPlayed;  // "<n> matches played"
  std::vector<StandingsLine> rows;
};

// One division's cards; the heading only in all-divisions mode.
struct StandingsBlock {
  std::string divisionId;
  std::string heading;
  std::vector<StandingsCard> cards;
};

struct StandingsView {
  bool showHeader = false;
  std::string heading;
  std::optional<Button> nextButton;  // "Playoffs →"
  std::vector<std::string> columns;
  std::string differentialNote;  // what the "+/-" column holds
  std::vector<StandingsBlock> blocks;
  std::optional<Panel> panel;
};

// What the standings screen shows from the scope standings `pools` (ranked
// for display, draws already settled). REQUIRES: session.isOpen().
StandingsView standingsView(const DeskSession& session, const std::vector<PoolStandings>& pools);

void writeStandingsView(JsonWriter& w, const StandingsView& view);

}  // namespace kovarra
