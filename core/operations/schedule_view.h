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
  std::string matchId;
  std::string time;   // "9:05 AM"
  std::string date;   // the date line, on the first row of each new time; else empty
  std::string court;  // "C3"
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
  bool showPrint = false;
  bool showScoreSheetsButton = false;
  std::vector<ScheduleRow> rows;
  std::size_t rowCount = 0;  // the rows listed, also those past `limit`
  std::optional<Panel> panel;
};

// What the schedule screen shows; with `everyRow`, the completed matches are
// listed whatever the display; with `limit`, only the first `limit` rows are
// made (a long list drawn as it scrolls asks for those it draws).
// REQUIRES: session.isOpen().
ScheduleView scheduleView(const DeskSession& session, bool everyRow = false,
                          std::optional<std::size_t> limit = std::nullopt);

void writeScheduleView(JsonWriter& w, const ScheduleView& view);

}  // namespace kovarra
