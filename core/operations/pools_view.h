// The pools screen: the generate action's label, which body case applies,
// and one section of pool cards per division shown, with each team's line
// and the picker that moves it; or the panel leading to the next step. Before
// pools are generated, and wherever a division's pairings would repeat, the
// pool advice of the divisions in view.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/pool_advice.h"
#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct PoolTeamLine {
  std::string teamId;
  std::string name;
  std::string pickerLabel;  // "Move <name> to pool"
};

struct PoolCard {
  std::string poolId;
  std::string name;
  std::string teamCount;  // "<n> teams"
  std::vector<PoolTeamLine> teams;
};

// One division's pools; heading and team count only in all-divisions mode.
struct PoolSection {
  std::string divisionId;
  std::string heading;
  std::string teamCount;
  std::vector<Option> poolOptions;
  std::vector<PoolCard> pools;
};

// A division's pool advice, headed by its name.
struct DivisionPoolAdvice {
  std::string divisionId;
  std::string heading;
  PoolAdvice advice;
};

struct PoolsView {
  std::string actionLabel;
  std::string actionButton;
  bool showToolbar = false;
  std::string body;                  // "noDivisions", "ready" or "pools"
  std::optional<Button> nextButton;  // "Schedule →", wide layout only
  std::vector<PoolSection> sections;
  std::optional<Panel> panel;
  // In start-time order, of the divisions in view without pool matches yet:
  // every one that would make matches while no division in view has pools;
  // afterwards those whose pairings repeat.
  std::vector<DivisionPoolAdvice> advice;
};

// The pools action's label for a pool review action: "Re-generate",
// "Re-randomize" or "Generate pools", with " all" / "Generate all pools" in
// all-divisions mode.
std::string poolsActionLabel(std::string_view reviewAction, bool allDivisionsMode);

// What the pools screen shows. REQUIRES: session.isOpen().
PoolsView poolsView(const DeskSession& session);

void writePoolsView(JsonWriter& w, const PoolsView& view);

}  // namespace kovarra
