/*
 * Builds the teams screen and writes it as JSON. In all-divisions mode the teams are grouped by
 * division in order of start time; otherwise the current division's teams form a single list under
 * a toolbar. The panel name and the empty-state panel are worked out separately from the same
 * counts, so a change to one has to be matched in the other. Both modes share the row builder and
 * the row writer, and writing only reads the finished view.
 */
#include "core/operations/teams_view.h"

#include "core/operations/record_counts.h"
#include "core/operations/teams_help.h"
#include "core/operations/view_scope.h"

namespace kovarra {

namespace {

// The pool name shown on a team's row: its pool's name, or "Not assigned".
std::string teamPoolName(const Tournament& t, const std::string& teamId) {
  for (const PoolMembership& m : t.poolMemberships) {
    // A membership whose pool is not found does not end the search; a later one for the same team
    // may still give the name.
    if (m.verbatim || m.teamId != teamId || !m.poolId) continue;
    for (const Pool& p : t.pools) {
      // A pool that has no name yields empty text, which keeps the team distinct from one that is
      // "Not assigned".
      if (!p.verbatim && p.id == *m.poolId) return p.name.value_or("");
    }
  }
  return "Not assigned";
}

std::vector<TeamRow> teamRows(const Tournament& t, const std::string& divisionId) {
  // Decided once for the whole division: when it has no pool, the flag is false on each of its
  // rows.
  const bool poolVisible = countIn(t.pools, divisionId) > 0;
  std::vector<TeamRow> rows;
  for (const Team& team : t.teams) {
    // Rows need an identifier, and teams kept verbatim are not shown.
    if (team.verbatim || team.divisionId != divisionId || !team.id) continue;
    const std::string name = team.name.value_or("");
    // The position counts the rows already added, not the place in the stored list, so skipped
    // teams leave no gaps: after two rows the next is "03". Only whether a check-in time exists
    // matters for presence, not its value.
    rows.push_back(TeamRow{*team.id, twoDigitPosition(rows.size() + 1), name,
                           teamPoolName(t, *team.id), poolVisible, divisionId,
                           "Move " + name + " to division", team.checkedInAt.has_value(),
                           name + " is here"});
  }
  return rows;
}

// The teams screen's empty state: no team at all in all-divisions mode, none
// in the current division, or no division to add teams to; none when rows
// are shown. Only "Go to divisions" is a core button: importing and adding
// the first team are the screen's own actions, labelled by the view.
std::optional<Panel> teamsEmptyPanel(const Tournament& t, bool all, const Division* current) {
  // All-divisions mode is settled first, because there a missing current division is no reason to
  // ask for one.
  if (all) {
    if (countOf(t.teams) > 0) return std::nullopt;
    return Panel{"◫", "Teams", "No teams registered yet.", {}};
  }
  if (!current) {
    Button divisions = goTo("Go to divisions", "divisions");
    divisions.primary = true;
    return Panel{"◫", "Add a division first", "", {divisions}};
  }
  // Reached only with a current division, so its identifier can be read.
  if (countIn(t.teams, *current->id) > 0) return std::nullopt;
  return Panel{"◫", "No teams in this division yet.", "", {}};
}

void writeRows(JsonWriter& w, std::string_view key, const std::vector<TeamRow>& rows) {
  w.key(key);
  w.beginArray();
  for (const TeamRow& row : rows) {
    w.beginObject();
    textField(w, "id", row.id);
    textField(w, "position", row.position);
    textField(w, "name", row.name);
    textField(w, "poolName", row.poolName);
    flagField(w, "poolVisible", row.poolVisible);
    textField(w, "divisionId", row.divisionId);
    textField(w, "moveLabel", row.moveLabel);
    flagField(w, "present", row.present);
    textField(w, "presentLabel", row.presentLabel);
    w.endObject();
  }
  w.endArray();
}

}  // namespace

// Pads to at least two digits and never cuts: 7 gives "07", 12 gives "12" and 100 stays "100".
std::string twoDigitPosition(std::size_t position) {
  std::string digits = std::to_string(position);
  return digits.size() < 2 ? "0" + digits : digits;
}

TeamsView teamsView(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  const std::size_t allTeams = countOf(t.teams);
  // Zero without a current division, a case the panel choice below tests before it looks at this
  // count.
  const std::size_t ownTeams = current ? countIn(t.teams, *current->id) : 0;
  const std::vector<const Division*> sorted = divisionsByStartTime(t);

  TeamsView view;
  view.allDivisionsMode = all;
  // "groups" and "rows" are the two cases with teams to show, and in exactly these teamsEmptyPanel
  // returns none; the other three names each go with one of its panels.
  if (all) {
    view.panel = allTeams > 0 ? "groups" : "noTeams";
  } else if (!current) {
    view.panel = "noDivision";
  } else {
    view.panel = ownTeams > 0 ? "rows" : "emptyDivision";
  }
  view.tournamentHasTeams = allTeams > 0;
  if (!all) {
    // Importing is offered in the toolbar once the tournament has a team in whichever division,
    // not just in the current one. In all-divisions mode there is no toolbar.
    TeamsToolbar toolbar{current ? current->name.value_or("") : "", allTeams > 0, std::nullopt};
    // Only a tournament without divisions gets the direct way on to the pools.
    if (countOf(t.divisions) == 0) toolbar.nextButton = goTo("Pools →", "pools");
    view.toolbar = std::move(toolbar);
  }
  view.emptyPanel = teamsEmptyPanel(t, all, current);
  view.importLabel = "↥ Import teams";
  view.addFirstLabel = "Add the first team";
  // Adding needs a division to choose, so the offer also depends on there being one in the list.
  view.addInAll = all && !sorted.empty();
  view.moveHint = allTeams > 0;
  if (all) {
    for (const Division* d : sorted) {
      const std::size_t teams = countIn(t.teams, *d->id);
      // Divisions without teams get no group, but they stay in the move options below, so a team
      // can still be moved into them.
      if (teams == 0) continue;
      view.groups.push_back(
          TeamGroup{*d->id, d->name.value_or(""), counted(teams, "teams"), teamRows(t, *d->id)});
    }
  }
  if (!all && current) {
    // One team reads "team"; none or several read "teams".
    view.count = counted(ownTeams, ownTeams == 1 ? "team" : "teams");
    view.rows = teamRows(t, *current->id);
  }
  // Filled in both modes, in the same order as the groups, and including the division a team is
  // already in.
  for (const Division* d : sorted) view.moveOptions.push_back(Option{*d->id, d->name.value_or("")});
  return view;
}

void writeTeamsView(JsonWriter& w, const TeamsView& view) {
  w.beginObject();
  flagField(w, "allDivisionsMode", view.allDivisionsMode);
  textField(w, "panel", view.panel);
  flagField(w, "tournamentHasTeams", view.tournamentHasTeams);
  w.key("toolbar");
  if (view.toolbar) {
    w.beginObject();
    textField(w, "divisionName", view.toolbar->divisionName);
    flagField(w, "importTeams", view.toolbar->importTeams);
    w.key("nextButton");
    writeButtonOrNull(w, view.toolbar->nextButton);
    w.endObject();
  } else {
    // An explicit null keeps the member present in all-divisions mode.
    w.null();
  }
  writePanel(w, "emptyPanel", view.emptyPanel);
  textField(w, "importLabel", view.importLabel);
  textField(w, "addFirstLabel", view.addFirstLabel);
  // Adds the members addInAll and moveHint to the object that is open here, so it must stay
  // between its beginning and its end.
  writeAllDivisionsTeamHelp(w, view.addInAll, view.moveHint);
  w.key("groups");
  w.beginArray();
  for (const TeamGroup& group : view.groups) {
    w.beginObject();
    textField(w, "divisionId", group.divisionId);
    textField(w, "name", group.name);
    textField(w, "count", group.count);
    writeRows(w, "rows", group.rows);
    w.endObject();
  }
  w.endArray();
  textField(w, "count", view.count);
  // In all-divisions mode this list and the count before it are empty, and the rows are found
  // inside the groups.
  writeRows(w, "rows", view.rows);
  w.key("moveOptions");
  w.beginArray();
  for (const Option& o : view.moveOptions) writeOption(w, o);
  w.endArray();
  w.endObject();
}

}  // namespace kovarra
