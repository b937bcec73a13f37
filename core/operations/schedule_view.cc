#include "core/operations/schedule_view.h"

#include "core/engine/pool_matches.h"
#include "core/engine/review.h"
#include "core/model/match_codes.h"
#include "core/model/match_state.h"
#include "core/operations/display.h"
#include "core/operations/display_format.h"
#include "core/operations/view_scope.h"

namespace kovarra {

std::vector<ScheduleRow> scheduleRows(const Tournament& t,
                                      const std::vector<const Match*>& scheduled,
                                      bool withCompleted, std::size_t limit) {
  const TeamNames names(t);
  const MatchCodes codes(t);
  std::vector<ScheduleRow> rows;
  std::string previousTime;
  bool first = true;
  for (const Match* m : scheduled) {
    const bool completed = isDecided(*m);
    if (!withCompleted && completed) continue;
    if (rows.size() >= limit) break;
    const std::string time = formatClockTime(*m->scheduledStartTime);
    ScheduleRow row;
    row.match = m;
    row.matchId = m->id.value_or("");
    row.time = time;
    row.date = first || time != previousTime ? formatScheduleDate(*m->scheduledStartTime) : "";
    row.court = "C" + numberText(m->courtNumber);
    row.code = codes.codeOf(row.matchId);
    row.divisionName = divisionName(t, m->divisionId.value_or(""));
    row.matchLabel = matchLabel(t, *m);
    row.teams = names(m->teamAId) + " vs " + names(m->teamBId);
    row.status = completed ? "Completed" : "Scheduled";
    row.completed = completed;
    rows.push_back(std::move(row));
    previousTime = time;
    first = false;
  }
  return rows;
}

std::size_t scheduleRowCount(const std::vector<const Match*>& scheduled, bool withCompleted) {
  if (withCompleted) return scheduled.size();
  std::size_t count = 0;
  for (const Match* m : scheduled) count += isDecided(*m) ? 0 : 1;
  return count;
}

ScheduleView scheduleView(const DeskSession& session, bool everyRow,
                          std::optional<std::size_t> limit) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const std::vector<const Match*> scheduled = scheduledMatches(scopeMatches(session));
  const bool hasSchedule = !scheduled.empty();
  const bool poolsReady = divisionsHavePools(scope.divisionIds, t.pools);
  const bool matchesReady = divisionsHaveMatches(scope.divisionIds, t.matches);
  const bool anyDivision = hasDivisions(t);
  const bool regenerate = reviewScheduleGeneration(t).action == "regenerate";
  // With pools but no schedule the button is offered at once. With a schedule it appears only when
  // the review asks for a new one, and with neither it stays hidden.
  const bool actionShown = (poolsReady || hasSchedule) && (!hasSchedule || regenerate);
  const Button action{regenerate ? "Re-generate schedule" : "Generate schedule", "generateSchedule",
                      "", !hasSchedule};
  const bool showAll = session.scheduleDisplay() == "all";

  ScheduleView view;
  view.showTop = poolsReady || hasSchedule || !anyDivision;
  view.heading = poolsReady ? competitionHeading(session) : "";
  view.showToolbar = poolsReady || hasSchedule;
  view.courtCount = t.courtCount;
  view.showDisplayPicker = hasSchedule;
  view.display = showAll ? "all" : "scheduled";
  if (actionShown) view.action = action;
  view.displayOptions = {Option{"scheduled", "Scheduled"}, Option{"all", "Show all"}};
  if (hasSchedule) view.printLabel = "Print schedule";
  if (!anyDivision) view.nextButton = nextStep("Score sheets →", "sheets");

  // The everyRow argument adds the completed matches to the rows without changing the display
  // choice reported in the view.
  const bool withCompleted = showAll || everyRow;
  view.rowCount = scheduleRowCount(scheduled, withCompleted);
  // Without a limit the full count is used, which cuts nothing off.
  view.rows = scheduleRows(t, scheduled, withCompleted, limit.value_or(view.rowCount));

  // Tests the full count and not the rows made, so a limit of 0 does not bring up an empty-screen
  // panel.
  if (view.rowCount > 0) return view;
  const std::string scopeText = scope.allDivisionsMode ? "all divisions" : "this division";
  // A schedule with no rows to show means that each scheduled match is completed and the completed
  // ones are hidden, so the panel points to “Show all”.
  if (hasSchedule) {
    view.panel = Panel{"✓",
                       "No scheduled matches remaining",
                       "All matches are completed. Choose “Show all” to review them.",
                       {}};
  } else if (!poolsReady) {
    // Pools come first in the order of work, so this case is tested before missing matches and
    // leads to the pools screen instead of offering generation.
    view.panel = Panel{"◷",
                       "No schedule yet",
                       "Generate pool matches first, then create a fixed-court schedule.",
                       {goTo("Go to pools", "pools")}};
  } else if (!matchesReady) {
    // The same action serves here and in the last case, because generating the schedule also makes
    // sure the pool matches exist.
    view.panel = Panel{
        "◷",
        "No schedule yet",
        "Now that pools have been assigned for " + scopeText + ", it's time to generate matches.",
        {action}};
  } else {
    view.panel = Panel{
        "◷",
        "No schedule yet",
        "Now that pools have been assigned for " + scopeText + ", create a fixed-court schedule.",
        {action}};
  }
  return view;
}

void writeScheduleView(JsonWriter& w, const ScheduleView& view) {
  w.beginObject();
  flagField(w, "showTop", view.showTop);
  textField(w, "heading", view.heading);
  flagField(w, "showToolbar", view.showToolbar);
  numberField(w, "courtCount", view.courtCount);
  flagField(w, "showDisplayPicker", view.showDisplayPicker);
  textField(w, "display", view.display);
  w.key("action");
  writeButtonOrNull(w, view.action);
  w.key("displayOptions");
  w.beginArray();
  for (const Option& o : view.displayOptions) writeOption(w, o);
  w.endArray();
  textField(w, "printLabel", view.printLabel);
  w.key("nextButton");
  writeButtonOrNull(w, view.nextButton);
  w.key("rows");
  w.beginArray();
  for (const ScheduleRow& row : view.rows) {
    w.beginObject();
    textField(w, "matchId", row.matchId);
    textField(w, "time", row.time);
    textField(w, "date", row.date);
    textField(w, "court", row.court);
    textField(w, "code", row.code);
    textField(w, "divisionName", row.divisionName);
    textField(w, "matchLabel", row.matchLabel);
    textField(w, "teams", row.teams);
    textField(w, "status", row.status);
    flagField(w, "completed", row.completed);
    w.endObject();
  }
  w.endArray();
  numberField(w, "rowCount", static_cast<double>(view.rowCount));
  writePanel(w, view.panel);
  w.endObject();
}

}  // namespace kovarra
