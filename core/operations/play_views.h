// What the pools, schedule, results, standings and playoffs screens show,
// decided here and written as JSON for the interface to render: which body
// case applies, every label and sentence, the rows and cards in order, the
// formatted times, scores and differentials, and which control runs which
// command. The interface adds only layout; it decides nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine/standings.h"
#include "core/operations/desk_session.h"
#include "core/operations/play_operations.h"
#include "core/text/json_writer.h"

namespace kovarra {

// The pools action's label for a pool review action: "Re-generate",
// "Re-randomize" or "Generate pools", with " all" / "Generate all pools" in
// all-divisions mode.
std::string poolsActionLabel(std::string_view reviewAction, bool allDivisionsMode);

// The pools screen: the action label, the body case and the pool cards.
// REQUIRES: session.isOpen().
void writePoolsView(JsonWriter& w, const DeskSession& session);

// The schedule screen: the top area, the court count, the display picker,
// the schedule action, the rows with their date lines and court badges, or
// the empty panel. REQUIRES: session.isOpen().
void writeScheduleView(JsonWriter& w, const DeskSession& session);

// The results screen for round filter `round` ("all" or a round number):
// the round picker and one result card per scheduled match of that round,
// its boxes showing `drafts` before the stored scores. REQUIRES:
// session.isOpen().
void writeResultsView(JsonWriter& w, const DeskSession& session, const PoolScoreDrafts& drafts,
                      std::string_view round);

// The standings screen from the scope standings `pools` (computed for
// display, draws already recorded). REQUIRES: session.isOpen().
void writeStandingsView(JsonWriter& w, const DeskSession& session,
                        const std::vector<PoolStandings>& pools);

// The playoffs screen: the header and context bar actions, the brackets of
// the bracket divisions with their cards, or the panel leading to the next
// step. REQUIRES: session.isOpen().
void writePlayoffsView(JsonWriter& w, const DeskSession& session);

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
