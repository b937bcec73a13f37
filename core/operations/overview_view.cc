/*
 * Builds the overview screen's answer in two passes. overviewView reads the tournament once and
 * fills a plain OverviewView, and writeOverviewView prints that value as JSON without needing the
 * tournament again. The workflow marks come from a fixed table whose positions are also the step
 * numbers workflowDone switches on. The generation status gathers the reasons of the pool and
 * schedule reviews into one list. The finish is not filled in here, so it is written only when a
 * caller has set it.
 */
#include "core/operations/overview_view.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/engine/review.h"
#include "core/model/match_state.h"
#include "core/operations/display.h"
#include "core/operations/record_counts.h"
#include "core/operations/view_writing.h"

namespace kovarra {

namespace {

struct WorkflowStep {
  std::string_view label;
  std::string_view section;
};

// The position in this table is the step workflowDone receives, so moving or adding a row means
// changing its switch as well.
constexpr std::array<WorkflowStep, 6> kWorkflow = {{
    {"Set up divisions", "divisions"},
    {"Register teams", "teams"},
    {"Generate pools & matches", "pools"},
    {"Create the schedule", "schedule"},
    {"Enter results & standings", "results"},
    {"Build playoffs", "playoffs"},
}};

// True when the step of the workflow (0 to 5) is done.
bool workflowDone(const Tournament& t, std::size_t step) {
  // Verbatim matches are skipped before pred runs, so neither their times nor their results can
  // mark a step done.
  auto anyMatch = [&](auto pred) {
    return std::any_of(t.matches.begin(), t.matches.end(),
                       [&](const Match& m) { return !m.verbatim && pred(m); });
  };
  switch (step) {
    case 0:
      return countOf(t.divisions) > 0;
    case 1:
      return countOf(t.teams) > 0;
    case 2:
      return countOf(t.matches) > 0;
    case 3:
      // One match with a start time is enough. A present but blank time counts as no time.
      return anyMatch([](const Match& m) {
        return m.scheduledStartTime.has_value() && !m.scheduledStartTime->empty();
      });
    case 4:
      return anyMatch([](const Match& m) { return isDecided(m); });
    default:
      return countOf(t.playoffMatches) > 0;
  }
}

// Scope "Pools" and title "Women: pool count changed" give the heading "Pools: Women: pool count
// changed".
GenerationReason reasonIn(std::string_view scope, const ChangeReason& r) {
  return GenerationReason{std::string(scope), r.id, std::string(scope) + ": " + r.title, r.detail};
}

std::optional<GenerationStatus> generationStatus(const Tournament& t) {
  // This comes before both reviews, so without pools even a pending schedule reason stays
  // unreported.
  if (countOf(t.pools) == 0) return std::nullopt;
  // The pool review gets the divisions' ids whatever division is selected on screen; verbatim
  // divisions and those without an id are left out.
  std::vector<std::string> all;
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id) all.push_back(*d.id);
  }
  const PoolReview pools = reviewPoolGeneration(t, all);
  const ScheduleReview schedule = reviewScheduleGeneration(t);
  GenerationStatus status;
  for (const ChangeReason& r : pools.reasons) status.reasons.push_back(reasonIn("Pools", r));
  for (const ChangeReason& r : schedule.reasons) status.reasons.push_back(reasonIn("Schedule", r));
  // The sentence is set only when both reviews found nothing; otherwise it stays an empty string.
  if (status.reasons.empty()) status.empty = "No pending pool or schedule generation changes.";
  return status;
}

}  // namespace

OverviewView overviewView(const Tournament& t) {
  OverviewView view;
  view.name = t.name;
  // The dot belongs to the location, so a blank location leaves no separator before the date.
  view.location = t.location.empty() ? "" : t.location + " ·";
  view.date = formatTournamentDate(t.date);
  view.figures = {
      {"DIVISIONS", static_cast<double>(countOf(t.divisions))},
      {"REGISTERED TEAMS", static_cast<double>(countOf(t.teams))},
      {"POOL MATCHES", static_cast<double>(countOf(t.matches))},
      {"COURTS", t.courtCount},
  };
  for (std::size_t i = 0; i < kWorkflow.size(); ++i) {
    const bool done = workflowDone(t, i);
    view.workflow.push_back(
        WorkflowLine{static_cast<double>(i + 1), std::string(kWorkflow[i].label),
                     std::string(kWorkflow[i].section), done, done ? "✓" : std::to_string(i + 1)});
  }
  view.status = generationStatus(t);
  return view;
}

void writeOverviewView(JsonWriter& w, const OverviewView& view) {
  w.beginObject();
  textField(w, "name", view.name);
  textField(w, "location", view.location);
  textField(w, "date", view.date);
  w.key("figures");
  w.beginArray();
  for (const OverviewFigure& f : view.figures) {
    w.beginObject();
    textField(w, "label", f.label);
    numberField(w, "value", f.value);
    w.endObject();
  }
  w.endArray();
  w.key("workflow");
  w.beginArray();
  for (const WorkflowLine& step : view.workflow) {
    w.beginObject();
    numberField(w, "step", step.step);
    textField(w, "label", step.label);
    textField(w, "section", step.section);
    flagField(w, "done", step.done);
    textField(w, "mark", step.mark);
    w.endObject();
  }
  w.endArray();
  // The status key is written even without a status, as null, while an absent finish leaves out
  // its key altogether.
  w.key("status");
  if (view.status) {
    w.beginObject();
    w.key("reasons");
    w.beginArray();
    for (const GenerationReason& r : view.status->reasons) {
      w.beginObject();
      textField(w, "scope", r.scope);
      textField(w, "id", r.id);
      textField(w, "heading", r.heading);
      textField(w, "detail", r.detail);
      w.endObject();
    }
    w.endArray();
    textField(w, "empty", view.status->empty);
    w.endObject();
  } else {
    w.null();
  }
  if (view.finish) {
    w.key("finish");
    writeFinishView(w, *view.finish);
  }
  w.endObject();
}

}  // namespace kovarra
