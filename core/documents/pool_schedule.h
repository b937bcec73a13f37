// The pool play schedule document: for each division, on US Letter landscape
// pages, a header with the tournament and division, the teams of every pool
// ("Teams by pool"), and every scheduled pool match grouped by round and
// start time as a grid of small match cards, one column per court ("Match
// schedule"). Its input is the plain model below, one per division, built
// from the tournament before drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/documents/document_fonts.h"

namespace kovarra {

struct ScheduleTeamLine {
  std::string name;                    // trimmed, or "TBD"
  std::vector<std::string> nameParts;  // split at " / ", trimmed, none empty
};

struct ScheduleEntry {
  std::string id;
  std::string poolName;  // "Pool" when the pool is missing
  double roundNumber = 0;
  std::string scheduledStartTime;
  std::optional<double> courtNumber;
  ScheduleTeamLine teamA;
  ScheduleTeamLine teamB;
};

struct ScheduleTimeSlot {
  std::string scheduledStartTime;
  std::string timeLabel;  // the start time as the desk prints it, "9:05 AM"
  std::vector<ScheduleEntry> matches;
};

struct ScheduleRoundBlock {
  double roundNumber = 0;
  std::vector<ScheduleTimeSlot> timeSlots;
};

struct SchedulePool {
  std::string name;
  std::vector<ScheduleTeamLine> teams;
};

struct DivisionScheduleModel {
  std::string divisionName;
  std::vector<SchedulePool> pools;
  std::vector<ScheduleRoundBlock> rounds;
  std::size_t matchCount = 0;
};

struct PoolScheduleInput {
  std::string title;           // "{tournament name} schedule"
  std::string tournamentName;  // printed upper-cased on the header's first line
  std::string dateLine;        // "{date}" or "{date} · {location}"
  double courtCount = 1;
  std::vector<DivisionScheduleModel> divisions;
};

// The width a pool card needs so that its name and team count read whole,
// side by side, beside the room kept between them (used by the layout and
// its tests).
double poolCardHeadingWidth(double nameWidth, double countWidth);

// The document's bytes; page contents are compressed unless
// `compressContent` is false (kept for measuring the difference).
Result<std::string> buildSchedulePdf(const DocumentFonts& fonts, const PoolScheduleInput& input,
                                     bool compressContent = true);

}  // namespace kovarra
