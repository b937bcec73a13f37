// The teams screen: in all-divisions mode one group per division with
// teams, otherwise the current division's rows with its toolbar; each row
// numbered within its division and naming its pool; the choices a team can
// move to; and the panel shown when there is nothing to list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct TeamRow {
  std::string id;
  std::string position;  // "01"
  std::string name;
  std::string poolName;      // "Not assigned" without a pool
  bool poolVisible = false;  // the division has pools
  std::string divisionId;
  std::string moveLabel;     // "Move <name> to division"
  bool present = false;      // checked in
  std::string presentLabel;  // "<name> is here", the check-in toggle's name
};

// One division's rows in all-divisions mode.
struct TeamGroup {
  std::string divisionId;
  std::string name;
  std::string count;  // "3 teams"
  std::vector<TeamRow> rows;
};

// The toolbar over one division's rows.
struct TeamsToolbar {
  std::string divisionName;
  bool importTeams = false;          // the tournament has teams already
  std::optional<Button> nextButton;  // "Pools →", only while there is no division
};

struct TeamsView {
  bool allDivisionsMode = false;
  std::string panel;  // "groups", "noTeams", "noDivision", "rows" or "emptyDivision"
  bool tournamentHasTeams = false;
  std::optional<TeamsToolbar> toolbar;  // none in all-divisions mode
  std::optional<Panel> emptyPanel;
  std::string importLabel;
  std::string addFirstLabel;
  bool addInAll = false;  // all-divisions mode with divisions: adding starts by choosing one
  bool moveHint = false;  // all-divisions mode with teams: say how a team moves
  std::vector<TeamGroup> groups;
  std::string count;  // "1 team", "3 teams"; empty in all-divisions mode
  std::vector<TeamRow> rows;
  std::vector<Option> moveOptions;  // the divisions by start time
};

// A position in a list, from 1, as at least two digits: "01", "12", "100".
std::string twoDigitPosition(std::size_t position);

// What the teams screen shows. REQUIRES: session.isOpen().
TeamsView teamsView(const DeskSession& session);

// {allDivisionsMode, panel, tournamentHasTeams, toolbar, emptyPanel,
// importLabel, addFirstLabel, addInAll, moveHint, groups, count, rows,
// moveOptions}; toolbar and
// emptyPanel are null when absent.
void writeTeamsView(JsonWriter& w, const TeamsView& view);

}  // namespace kovarra
