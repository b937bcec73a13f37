/*
 * Builds the model of the pools screen from the session's tournament and division scope, and
 * separately writes a finished model as JSON. The view first settles two facts, whether a division
 * exists and whether a division in scope has pools; the body case, toolbar, sections, advice and
 * panel then follow from them. Sections and advice are gathered in separate passes, so a division
 * can appear in both, in one or in neither. The writers read just the model and never go back to
 * the tournament.
 */
#include "core/operations/pools_view.h"

#include <algorithm>

#include "core/engine/pool_order.h"
#include "core/engine/pools.h"
#include "core/engine/review.h"
#include "core/operations/display.h"
#include "core/operations/pool_advice_desk.h"
#include "core/operations/view_scope.h"

namespace kovarra {

// Only the two actions named here get a "Re-" wording; any other value, an empty one included,
// falls through to the first-time label.
std::string poolsActionLabel(std::string_view reviewAction, bool allDivisionsMode) {
  if (reviewAction == "regenerate") return allDivisionsMode ? "Re-generate all" : "Re-generate";
  if (reviewAction == "randomize") return allDivisionsMode ? "Re-randomize all" : "Re-randomize";
  return allDivisionsMode ? "Generate all pools" : "Generate pools";
}

namespace {

// Without a heading, both heading and team count stay empty strings, so the written JSON has the
// same keys in either mode.
PoolSection poolSection(const Tournament& t, const std::string& divisionId, bool withHeading) {
  const std::vector<const Pool*> pools = divisionPools(t, divisionId);
  PoolSection section;
  section.divisionId = divisionId;
  section.heading = withHeading ? divisionName(t, divisionId) : "";
  section.teamCount = withHeading ? teamsText(teamCount(t, divisionId)) : "";
  // The options cover all pools of the division, the one a team is already in included, and are
  // kept once per section instead of once per card.
  for (const Pool* p : pools) {
    section.poolOptions.push_back(Option{p->id.value_or(""), p->name.value_or("")});
  }
  for (const Pool* p : pools) {
    const std::vector<Team> members = poolTeams(p->id.value_or(""), t.poolMemberships, t.teams);
    PoolCard card{p->id.value_or(""), p->name.value_or(""), teamsText(members.size()), {}};
    for (const Team& team : members) {
      // The fallback goes into the picker label too, so a team without a name reads "Move TBD to
      // pool".
      const std::string name = team.name.value_or("TBD");
      card.teams.push_back(PoolTeamLine{team.id.value_or(""), name, "Move " + name + " to pool"});
    }
    section.pools.push_back(std::move(card));
  }
  return section;
}

void writePoolSection(JsonWriter& w, const PoolSection& section) {
  w.beginObject();
  textField(w, "divisionId", section.divisionId);
  textField(w, "heading", section.heading);
  textField(w, "teamCount", section.teamCount);
  w.key("poolOptions");
  w.beginArray();
  for (const Option& o : section.poolOptions) writeOption(w, o);
  w.endArray();
  w.key("pools");
  w.beginArray();
  for (const PoolCard& card : section.pools) {
    w.beginObject();
    textField(w, "poolId", card.poolId);
    textField(w, "name", card.name);
    textField(w, "teamCount", card.teamCount);
    w.key("teams");
    w.beginArray();
    for (const PoolTeamLine& team : card.teams) {
      w.beginObject();
      textField(w, "teamId", team.teamId);
      textField(w, "name", team.name);
      textField(w, "pickerLabel", team.pickerLabel);
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace

PoolsView poolsView(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const bool all = scope.allDivisionsMode;
  const std::string label =
      poolsActionLabel(reviewPoolGeneration(t, scope.divisionIds).action, all);
  const bool anyDivision = hasDivisions(t);
  // One division in scope with pools is enough to leave the "ready" case, even if others in scope
  // have none yet.
  const bool anyPool =
      std::any_of(scope.divisionIds.begin(), scope.divisionIds.end(),
                  [&](const std::string& id) { return !divisionPools(t, id).empty(); });

  PoolsView view;
  view.actionLabel = label;
  view.actionButton = "⤨ " + label;
  view.showToolbar = anyDivision;
  view.body = !anyDivision ? "noDivisions" : !anyPool ? "ready" : "pools";
  if (!anyDivision) view.nextButton = nextStep("Schedule →", "schedule");
  // anyPool can be true only when the scope held an id, so front() has an element here.
  if (anyPool && !all) {
    view.sections.push_back(poolSection(t, scope.divisionIds.front(), false));
  } else if (anyPool) {
    for (const Division* d : divisionsByStartTime(t)) {
      // Divisions still without pools are left out instead of getting an empty section.
      if (!divisionPools(t, *d->id).empty()) view.sections.push_back(poolSection(t, *d->id, true));
    }
  }
  for (const Division* d : divisionsByStartTime(t)) {
    if (std::find(scope.divisionIds.begin(), scope.divisionIds.end(), *d->id) ==
        scope.divisionIds.end()) {
      continue;
    }
    // Once a division's matches are made its advice can change nothing.
    const bool played = std::any_of(t.matches.begin(), t.matches.end(), [&](const Match& m) {
      return !m.verbatim && m.divisionId == d->id;
    });
    if (played) continue;
    PoolAdvice advice = divisionPoolAdvice(t, *d);
    // Before pools exist in scope, advice needs only matches to be shown; afterwards it needs a
    // warning as well. With A and B in scope and pools only in A, B is held to the stricter test
    // too, because anyPool covers the whole scope.
    if (advice.matches.empty() || (anyPool && advice.warning.empty())) continue;
    view.advice.push_back(DivisionPoolAdvice{*d->id, divisionName(t, *d->id), std::move(advice)});
  }
  // With pools in scope neither branch runs and the panel stays unset, since the sections fill the
  // screen.
  if (!anyDivision) {
    view.panel = Panel{"◈",
                       "No pools yet",
                       "Add a division first before generating pools.",
                       {goTo("Go to divisions", "divisions")}};
  } else if (!anyPool) {
    view.panel =
        Panel{"◈",
              "Ready to build pools",
              "",
              {Button{all ? "Generate all pools" : "Generate pools", "generatePools", "", true}}};
  }
  return view;
}

void writePoolsView(JsonWriter& w, const PoolsView& view) {
  w.beginObject();
  textField(w, "actionLabel", view.actionLabel);
  textField(w, "actionButton", view.actionButton);
  flagField(w, "showToolbar", view.showToolbar);
  textField(w, "body", view.body);
  w.key("nextButton");
  writeButtonOrNull(w, view.nextButton);
  w.key("sections");
  w.beginArray();
  for (const PoolSection& section : view.sections) writePoolSection(w, section);
  w.endArray();
  writePanel(w, view.panel);
  w.key("advice");
  w.beginArray();
  for (const DivisionPoolAdvice& entry : view.advice) {
    w.beginObject();
    textField(w, "divisionId", entry.divisionId);
    textField(w, "heading", entry.heading);
    w.key("advice");
    writePoolAdvice(w, entry.advice, entry.divisionId);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace kovarra
