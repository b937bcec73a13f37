// The schedule as the schedule screen shows it and the printed schedule
// prints it: one row per scheduled pool match in the division scope, by start
// time then court, each with its clock time, the date line shown where the
// time changes, its court badge, division, match label, teams and status
// (completed matches only when the display shows all); around them the top
// area, the court count, the display picker, the schedule action, and the
// panel shown when no row is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct ScheduleRow {
  const Match* match = nullptr;  // the stored match the row shows
  std::string matchId;
  std::string time;   // "9:05 AM"
  std::string date;   // the date line, on the first row of each new time; else empty
  std::string court;  // "C3"
  std::string code;   // the match code
  std::string divisionName;
  std::string matchLabel;  // "Pool A · Round 2"
  std::string teams;       // "<team A> vs <team B>"
  std::string status;      // "Scheduled" or "Completed"
  bool completed = false;
};

struct ScheduleView {
  bool showTop = false;
  std::string heading;
  bool showToolbar = false;
  double courtCount = 0;
  bool showDisplayPicker = false;
  std::string display;  // "scheduled" or "all"
  std::optional<Button> action;
  std::vector<Option> displayOptions;  // the display picker's choices
  std::string printLabel;              // empty when there is nothing to print
  std::optional<Button> nextButton;    // "Score sheets →"
  std::vector<ScheduleRow> rows;
  std::size_t rowCount = 0;  // the rows listed, also those past `limit`
  std::optional<Panel> panel;
};

// One row per match of `scheduled` (pool matches with a start time in
// scheduledMatches' order: by start time, then court), completed ones only
// when `withCompleted`, and at most `limit` of them: the screen's rows and
// the printed schedule's matches.
std::vector<ScheduleRow> scheduleRows(const Tournament& t,
                                      const std::vector<const Match*>& scheduled,
                                      bool withCompleted,
                                      std::size_t limit = static_cast<std::size_t>(-1));

// How many rows scheduleRows lists without a limit.
std::size_t scheduleRowCount(const std::vector<const Match*>& scheduled, bool withCompleted);

// What the schedule screen shows; with `everyRow`, the completed matches are
// listed whatever the display; with `limit`, only the first `limit` rows are
// made (a long list drawn as it scrolls asks for those it draws).
// REQUIRES: session.isOpen().
ScheduleView scheduleView(const DeskSession& session, bool everyRow = false,
                          std::optional<std::size_t> limit = std::nullopt);

void writeScheduleView(JsonWriter& w, const ScheduleView& view);

}  // namespace kovarra
