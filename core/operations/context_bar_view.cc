/*
 * Works out the bar from the session's section, division filter and tournament, then writes it as
 * one JSON object. The counts follow the all-divisions mode or the current division, while the
 * playoff check follows the session's division scope. The pools button text and the regenerate
 * button are taken from those screens' own views, so that bar and screen agree. The contents are
 * filled in even when the bar is not shown.
 */
#include "core/operations/context_bar_view.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/operations/playoffs_view.h"
#include "core/operations/pools_view.h"
#include "core/operations/record_counts.h"
#include "core/operations/view_scope.h"

namespace kovarra {

namespace {

struct NextStep {
  std::string_view section;
  std::string_view label;
  std::string_view target;
};

// A section without a row here, such as playoffs, offers no next step.
constexpr std::array<NextStep, 6> kNextSteps = {{
    {"teams", "Pools →", "pools"},
    {"pools", "Schedule →", "schedule"},
    {"schedule", "Score sheets →", "sheets"},
    {"sheets", "Enter results →", "results"},
    {"results", "Standings →", "standings"},
    {"standings", "Playoffs →", "playoffs"},
}};

}  // namespace

ContextBarView contextBarView(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const std::string& section = session.section();
  const bool anyDivision = countOf(t.divisions) > 0;
  const bool all = session.allDivisionsMode();
  // May be null. Outside the all-divisions mode both counts then stay 0.
  const Division* current = session.currentDivision();
  std::size_t teams = 0;
  std::size_t pools = 0;
  if (all) {
    teams = countOf(t.teams);
    pools = countOf(t.pools);
  } else if (current) {
    teams = countIn(t.teams, *current->id);
    pools = countIn(t.pools, *current->id);
  }
  const DivisionScope scope = session.divisionScope();
  // True as soon as one division in scope has a playoff match; regeneration is offered only then.
  const bool scopeHasPlayoffs =
      std::any_of(scope.divisionIds.begin(), scope.divisionIds.end(),
                  [&](const std::string& id) { return countIn(t.playoffMatches, id) > 0; });

  ContextBarView view;
  view.shown = section != "overview" && section != "divisions" && section != "export" &&
               section != "podiums" && anyDivision;
  view.filter = session.divisionFilter();
  view.options.push_back(Option{"all", "All"});
  for (const Division* d : divisionsByStartTime(t)) {
    view.options.push_back(Option{*d->id, d->name.value_or("")});
  }
  view.count = counted(teams, "teams");
  if (section != "teams") view.count += " · " + counted(pools, "pools");
  const auto next = std::find_if(kNextSteps.begin(), kNextSteps.end(),
                                 [&](const NextStep& s) { return s.section == section; });
  // Without a division there is no next step, even for a section that has a row.
  if (next != kNextSteps.end() && anyDivision) {
    view.nextStep = NextStepLink{std::string(next->label), std::string(next->target)};
  }
  view.poolActions = section == "pools";
  // Builds the whole pools view for one text, so it is done only on that screen.
  if (section == "pools") view.poolAction = poolsView(session).actionButton;
  view.bracketRegeneration = section == "playoffs" && scopeHasPlayoffs;
  // Stays empty when regeneration is not offered, and is then written as null.
  if (view.bracketRegeneration) view.regenerate = playoffsView(session).contextRegenerate;
  view.exportButton = section == "playoffs";
  return view;
}

void writeContextBarView(JsonWriter& w, const ContextBarView& view) {
  w.beginObject();
  flagField(w, "shown", view.shown);
  textField(w, "filter", view.filter);
  w.key("options");
  w.beginArray();
  for (const Option& o : view.options) writeOption(w, o);
  w.endArray();
  textField(w, "count", view.count);
  w.key("nextStep");
  if (view.nextStep) {
    w.beginObject();
    textField(w, "label", view.nextStep->label);
    textField(w, "section", view.nextStep->section);
    w.endObject();
  } else {
    w.null();
  }
  flagField(w, "poolActions", view.poolActions);
  textField(w, "poolAction", view.poolAction);
  flagField(w, "bracketRegeneration", view.bracketRegeneration);
  w.key("regenerate");
  writeButtonOrNull(w, view.regenerate);
  flagField(w, "exportButton", view.exportButton);
  w.endObject();
}

}  // namespace kovarra
