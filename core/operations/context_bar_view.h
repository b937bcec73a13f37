// The context bar above the competition screens: whether it shows, the
// division chooser with "All" first, the count of teams (and pools) in
// view, the next step of the day, and the section's own actions (the pools
// action's button text, the playoffs screen's regenerate button and export).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

// The button that leads on to the next section of the day.
struct NextStepLink {
  std::string label;    // "Pools →"
  std::string section;  // the section it shows
};

struct ContextBarView {
  bool shown = false;
  std::string filter;
  std::vector<Option> options;  // "All", then the divisions by start time
  std::string count;            // "4 teams · 1 pools", "4 teams" on the teams screen
  std::optional<NextStepLink> nextStep;
  bool poolActions = false;
  std::string poolAction;  // the pools action's button text on the pools screen
  bool bracketRegeneration = false;
  std::optional<Button> regenerate;  // the playoffs screen's regenerate button
  bool exportButton = false;
};

// The context bar of the session's section. REQUIRES: session.isOpen().
ContextBarView contextBarView(const DeskSession& session);

// {shown, filter, options, count, nextStep, poolActions, poolAction,
// bracketRegeneration, regenerate, exportButton}; nextStep and regenerate
// are null when absent.
void writeContextBarView(JsonWriter& w, const ContextBarView& view);

}  // namespace kovarra
