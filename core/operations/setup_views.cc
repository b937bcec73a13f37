/*
 * Turns tournament records into the JSON behind the setup screens. Each public writer appends one
 * complete value to the caller's JsonWriter, so a key with nothing to show still gets null, an
 * empty string or an empty array. The home cards and the overview work from tournaments alone; the
 * context bar, divisions and teams screens also take the section, mode and current division from
 * the session. Small helpers do the counting, and they leave out records flagged verbatim, as the
 * team rows do. Nothing here changes a tournament or keeps state between calls.
 */
#include "core/operations/setup_views.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/engine/pools_division.h"
#include "core/engine/review.h"
#include "core/engine/round_balance.h"
#include "core/model/dates.h"
#include "core/operations/display.h"
#include "core/operations/playoffs_view.h"
#include "core/operations/pool_advice_desk.h"
#include "core/operations/pools_view.h"
#include "core/operations/teams_help.h"
#include "core/operations/view_scope.h"
#include "core/operations/view_writing.h"
#include "core/text/utf8.h"

namespace kovarra {

namespace {

struct WorkflowStep {
  std::string_view label;
  std::string_view section;
};

// The index in this table is the step number passed to workflowDone, so moving, adding or removing
// an entry means changing that switch as well.
constexpr std::array<WorkflowStep, 6> kWorkflow = {{
    {"Set up divisions", "divisions"},
    {"Register teams", "teams"},
    {"Generate pools & matches", "pools"},
    {"Create the schedule", "schedule"},
    {"Enter results & standings", "results"},
    {"Build playoffs", "playoffs"},
}};

// One link of the chain from screen to screen: on `section`, the context bar offers a button
// labelled `label` that leads to `target`.
struct NextStep {
  std::string_view section;
  std::string_view label;
  std::string_view target;
};

// Looked up by section name, not by position. Each target is the next entry's section, except the
// last, "playoffs", which has no entry and so ends the chain.
constexpr std::array<NextStep, 6> kNextSteps = {{
    {"teams", "Pools →", "pools"},
    {"pools", "Schedule →", "schedule"},
    {"schedule", "Score sheets →", "sheets"},
    {"sheets", "Enter results →", "results"},
    {"results", "Standings →", "standings"},
    {"standings", "Playoffs →", "playoffs"},
}};

template <class R>
std::size_t countOf(const std::vector<R>& items) {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [](const R& r) { return !r.verbatim; }));
}

// Like countOf, but limited to one division; an id that no record carries simply gives 0.
template <class R>
std::size_t countIn(const std::vector<R>& items, std::string_view divisionId) {
  return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [&](const R& r) {
    return !r.verbatim && r.divisionId == divisionId;
  }));
}

// The words are used as given, so counted(1, "team") is "1 team" and a caller that wants a
// singular has to choose it, as the teams screen's count does.
std::string counted(std::size_t n, std::string_view words) {
  return std::to_string(n) + " " + std::string(words);
}

// The first `units` UTF-16 code units of `text`, as a browser's slice.
std::string firstUnits(std::string_view text, std::size_t units) {
  std::size_t pos = 0;
  // `pos` counts bytes and `taken` counts UTF-16 units, because the limit is in units while the
  // text is UTF-8.
  std::size_t taken = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    const char32_t cp = nextCodePoint(text, next);
    // A code point above 0xFFFF takes a surrogate pair, hence two units. If it would pass the
    // limit it is dropped whole, so the cut never falls inside a UTF-8 sequence: three units of
    // "ab😀" give "ab", since the emoji would bring the total to 4.
    taken += cp > 0xFFFF ? 2 : 1;
    if (taken > units) break;
    pos = next;
  }
  return std::string(text.substr(0, pos));
}

// Writes exactly one value either way, so it can directly follow a key; an unset number reaches
// the interface as null instead of a made-up default.
void numberOrNull(JsonWriter& w, const Number& n) {
  if (n) {
    w.number(*n);
  } else {
    w.null();
  }
}

// True when the step of the workflow (0 to 5) is done.
bool workflowDone(const Tournament& t, std::size_t step) {
  auto anyMatch = [&](auto pred) {
    return std::any_of(t.matches.begin(), t.matches.end(),
                       [&](const Match& m) { return !m.verbatim && pred(m); });
  };
  // Each step is judged on its own records, not on the steps before it, so a later step can be
  // done while an earlier one is not. Step 2 looks for matches, not pools, and one fitting match
  // is enough for steps 3 and 4.
  switch (step) {
    case 0:
      return countOf(t.divisions) > 0;
    case 1:
      return countOf(t.teams) > 0;
    case 2:
      return countOf(t.matches) > 0;
    case 3:
      return anyMatch([](const Match& m) {
        // A start time that is present but empty counts as unscheduled.
        return m.scheduledStartTime.has_value() && !m.scheduledStartTime->empty();
      });
    case 4:
      return anyMatch([](const Match& m) { return m.status == "completed"; });
    default:
      return countOf(t.playoffMatches) > 0;
  }
}

// The scope is written twice, alone for the interface to use and as a prefix of the heading: scope
// "Pools" with title "Teams changed" gives "Pools: Teams changed".
void writeReason(JsonWriter& w, std::string_view scope, const ChangeReason& r) {
  w.beginObject();
  w.key("scope");
  w.string(scope);
  w.key("id");
  w.string(r.id);
  w.key("heading");
  w.string(std::string(scope) + ": " + r.title);
  w.key("detail");
  w.string(r.detail);
  w.endObject();
}

void writeStatus(JsonWriter& w, const Tournament& t) {
  // The caller has already written the "status" key, so returning early still has to write a
  // value. Leaving before the reviews also means they run only when there is a pool.
  if (countOf(t.pools) == 0) {
    w.null();
    return;
  }
  // The pool review takes a list of division ids, so it gets every division that has one; the
  // schedule review takes the whole tournament.
  std::vector<std::string> all;
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id) all.push_back(*d.id);
  }
  const PoolReview pools = reviewPoolGeneration(t, all);
  const ScheduleReview schedule = reviewScheduleGeneration(t);
  w.beginObject();
  w.key("reasons");
  w.beginArray();
  for (const ChangeReason& r : pools.reasons) writeReason(w, "Pools", r);
  for (const ChangeReason& r : schedule.reasons) writeReason(w, "Schedule", r);
  w.endArray();
  w.key("empty");
  // The sentence appears only when both reviews found nothing; a single reason from either one
  // leaves it blank.
  w.string(pools.reasons.empty() && schedule.reasons.empty()
               ? "No pending pool or schedule generation changes."
               : "");
  w.endObject();
}

// The pool name shown on a team's row: its pool's name, or "Not assigned".
std::string teamPoolName(const Tournament& t, const std::string& teamId) {
  for (const PoolMembership& m : t.poolMemberships) {
    // A membership whose pool is missing or verbatim does not end the search: the outer loop goes
    // on to the team's next membership, and the first one that leads to a usable pool decides.
    if (m.verbatim || m.teamId != teamId || !m.poolId) continue;
    for (const Pool& p : t.pools) {
      // A pool without a name gives an empty text, which is different from "Not assigned": the
      // team does have a pool.
      if (!p.verbatim && p.id == *m.poolId) return p.name.value_or("");
    }
  }
  return "Not assigned";
}

void writeTeamRows(JsonWriter& w, const Tournament& t, const std::string& divisionId) {
  // Worked out once for the division, so all its rows agree: the pool name is shown as soon as the
  // division has any pool, even for a team not yet in one.
  const bool poolVisible = countIn(t.pools, divisionId) > 0;
  std::size_t position = 0;
  w.beginArray();
  for (const Team& team : t.teams) {
    if (team.verbatim || team.divisionId != divisionId || !team.id) continue;
    const std::string name = team.name.value_or("");
    w.beginObject();
    w.key("id");
    w.string(*team.id);
    w.key("position");
    // The position advances only for rows that are written, so numbers have no gaps and restart
    // with each call. With teams of divisions A, B, A in the list, the rows for A are "01" and
    // "02".
    w.string(twoDigitPosition(++position));
    w.key("name");
    w.string(name);
    w.key("poolName");
    w.string(teamPoolName(t, *team.id));
    w.key("poolVisible");
    w.boolean(poolVisible);
    w.key("divisionId");
    w.string(divisionId);
    w.key("moveLabel");
    w.string("Move " + name + " to division");
    w.endObject();
  }
  w.endArray();
}

}  // namespace

std::string twoDigitPosition(std::size_t position) {
  std::string digits = std::to_string(position);
  return digits.size() < 2 ? "0" + digits : digits;
}

void writeHomeCards(JsonWriter& w, const std::vector<Tournament>& tournaments) {
  w.beginArray();
  for (const Tournament& t : tournaments) {
    w.beginObject();
    w.key("id");
    w.string(t.id);
    w.key("date");
    w.string(formatTournamentDate(t.date));
    w.key("name");
    w.string(t.name);
    w.key("location");
    w.string(t.location);
    w.key("divisions");
    w.string(counted(countOf(t.divisions), "divisions"));
    w.key("teams");
    w.string(counted(countOf(t.teams), "teams"));
    w.key("courts");
    // The court count is a floating-point number, unlike the record counts above, so it goes
    // through the number formatter instead of counted().
    w.string(formatJsNumber(t.courtCount) + " courts");
    w.endObject();
  }
  w.endArray();
}

void writeOverview(JsonWriter& w, const Tournament& t) {
  w.beginObject();
  w.key("name");
  w.string(t.name);
  w.key("location");
  // The separator dot belongs to the location text, so a tournament without a location shows its
  // date with no stray dot in front.
  w.string(t.location.empty() ? "" : t.location + " ·");
  w.key("date");
  w.string(formatTournamentDate(t.date));
  w.key("figures");
  w.beginArray();
  // The figures are sent as numbers with separate labels, unlike the home cards' ready-made texts.
  // The counts are cast to double to share one array with the court count.
  const std::array<std::pair<std::string_view, double>, 4> figures = {{
      {"DIVISIONS", static_cast<double>(countOf(t.divisions))},
      {"REGISTERED TEAMS", static_cast<double>(countOf(t.teams))},
      {"POOL MATCHES", static_cast<double>(countOf(t.matches))},
      {"COURTS", t.courtCount},
  }};
  for (const auto& [label, value] : figures) {
    w.beginObject();
    w.key("label");
    w.string(label);
    w.key("value");
    w.number(value);
    w.endObject();
  }
  w.endArray();
  w.key("workflow");
  w.beginArray();
  for (std::size_t i = 0; i < kWorkflow.size(); ++i) {
    const bool done = workflowDone(t, i);
    w.beginObject();
    w.key("step");
    w.number(static_cast<double>(i + 1));
    w.key("label");
    w.string(kWorkflow[i].label);
    w.key("section");
    w.string(kWorkflow[i].section);
    w.key("done");
    w.boolean(done);
    w.key("mark");
    // The index starts at 0 but the screen counts from 1: index 2 is step 3, marked "3" until it
    // is done and "✓" afterwards.
    w.string(done ? "✓" : std::to_string(i + 1));
    w.endObject();
  }
  w.endArray();
  w.key("status");
  writeStatus(w, t);
  w.endObject();
}

void writeContextBar(JsonWriter& w, const DeskSession& session) {
  const Tournament& t = session.tournament();
  const std::string& section = session.section();
  // Only a flag: the other fields are written even when the bar is hidden, so the object keeps the
  // same shape in every section.
  const bool shown = section != "overview" && section != "divisions" && section != "export" &&
                     countOf(t.divisions) > 0;
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  std::size_t teams = 0;
  std::size_t pools = 0;
  // The counts follow the chooser: the whole tournament in all-divisions mode, otherwise the
  // current division. With no current division both stay 0.
  if (all) {
    teams = countOf(t.teams);
    pools = countOf(t.pools);
  } else if (current) {
    teams = countIn(t.teams, *current->id);
    pools = countIn(t.pools, *current->id);
  }
  std::string count = counted(teams, "teams");
  // The teams screen leaves out pools: 8 teams and 2 pools read "8 teams" there and "8 teams · 2
  // pools" in other sections.
  if (section != "teams") count += " · " + counted(pools, "pools");
  const DivisionScope scope = session.divisionScope();
  // One division in the session's scope with a playoff match is enough to offer regeneration.
  const bool scopeHasPlayoffs =
      std::any_of(scope.divisionIds.begin(), scope.divisionIds.end(),
                  [&](const std::string& id) { return countIn(t.playoffMatches, id) > 0; });

  w.beginObject();
  w.key("shown");
  w.boolean(shown);
  w.key("filter");
  w.string(session.divisionFilter());
  w.key("options");
  w.beginArray();
  // The "All" entry is written by hand ahead of the divisions, so the chooser has an option even
  // when there is no division.
  w.beginObject();
  w.key("value");
  w.string("all");
  w.key("label");
  w.string("All");
  w.endObject();
  for (const Division* d : divisionsByStartTime(t)) {
    w.beginObject();
    w.key("value");
    w.string(*d->id);
    w.key("label");
    w.string(d->name.value_or(""));
    w.endObject();
  }
  w.endArray();
  w.key("count");
  w.string(count);
  w.key("nextStep");
  const auto next = std::find_if(kNextSteps.begin(), kNextSteps.end(),
                                 [&](const NextStep& s) { return s.section == section; });
  // None of the sections in kNextSteps is one that hides the bar, and the division check is the
  // same as for `shown`, so a next step is written only when the bar is shown.
  if (next != kNextSteps.end() && countOf(t.divisions) > 0) {
    w.beginObject();
    w.key("label");
    w.string(next->label);
    w.key("section");
    w.string(next->target);
    w.endObject();
  } else {
    w.null();
  }
  w.key("poolActions");
  w.boolean(section == "pools");
  w.key("poolAction");
  // The pools view is built only on the pools screen, so other sections do not pay for it; the
  // playoffs view below is guarded in the same way.
  w.string(section == "pools" ? poolsView(session).actionButton : "");
  w.key("bracketRegeneration");
  w.boolean(section == "playoffs" && scopeHasPlayoffs);
  w.key("regenerate");
  writeButtonOrNull(w, section == "playoffs" && scopeHasPlayoffs
                           ? playoffsView(session).contextRegenerate
                           : std::nullopt);
  w.key("exportButton");
  w.boolean(section == "playoffs");
  w.endObject();
}

void writeDivisionsView(JsonWriter& w, const DeskSession& session) {
  const Tournament& t = session.tournament();
  const Division* current = session.currentDivision();
  w.beginObject();
  w.key("cards");
  w.beginArray();
  for (const Division* d : divisionsByStartTime(t)) {
    const std::size_t teams = countIn(t.teams, *d->id);
    w.beginObject();
    w.key("id");
    w.string(*d->id);
    w.key("name");
    w.string(d->name.value_or(""));
    w.key("teamCount");
    w.number(static_cast<double>(teams));
    w.key("teamCountText");
    w.string(counted(teams, "teams"));
    w.key("current");
    // This compares addresses, not ids, so the session's current division and the sorted list must
    // point to the same Division objects. Copying divisions before this point would leave no card
    // current and none with settings.
    w.boolean(d == current);
    w.key("poolAdvice");
    writePoolAdvice(w, divisionPoolAdvice(t, *d), *d->id);
    w.key("settings");
    if (d == current) {
      w.beginObject();
      w.key("startTime");
      // The start time is cut to at most 16 UTF-16 units: a 19-unit text loses its last three,
      // while a shorter or missing one passes through as it is.
      w.string(firstUnits(d->startTime.value_or(""), 16));
      w.key("warmupMinutes");
      numberOrNull(w, d->warmupMinutes);
      w.key("gameMinutes");
      numberOrNull(w, d->gameMinutes);
      w.key("minimumRestMinutes");
      numberOrNull(w, d->minimumRestMinutes);
      w.key("poolCount");
      numberOrNull(w, d->poolCount);
      w.key("poolCountMax");
      // The limit is one pool per team but never below 1: 6 teams give 6, and 0 teams give 1. The
      // explicit type is needed because std::max must get two arguments of the same type.
      w.number(static_cast<double>(std::max<std::size_t>(teams, 1)));
      w.key("poolRoundCount");
      numberOrNull(w, d->poolRoundCount);
      w.key("poolRoundHint");
      w.string(unequalRoundsHint(divisionPoolSizes(t, *d), poolRoundCountOf(d)).value_or(""));
      w.key("playoffTeamCount");
      numberOrNull(w, d->playoffTeamCount);
      w.endObject();
    } else {
      w.null();
    }
    w.endObject();
  }
  w.endArray();
  w.key("nextButton");
  writeButton(w, goTo("Teams →", "teams"));
  textField(w, "importLabel", "↥ Import roster");
  textField(w, "listHeading", "Divisions");
  // Before the first division: the large add form's heading and hint, and
  // the text of the panel that offers an import instead.
  w.key("firstDivision");
  if (divisionsByStartTime(t).empty()) {
    w.beginObject();
    textField(w, "heading", "Add your first division");
    textField(w, "hint", "Name a division (for example “Mixed 3.5”) and press Enter.");
    textField(w, "importText", "Or import your teams and divisions from a file.");
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

namespace {

// The teams screen's empty state: no team at all in all-divisions mode, none
// in the current division, or no division to add teams to; none when rows
// are shown. Only "Go to divisions" is a core button: importing and adding
// the first team are the screen's own actions, labelled by the view.
std::optional<Panel> teamsEmptyPanel(const Tournament& t, bool all, const Division* current) {
  // All-divisions mode is tested first because a current division does not matter there. After the
  // null check below, `current` can be dereferenced.
  if (all) {
    if (countOf(t.teams) > 0) return std::nullopt;
    return Panel{"◫", "Teams", "No teams registered yet.", {}};
  }
  if (!current) {
    Button divisions = goTo("Go to divisions", "divisions");
    // Set before the button goes into the panel, because the braces there copy it.
    divisions.primary = true;
    return Panel{"◫", "Add a division first", "", {divisions}};
  }
  if (countIn(t.teams, *current->id) > 0) return std::nullopt;
  return Panel{"◫", "No teams in this division yet.", "", {}};
}

}  // namespace

void writeTeamsView(JsonWriter& w, const DeskSession& session) {
  const Tournament& t = session.tournament();
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  const std::size_t allTeams = countOf(t.teams);
  // Sorted once and used for the help, the groups and the move options, so all three follow the
  // same start-time order.
  const std::vector<const Division*> sorted = divisionsByStartTime(t);

  w.beginObject();
  w.key("allDivisionsMode");
  w.boolean(all);
  w.key("panel");
  // These branches must stay in step with teamsEmptyPanel: "noTeams", "noDivision" and
  // "emptyDivision" are exactly the cases where it returns a panel, and "groups" and "rows" those
  // where it returns none.
  if (all) {
    w.string(allTeams > 0 ? "groups" : "noTeams");
  } else if (!current) {
    w.string("noDivision");
  } else {
    w.string(countIn(t.teams, *current->id) > 0 ? "rows" : "emptyDivision");
  }
  w.key("tournamentHasTeams");
  w.boolean(allTeams > 0);
  w.key("toolbar");
  if (all) {
    w.null();
  } else {
    w.beginObject();
    w.key("divisionName");
    w.string(current ? current->name.value_or("") : "");
    w.key("importTeams");
    w.boolean(allTeams > 0);
    w.key("nextButton");
    std::optional<Button> next;
    // The context bar offers its next step only when there is a division, so this button covers
    // the opposite case and the two never appear together.
    if (countOf(t.divisions) == 0) next = goTo("Pools →", "pools");
    writeButtonOrNull(w, next);
    w.endObject();
  }
  writePanel(w, "emptyPanel", teamsEmptyPanel(t, all, current));
  textField(w, "importLabel", "↥ Import teams");
  textField(w, "addFirstLabel", "Add the first team");
  writeAllDivisionsTeamHelp(w, all && !sorted.empty(), allTeams > 0);
  w.key("groups");
  w.beginArray();
  if (all) {
    for (const Division* d : sorted) {
      const std::size_t teams = countIn(t.teams, *d->id);
      // A division without teams gets no group, though it is still listed as a move target below.
      if (teams == 0) continue;
      w.beginObject();
      w.key("divisionId");
      w.string(*d->id);
      w.key("name");
      w.string(d->name.value_or(""));
      w.key("count");
      w.string(counted(teams, "teams"));
      w.key("rows");
      writeTeamRows(w, t, *d->id);
      w.endObject();
    }
  }
  w.endArray();
  w.key("count");
  // The null check comes first because there may be no current division; the text is then left
  // empty rather than "0 teams".
  const std::size_t ownTeams = current ? countIn(t.teams, *current->id) : 0;
  w.string(all || !current ? "" : counted(ownTeams, ownTeams == 1 ? "team" : "teams"));
  w.key("rows");
  // In all-divisions mode the rows are inside the groups, so this key gets an empty array instead
  // of a second copy.
  if (!all && current) {
    writeTeamRows(w, t, *current->id);
  } else {
    w.beginArray();
    w.endArray();
  }
  w.key("moveOptions");
  w.beginArray();
  // Every sorted division is offered, including the one a team is already in, since one list
  // serves all the rows.
  for (const Division* d : sorted) {
    w.beginObject();
    w.key("value");
    w.string(*d->id);
    w.key("label");
    w.string(d->name.value_or(""));
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace kovarra
