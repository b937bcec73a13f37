// The final results screen: the day's counts (matches played, teams,
// divisions) and, for every division with teams in start-time order, its
// podium (first, second and third, each a team or "to be decided") with a
// line saying where the places come from; or the panel leading to the
// divisions. The printed results are drawn from the same view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct PodiumPlaceView {
  double place = 0;   // 1, 2, 3
  std::string label;  // "First", "Second", "Third"
  std::string state;  // "decided", "pending" or "vacant"
  std::string teamId;
  std::string text;  // the team's name, "to be decided", or "—"
};

struct PodiumBlock {
  std::string divisionId;
  std::string heading;  // the division's name
  std::string status;   // "Playoffs complete", "Pool play under way (no playoffs)", …
  std::vector<PodiumPlaceView> places;
};

struct DayCount {
  std::string value;  // "24"
  std::string label;  // "matches played"
};

struct PodiumsView {
  std::string heading;     // "Final results"
  std::string printLabel;  // "▤ Print results", "" when there is nothing to print
  std::string makingText;  // shown while the document is made
  std::vector<DayCount> counts;
  std::vector<PodiumBlock> blocks;
  std::optional<Panel> panel;
};

// What the final results screen shows; `random` settles a standings tie
// that has no recorded draw yet (settlePodiumDraws records them all first).
// REQUIRES: session.isOpen().
PodiumsView podiumsView(const DeskSession& session, const RandomSource& random);

void writePodiumsView(JsonWriter& w, const PodiumsView& view);

// Records the draws that ranking every pool needs (as the standings of all
// divisions would), so the places taken from standings never change once
// shown. True when the record changed. REQUIRES: session.isOpen().
bool settlePodiumDraws(DeskSession& session);

}  // namespace kovarra
