/*
 * Turns the state of a desk session into the JSON that the pools, schedule, results, standings and
 * playoffs screens draw, and names the section to open next on the way to a bracket. Each view
 * writer takes the tournament and the division scope from the session, works out a few readiness
 * flags, then writes one object holding its flags, its rows or cards, and a "panel" that is either
 * an empty-state message or null. The flags decide both which buttons appear and which panel is
 * chosen, so a change to one test usually has to be followed through to the other. Nothing is kept
 * between calls and the record is only read; unsaved scores come in as drafts and are laid over
 * the stored ones. Many helpers pass pointers into the tournament, so it must not change while a
 * view is being written.
 */
#include "core/operations/play_views.h"

#include <algorithm>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "core/engine/pool_matches.h"
#include "core/engine/pool_order.h"
#include "core/engine/pools.h"
#include "core/engine/review.h"
#include "core/model/dates.h"
#include "core/operations/display.h"
#include "core/operations/display_format.h"
#include "core/operations/result_card.h"

namespace kovarra {

namespace {

// ---- writing ----------------------------------------------------------

void textField(JsonWriter& w, std::string_view key, std::string_view value) {
  // A key must be followed by exactly one value, so these helpers keep the two calls together.
  // Code that calls w.key directly has to write the value itself on every branch, with null when
  // there is nothing to show.
  w.key(key);
  w.string(value);
}

void flagField(JsonWriter& w, std::string_view key, bool value) {
  w.key(key);
  w.boolean(value);
}

void numberField(JsonWriter& w, std::string_view key, double value) {
  w.key(key);
  w.number(value);
}

void textList(JsonWriter& w, std::string_view key, const std::vector<std::string>& texts) {
  w.key(key);
  w.beginArray();
  for (const std::string& text : texts) w.string(text);
  w.endArray();
}

// A button: its label, the command it runs with its arguments, and whether
// it is the primary action.
struct Button {
  std::string label;
  std::string command;
  std::string section;  // the "section" argument of "navigateTo"
  bool primary = false;
};

void writeButton(JsonWriter& w, const Button& b) {
  w.beginObject();
  textField(w, "label", b.label);
  textField(w, "command", b.command);
  // The args object is written even when the command takes no argument, so its shape stays the
  // same; the section is added only when one is set.
  w.key("args");
  w.beginObject();
  if (!b.section.empty()) textField(w, "section", b.section);
  w.endObject();
  flagField(w, "primary", b.primary);
  w.endObject();
}

Button goTo(std::string label, std::string section) {
  // Navigation buttons are never the primary action; a primary button has to be built as a Button
  // directly.
  return Button{std::move(label), "navigateTo", std::move(section), false};
}

// An empty-state panel: icon, heading, text and buttons.
void writePanel(JsonWriter& w, std::string_view icon, std::string_view heading,
                std::string_view text, const std::vector<Button>& buttons) {
  w.key("panel");
  w.beginObject();
  textField(w, "icon", icon);
  textField(w, "heading", heading);
  textField(w, "text", text);
  w.key("buttons");
  w.beginArray();
  for (const Button& b : buttons) writeButton(w, b);
  w.endArray();
  w.endObject();
}

// Counterpart of writePanel. Every view calls one of the two exactly once, so the "panel" key is
// present in both cases and appears just once.
void noPanel(JsonWriter& w) {
  w.key("panel");
  w.null();
}

// ---- reading the record -----------------------------------------------

bool hasText(const Text& text, std::string_view value) { return text && *text == value; }

// Team names by identifier, with the fallback of teamName: the first team of
// an identifier names it; "TBD" when none does.
class TeamNames {
 public:
  explicit TeamNames(const Tournament& t) {
    for (const Team& team : t.teams) {
      // emplace leaves an existing entry alone, which is what makes the first team win; assigning
      // through operator[] would let the last one win. An unnamed first team is stored as "TBD"
      // and so hides a later named team with the same identifier.
      if (!team.verbatim && team.id) names_.emplace(*team.id, team.name.value_or("TBD"));
    }
  }
  std::string operator()(const Text& id) const {
    if (!id) return "TBD";
    const auto it = names_.find(*id);
    return it == names_.end() ? "TBD" : it->second;
  }

 private:
  // Holds copies of the names, so a lookup does not scan the teams again for each match side.
  std::unordered_map<std::string, std::string> names_;
};

// A match with no type at all counts as a pool match; one with any type other than "pool" does
// not.
bool isPoolMatch(const Match& m) { return !m.verbatim && (!m.matchType || *m.matchType == "pool"); }

bool hasDivisions(const Tournament& t) {
  // A division counts only if it has an identifier and is not verbatim, the same test that
  // divisionsByStartTime applies.
  return std::any_of(t.divisions.begin(), t.divisions.end(),
                     [](const Division& d) { return !d.verbatim && d.id; });
}

std::size_t teamCount(const Tournament& t, std::string_view divisionId) {
  // A team without a division is never counted, because hasText is false for a missing value.
  return static_cast<std::size_t>(std::count_if(
      t.teams.begin(), t.teams.end(),
      [&](const Team& team) { return !team.verbatim && hasText(team.divisionId, divisionId); }));
}

std::string teamsText(std::size_t count) { return std::to_string(count) + " teams"; }

// The divisions in start-time order, those without identifiers left out.
std::vector<Division> divisionsByStartTime(const Tournament& t) {
  std::vector<Division> listed;
  for (const Division& d : t.divisions) {
    // Callers dereference the id of the returned divisions without checking it, so this filter
    // must stay. The result holds copies, so pointers to its elements must not outlive it.
    if (!d.verbatim && d.id) listed.push_back(d);
  }
  return sortDivisionsByStartTime(listed);
}

// The pool matches of the screen: every one in all-divisions mode, else the
// current division's.
std::vector<const Match*> scopeMatches(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const Division* current = session.currentDivision();
  const bool all = session.allDivisionsMode();
  std::vector<const Match*> out;
  for (const Match& m : t.matches) {
    if (!isPoolMatch(m)) continue;
    // Outside all-divisions mode with no current division the list stays empty. The pointers refer
    // to the elements of the tournament's own match list.
    if (all || (current && m.divisionId == current->id)) out.push_back(&m);
  }
  return out;
}

// The scope matches with a start time, by start time as text, then court
// (a missing court counts as 0).
std::vector<const Match*> scheduledMatches(const std::vector<const Match*>& matches) {
  std::vector<const Match*> out;
  for (const Match* m : matches) {
    // The sort below dereferences the start time of both matches, so those without one must be
    // dropped first.
    if (m->scheduledStartTime) out.push_back(m);
  }
  // Two matches with the same start time on courts 2 and 1 come out as 1, 2. Matches equal in both
  // keep their order in the record because the sort is stable.
  std::stable_sort(out.begin(), out.end(), [](const Match* a, const Match* b) {
    if (*a->scheduledStartTime != *b->scheduledStartTime)
      return *a->scheduledStartTime < *b->scheduledStartTime;
    return a->courtNumber.value_or(0) < b->courtNumber.value_or(0);
  });
  return out;
}

// The heading of the schedule and results screens.
std::string competitionHeading(const DeskSession& session) {
  if (session.allDivisionsMode()) return "All Divisions";
  const Division* current = session.currentDivision();
  return current ? current->name.value_or("") : "";
}

std::string numberText(const Number& n) { return n ? formatJsNumber(*n) : ""; }

}  // namespace

// ---- pools ------------------------------------------------------------

std::string poolsActionLabel(std::string_view reviewAction, bool allDivisionsMode) {
  // Any action other than "regenerate" and "randomize" falls through to the plain generate
  // wording.
  if (reviewAction == "regenerate") return allDivisionsMode ? "Re-generate all" : "Re-generate";
  if (reviewAction == "randomize") return allDivisionsMode ? "Re-randomize all" : "Re-randomize";
  return allDivisionsMode ? "Generate all pools" : "Generate pools";
}

namespace {

void writePoolCards(JsonWriter& w, const Tournament& t, const std::string& divisionId,
                    bool withHeading) {
  // One lookup feeds both the picker options and the cards, so the two lists have the same pools
  // in the same order.
  const std::vector<const Pool*> pools = divisionPools(t, divisionId);
  w.beginObject();
  textField(w, "divisionId", divisionId);
  // Headings are asked for in all-divisions mode, where several sections follow one another and
  // each has to say which division it belongs to.
  textField(w, "heading", withHeading ? divisionName(t, divisionId) : "");
  textField(w, "teamCount", withHeading ? teamsText(teamCount(t, divisionId)) : "");
  w.key("poolOptions");
  w.beginArray();
  for (const Pool* p : pools) {
    w.beginObject();
    textField(w, "value", p->id.value_or(""));
    textField(w, "label", p->name.value_or(""));
    w.endObject();
  }
  w.endArray();
  w.key("pools");
  w.beginArray();
  for (const Pool* p : pools) {
    // This count comes from the pool memberships, while the one in the division heading goes by
    // each team's divisionId, so the two can differ.
    const std::vector<Team> members = poolTeams(p->id.value_or(""), t.poolMemberships, t.teams);
    w.beginObject();
    textField(w, "poolId", p->id.value_or(""));
    textField(w, "name", p->name.value_or(""));
    textField(w, "teamCount", teamsText(members.size()));
    w.key("teams");
    w.beginArray();
    for (const Team& team : members) {
      const std::string name = team.name.value_or("TBD");
      w.beginObject();
      textField(w, "teamId", team.id.value_or(""));
      textField(w, "name", name);
      textField(w, "pickerLabel", "Move " + name + " to pool");
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace

void writePoolsView(JsonWriter& w, const DeskSession& session) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const bool all = scope.allDivisionsMode;
  // The review decides whether the toolbar offers to generate, re-generate or re-randomize, judged
  // over the divisions in scope.
  const std::string label =
      poolsActionLabel(reviewPoolGeneration(t, scope.divisionIds).action, all);
  const bool anyDivision = hasDivisions(t);
  // Looks only at the divisions in scope: with one division selected, pools in another one still
  // leave this false.
  const bool anyPool =
      std::any_of(scope.divisionIds.begin(), scope.divisionIds.end(),
                  [&](const std::string& id) { return !divisionPools(t, id).empty(); });

  w.beginObject();
  textField(w, "actionLabel", label);
  textField(w, "actionButton", "⤨ " + label);
  flagField(w, "showToolbar", anyDivision);
  // The cases are tested in the same order as for the panel at the end, so the body state and the
  // panel agree. A missing division is reported before missing pools.
  textField(w, "body", !anyDivision ? "noDivisions" : !anyPool ? "ready" : "pools");
  flagField(w, "showScheduleButton", !anyDivision);
  w.key("sections");
  w.beginArray();
  if (anyPool && !all) {
    // anyPool can be true only if divisionIds has an element, so front() is valid here.
    writePoolCards(w, t, scope.divisionIds.front(), false);
  } else if (anyPool) {
    for (const Division& d : divisionsByStartTime(t)) {
      // Divisions without pools get no section; at least one other division in scope has some.
      if (!divisionPools(t, *d.id).empty()) writePoolCards(w, t, *d.id, true);
    }
  }
  w.endArray();
  if (!anyDivision) {
    writePanel(w, "◈", "No pools yet", "Add a division first before generating pools.",
               {goTo("Go to divisions", "divisions")});
  } else if (!anyPool) {
    writePanel(w, "◈", "Ready to build pools", "",
               {Button{all ? "Generate all pools" : "Generate pools", "generatePools", "", true}});
  } else {
    noPanel(w);
  }
  w.endObject();
}

// ---- schedule ---------------------------------------------------------

void writeScheduleView(JsonWriter& w, const DeskSession& session) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const TeamNames names(t);
  const std::vector<const Match*> scheduled = scheduledMatches(scopeMatches(session));
  const bool hasSchedule = !scheduled.empty();
  // These flags are judged over the divisions in scope, whereas the schedule review further down
  // looks at the whole tournament.
  const bool poolsReady = divisionsHavePools(scope.divisionIds, t.pools);
  const bool matchesReady = divisionsHaveMatches(scope.divisionIds, t.matches);
  const bool anyDivision = hasDivisions(t);
  const bool regenerate = reviewScheduleGeneration(t).action == "regenerate";
  // Without a schedule the button appears once pools are ready; with one it appears only when the
  // review asks for a new schedule. If neither pools nor a schedule exist, null is written
  // instead.
  const bool actionShown = (poolsReady || hasSchedule) && (!hasSchedule || regenerate);
  // Built even when the toolbar does not show it, because two of the panels below reuse it. It is
  // the primary action only while there is no schedule yet.
  const Button action{regenerate ? "Re-generate schedule" : "Generate schedule", "generateSchedule",
                      "", !hasSchedule};
  // Any display value other than "all" is treated as "scheduled", which hides completed matches.
  const bool showAll = session.scheduleDisplay() == "all";

  w.beginObject();
  // The top part is hidden in just one state: divisions exist, but there are neither pools nor a
  // schedule.
  flagField(w, "showTop", poolsReady || hasSchedule || !anyDivision);
  textField(w, "heading", poolsReady ? competitionHeading(session) : "");
  flagField(w, "showToolbar", poolsReady || hasSchedule);
  numberField(w, "courtCount", t.courtCount);
  flagField(w, "showDisplayPicker", hasSchedule);
  textField(w, "display", showAll ? "all" : "scheduled");
  w.key("action");
  if (actionShown) {
    writeButton(w, action);
  } else {
    w.null();
  }
  flagField(w, "showPrint", hasSchedule);
  flagField(w, "showScoreSheetsButton", !anyDivision);

  w.key("rows");
  w.beginArray();
  std::string previousTime;
  // Stays true until a row is written, so after the loop it also tells whether the list came out
  // empty.
  bool first = true;
  for (const Match* m : scheduled) {
    const bool completed = m->status == "completed";
    // Must come before anything is written for the match and before first is cleared, so that a
    // skipped match leaves no trace.
    if (!showAll && completed) continue;
    const std::string time = formatClockTime(*m->scheduledStartTime);
    w.beginObject();
    textField(w, "matchId", m->id.value_or(""));
    textField(w, "time", time);
    textField(w, "date",
              first || time != previousTime ? formatScheduleDate(*m->scheduledStartTime) : "");
    textField(w, "court", "C" + numberText(m->courtNumber));
    textField(w, "divisionName", divisionName(t, m->divisionId.value_or("")));
    textField(w, "matchLabel", matchLabel(t, *m));
    textField(w, "teams", names(m->teamAId) + " vs " + names(m->teamBId));
    textField(w, "status", completed ? "Completed" : "Scheduled");
    flagField(w, "completed", completed);
    w.endObject();
    previousTime = time;
    first = false;
  }
  w.endArray();

  const std::string scopeText = scope.allDivisionsMode ? "all divisions" : "this division";
  // Decides by the rows written, not by hasSchedule: with three scheduled matches, all completed,
  // and the display on "scheduled", no row is written and the "No scheduled matches remaining"
  // panel is chosen. The branches after that go through the missing steps in order: pools, then
  // matches, then the schedule.
  if (!first) {
    noPanel(w);
  } else if (hasSchedule) {
    writePanel(w, "✓", "No scheduled matches remaining",
               "All matches are completed. Choose “Show all” to review them.", {});
  } else if (!poolsReady) {
    writePanel(w, "◷", "No schedule yet",
               "Generate pool matches first, then create a fixed-court schedule.",
               {goTo("Go to pools", "pools")});
  } else if (!matchesReady) {
    writePanel(
        w, "◷", "No schedule yet",
        "Now that pools have been assigned for " + scopeText + ", it's time to generate matches.",
        {action});
  } else {
    writePanel(
        w, "◷", "No schedule yet",
        "Now that pools have been assigned for " + scopeText + ", create a fixed-court schedule.",
        {action});
  }
  w.endObject();
}

// ---- results ----------------------------------------------------------

namespace {

void writeScoreSide(JsonWriter& w, std::string_view key, const std::string& name,
                    const std::string& boxText) {
  w.key(key);
  w.beginObject();
  textList(w, "parts", teamNameParts(name));
  textField(w, "label", name + " score");
  textField(w, "text", boxText);
  w.endObject();
}

// True when the cards of `round` fall on more than one day.
bool spansManyDays(const std::vector<const Match*>& scheduled, std::string_view round) {
  // Stops at the first date that differs from the first one seen. The dates are compared as
  // formatted for display, so days that read the same count as one.
  std::string firstDate;
  for (const Match* m : scheduled) {
    // This must stay the same filter as in the card loop of writeResultsView; otherwise the dates
    // would follow matches that are not on screen.
    if (round != "all" && numberText(m->roundNumber) != round) continue;
    const std::string date = formatScheduleDate(*m->scheduledStartTime);
    if (firstDate.empty()) firstDate = date;
    if (date != firstDate) return true;
  }
  return false;
}

}  // namespace

void writeResultsView(JsonWriter& w, const DeskSession& session, const PoolScoreDrafts& drafts,
                      std::string_view round) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const TeamNames names(t);
  const std::vector<const Match*> matches = scopeMatches(session);
  const std::vector<const Match*> scheduled = scheduledMatches(matches);
  const bool hasSchedule = !scheduled.empty();
  const bool poolsReady = divisionsHavePools(scope.divisionIds, t.pools);
  const bool anyDivision = hasDivisions(t);

  // The set removes duplicates and sorts by number, not as text: rounds 10, 2 and 2 give 2, 10. It
  // is filled from all matches in scope, so a round whose matches have no start time is still
  // offered, though it yields no cards.
  std::set<double> rounds;
  for (const Match* m : matches) {
    if (m->roundNumber) rounds.insert(*m->roundNumber);
  }

  w.beginObject();
  flagField(w, "showTop", poolsReady || hasSchedule || !anyDivision);
  textField(w, "heading", poolsReady ? competitionHeading(session) : "");
  flagField(w, "showRoundPicker", hasSchedule);
  textField(w, "round", round);
  w.key("rounds");
  w.beginArray();
  w.beginObject();
  // "all" is the value that turns the round filter off, both here and in spansManyDays.
  textField(w, "value", "all");
  textField(w, "label", "All rounds");
  w.endObject();
  for (double r : rounds) {
    w.beginObject();
    // The value is formatted by the same function that numberText uses, so the chosen text can be
    // compared directly with a match's round.
    textField(w, "value", formatJsNumber(r));
    textField(w, "label", "Round " + formatJsNumber(r));
    w.endObject();
  }
  w.endArray();
  flagField(w, "showStandingsButton", !anyDivision);

  // Needs a pass over all the shown matches first, since even the first card must know whether to
  // carry a date. Choosing one round can drop the dates if that round falls on a single day.
  const bool manyDays = spansManyDays(scheduled, round);
  w.key("cards");
  w.beginArray();
  bool any = false;
  for (const Match* m : scheduled) {
    if (round != "all" && numberText(m->roundNumber) != round) continue;
    any = true;
    const std::string id = m->id.value_or("");
    // Drafts are keyed by match identifier. The card state gets a null pointer when there is no
    // draft, and it settles what the boxes, the message and the unsaved flag show.
    const auto draft = drafts.find(id);
    const ResultCardState card =
        resultCardState(*m, draft != drafts.end() ? &draft->second : nullptr);
    w.beginObject();
    textField(w, "matchId", id);
    textField(w, "court", "Court " + numberText(m->courtNumber));
    textField(w, "time", formatClockTime(*m->scheduledStartTime));
    textField(w, "date", manyDays ? formatScheduleDate(*m->scheduledStartTime) : "");
    flagField(w, "completed", card.completed);
    flagField(w, "unsaved", card.unsaved);
    textField(w, "stored", card.stored);
    writeScoreSide(w, "teamA", names(m->teamAId), card.boxA);
    writeScoreSide(w, "teamB", names(m->teamBId), card.boxB);
    textField(w, "message", card.message);
    textField(w, "footer", divisionName(t, m->divisionId.value_or("")) + " — " + matchLabel(t, *m));
    w.endObject();
  }
  w.endArray();
  // Goes by the cards written, so the panel also appears when a schedule exists but the chosen
  // round has no scheduled match.
  if (any) {
    noPanel(w);
  } else {
    writePanel(w, "✓", "No matches waiting for results",
               "Generate and schedule pool matches first.", {goTo("Go to schedule", "schedule")});
  }
  w.endObject();
}

// ---- standings --------------------------------------------------------

namespace {

void writeStandingsCard(JsonWriter& w, const PoolStandings& pool) {
  // A match is counted once for each of its two teams, so the total is halved below: four teams
  // that have played three matches each give 12, shown as 6.
  int played = 0;
  for (const StandingsRow& r : pool.rows) played += r.played;
  w.beginObject();
  textField(w, "poolId", pool.poolId);
  textField(w, "caption", "POOL STANDINGS");
  textField(w, "title", pool.poolName);
  textField(w, "matchesPlayed", formatCount(played / 2.0) + " matches played");
  w.key("rows");
  w.beginArray();
  for (const StandingsRow& r : pool.rows) {
    w.beginObject();
    numberField(w, "rank", r.rank);
    textField(w, "teamId", r.teamId);
    textField(w, "teamName", r.teamName);
    numberField(w, "wins", r.wins);
    numberField(w, "losses", r.losses);
    numberField(w, "pointsFor", r.pointsFor);
    numberField(w, "pointsAgainst", r.pointsAgainst);
    textField(w, "differential", formatDifferential(r.differential));
    textField(w, "tone", differentialTone(r.differential));
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

// The cards of the division's pools that have standings, in pool order.
std::vector<const PoolStandings*> divisionCards(const Tournament& t, const std::string& divisionId,
                                                const std::vector<PoolStandings>& pools) {
  // The pointers refer to elements of the caller's standings, which must outlive the returned
  // list.
  std::vector<const PoolStandings*> cards;
  for (const Pool* p : divisionPools(t, divisionId)) {
    for (const PoolStandings& s : pools) {
      // The outer loop sets the order, so cards follow the division's pools and not the standings
      // list. A pool without standings is passed over, and the first entry wins if a pool is
      // listed twice.
      if (p->id == s.poolId) {
        cards.push_back(&s);
        break;
      }
    }
  }
  return cards;
}

void writeBlock(JsonWriter& w, const std::string& divisionId, const std::string& heading,
                const std::vector<const PoolStandings*>& cards) {
  w.beginObject();
  textField(w, "divisionId", divisionId);
  textField(w, "heading", heading);
  w.key("cards");
  w.beginArray();
  for (const PoolStandings* card : cards) writeStandingsCard(w, *card);
  w.endArray();
  w.endObject();
}

}  // namespace

void writeStandingsView(JsonWriter& w, const DeskSession& session,
                        const std::vector<PoolStandings>& pools) {
  const Tournament& t = session.tournament();
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  const bool anyDivision = hasDivisions(t);
  // The checks run left to right, so current is not touched when it is null. The division's
  // identifier is dereferenced unchecked, which relies on a current division having one.
  const bool currentHasPool = !all && current && !divisionPools(t, *current->id).empty();

  w.beginObject();
  flagField(w, "showHeader", !anyDivision || currentHasPool);
  textField(w, "heading", currentHasPool ? current->name.value_or("") : "");
  flagField(w, "showPlayoffsButton", !anyDivision);
  textList(w, "columns", {"#", "Team", "W", "L", "PF", "PA", "+/-"});
  w.key("blocks");
  w.beginArray();
  if (!pools.empty() && all) {
    for (const Division& d : divisionsByStartTime(t)) {
      const std::vector<const PoolStandings*> cards = divisionCards(t, *d.id, pools);
      // In all-divisions mode a division without cards gets no block, so no heading stands alone.
      if (!cards.empty()) writeBlock(w, *d.id, d.name.value_or(""), cards);
    }
  } else if (!pools.empty() && current) {
    writeBlock(w, *current->id, "", divisionCards(t, *current->id, pools));
  }
  w.endArray();
  // Depends on the whole list passed in, not on the blocks written above.
  if (pools.empty()) {
    writePanel(w, "↗", "Standings appear after pools are generated",
               "Every registered team will appear, even before results are entered.",
               {goTo("Set up pools", "pools")});
  } else {
    noPanel(w);
  }
  w.endObject();
}

// ---- playoffs ---------------------------------------------------------

namespace {

// The playoffs screen's view of the bracket divisions.
struct PlayoffScope {
  std::vector<const Division*> divisions;  // the bracket divisions
  std::vector<const PlayoffMatch*> playoffMatches;
  std::vector<const Match*> poolMatches;
  // True only if there is at least one pool match in scope and all of them are completed.
  bool poolPlayCompleted = false;
  // True when every division in scope has a pool.
  bool poolsReady = false;
  // True when, besides having pools, every division has at least one pool match with a start time.
  bool scheduleReady = false;
};

// Gathers what both writePlayoffsView and openNextPrerequisite decide on, so that the panel shown
// and the section its button leads to rest on the same flags.
PlayoffScope playoffScope(const DeskSession& session) {
  const Tournament& t = session.tournament();
  PlayoffScope scope;
  if (session.allDivisionsMode()) {
    // Works with positions and not with divisionsByStartTime, because that returns copies and the
    // pointers stored here must outlive this function.
    const std::vector<std::size_t> order = divisionOrderByStartTime(t.divisions);
    for (std::size_t i : order) {
      const Division& d = t.divisions[i];
      // A division without teams is left out, so it cannot hold back the readiness of the others.
      if (!d.verbatim && d.id && teamCount(t, *d.id) > 0) scope.divisions.push_back(&d);
    }
  } else if (const Division* current = session.currentDivision()) {
    scope.divisions.push_back(current);
  }
  auto inScope = [&](const Text& divisionId) {
    return std::any_of(scope.divisions.begin(), scope.divisions.end(),
                       [&](const Division* d) { return divisionId == d->id; });
  };
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (!m.verbatim && inScope(m.divisionId)) scope.playoffMatches.push_back(&m);
  }
  for (const Match& m : t.matches) {
    if (isPoolMatch(m) && inScope(m.divisionId)) scope.poolMatches.push_back(&m);
  }
  // The emptiness test is needed because all_of is true for an empty range; without it, a
  // tournament with no pool matches would count as finished.
  scope.poolPlayCompleted = !scope.poolMatches.empty() &&
                            std::all_of(scope.poolMatches.begin(), scope.poolMatches.end(),
                                        [](const Match* m) { return m->status == "completed"; });
  // The three flags start false when there are no divisions, since the loop below would otherwise
  // leave them true without having checked anything.
  bool pools = !scope.divisions.empty();
  bool matches = pools;
  bool scheduled = pools;
  for (const Division* d : scope.divisions) {
    pools = pools && !divisionPools(t, *d->id).empty();
    bool hasMatch = false;
    bool hasScheduled = false;
    for (const Match* m : scope.poolMatches) {
      if (m->divisionId != d->id) continue;
      hasMatch = true;
      // One match with a start time is enough for a division: with 10 matches of which 1 is
      // scheduled, the division still counts as scheduled.
      hasScheduled = hasScheduled || m->scheduledStartTime.has_value();
    }
    matches = matches && hasMatch;
    scheduled = scheduled && hasScheduled;
  }
  scope.poolsReady = pools;
  scope.scheduleReady = pools && matches && scheduled;
  return scope;
}

std::string scoreText(const Number& score) { return score ? formatJsNumber(*score) : ""; }

// Writes one side of a playoff card. sideA selects the team, placeholder, score and draft text
// together, so the two sides share all the rules below.
void writePlayoffSide(JsonWriter& w, const TeamNames& names, const PlayoffMatch& m, bool sideA,
                      bool finalsOnly, bool editable, const PlayoffDrafts& drafts) {
  const Text& teamId = sideA ? m.teamAId : m.teamBId;
  const Text& placeholder = sideA ? m.placeholderA : m.placeholderB;
  const Number& score = sideA ? m.scoreA : m.scoreB;
  const std::string name = names(teamId);
  std::vector<std::string> lines;
  // "TBD" is how TeamNames reports a missing or unknown team, so that text is the signal to fall
  // back to the placeholder, such as a seed label.
  if (name != "TBD") {
    const std::vector<std::string> parts = teamNameParts(name);
    if (finalsOnly) {
      std::string joined;
      // The finals-only layout puts the whole name on one line: the parts "A" and "B" become "A /
      // B".
      for (const std::string& part : parts) joined += (joined.empty() ? "" : " / ") + part;
      lines.push_back(joined);
    } else {
      lines = parts;
    }
  } else {
    lines.push_back(placeholder && !placeholder->empty() ? *placeholder : "TBD");
  }
  std::string boxText = scoreText(score);
  // A draft replaces the stored score for both sides, even where the user has cleared a box, so
  // that typing is not undone when the view is written again.
  if (const auto draft = drafts.find(m.id.value_or("")); draft != drafts.end()) {
    boxText = sideA ? draft->second.scoreA : draft->second.scoreB;
  }
  w.beginObject();
  textField(w, "teamId", teamId.value_or(""));
  textList(w, "lines", lines);
  // A first-round team keeps its seed label in view, so the pairing shows.
  const bool seeded = m.isBye.has_value() && teamId && placeholder && *placeholder != "BYE";
  textField(w, "seed", seeded ? *placeholder : "");
  // The teamId check keeps an undecided side from being marked: two missing values compare equal,
  // so without it a match with no team and no winner would show a winner.
  flagField(w, "winner", teamId && m.winnerId == teamId);
  textField(w, "scoreLabel", name + " score");
  // The same score goes out either as the text of an input box or as a plain score, depending on
  // whether the card can be edited.
  textField(w, "boxText", editable ? boxText : "");
  textField(w, "score", editable ? "" : scoreText(score));
  w.endObject();
}

void writePlayoffCard(JsonWriter& w, const TeamNames& names, const PlayoffMatch& m, bool finalsOnly,
                      std::string_view caption, const PlayoffDrafts& drafts) {
  const bool completed = m.status == "completed";
  const bool drafted = drafts.find(m.id.value_or("")) != drafts.end();
  // A draft alone makes the card editable, which is how a completed match is opened for
  // correction. Otherwise the match must be scheduled and have both teams known.
  const bool editable = drafted || (m.status == "scheduled" && m.teamAId && m.teamBId);
  w.beginObject();
  textField(w, "matchId", m.id.value_or(""));
  textField(w, "caption", caption);
  textField(w, "stage", m.stage.value_or(""));
  flagField(w, "completed", completed);
  flagField(w, "editable", editable);
  w.key("sides");
  w.beginArray();
  writePlayoffSide(w, names, m, true, finalsOnly, editable, drafts);
  writePlayoffSide(w, names, m, false, finalsOnly, editable, drafts);
  w.endArray();
  w.key("action");
  // An editable card saves, with wording that depends on whether a result exists. A completed one
  // that is not being edited offers to start editing, but only if both scores are stored; a match
  // completed without scores gets no button.
  if (editable) {
    writeButton(w, Button{completed ? "Update result" : "Save result", "savePlayoff", "", true});
  } else if (completed && m.scoreA && m.scoreB) {
    writeButton(w, Button{"Update result", "editPlayoff", "", false});
  } else {
    w.null();
  }
  // A side whose placeholder is "BYE" counts even when the isBye flag is missing or false. The
  // note goes away once the match is no longer scheduled.
  const bool byeSide =
      m.isBye.value_or(false) || m.placeholderA == "BYE" || m.placeholderB == "BYE";
  textField(w, "note", byeSide && m.status == "scheduled" ? "BYE advances automatically" : "");
  w.endObject();
}

// A bracket column: its title and the stages it holds.
struct BracketColumn {
  std::string_view title;
  std::string_view stage;
  std::string_view alsoStage;
};

// Columns are written in this order, left to right. "Opening Round" matches share the column of
// the Round of 16. The stage texts must equal those in the record, or a match lands in no column.
constexpr BracketColumn kBracketColumns[] = {{"Round of 16", "Round of 16", "Opening Round"},
                                             {"Quarterfinals", "Quarterfinals", ""},
                                             {"Semifinals", "Semifinals", ""},
                                             {"Finals", "Finals", ""}};
constexpr BracketColumn kFinalsOnlyColumn[] = {{"Finals", "Finals", ""}};

bool isFinalsOnly(const std::vector<const PlayoffMatch*>& matches) {
  if (matches.empty()) return false;
  // True for a bracket made up only of "Finals" matches from a single round. One semifinal or
  // third-place match is enough to bring back the normal columns.
  return std::all_of(matches.begin(), matches.end(), [&](const PlayoffMatch* m) {
    return m->roundNumber == matches.front()->roundNumber && m->stage == "Finals";
  });
}

// Takes the list by value because it sorts it; the caller's other lists keep their order.
void writeBracket(JsonWriter& w, const TeamNames& names, std::vector<const PlayoffMatch*> matches,
                  const PlayoffDrafts& drafts) {
  // A match without a position sorts as 0. Each column picks from this sorted list, so its cards
  // keep the bracket order.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const PlayoffMatch* a, const PlayoffMatch* b) {
                     return a->bracketPosition.value_or(0) < b->bracketPosition.value_or(0);
                   });
  const bool finalsOnly = isFinalsOnly(matches);
  const std::span<const BracketColumn> columns =
      finalsOnly ? std::span<const BracketColumn>(kFinalsOnlyColumn)
                 : std::span<const BracketColumn>(kBracketColumns);
  auto inColumn = [](const BracketColumn& c, const PlayoffMatch* m) {
    return m->stage == c.stage || (!c.alsoStage.empty() && m->stage == c.alsoStage);
  };
  bool roundOf16 = false;
  w.beginObject();
  textField(w, "layout", finalsOnly ? "finals" : "columns");
  w.key("columns");
  w.beginArray();
  for (const BracketColumn& c : columns) {
    std::vector<const PlayoffMatch*> cards;
    std::vector<const PlayoffMatch*> bronze;
    for (const PlayoffMatch* m : matches) {
      if (inColumn(c, m)) cards.push_back(m);
      // Third-place matches have no column of their own. They are kept apart so that they follow
      // the final's card and carry the "Bronze" caption.
      if (!finalsOnly && c.title == "Finals" && m->stage == "Third Place") bronze.push_back(m);
    }
    // A stage with no matches gets no column, but a third-place match by itself is enough to keep
    // the Finals column.
    if (cards.empty() && bronze.empty()) continue;
    roundOf16 = roundOf16 || c.title == "Round of 16";
    w.beginObject();
    textField(w, "title", c.title);
    w.key("cards");
    w.beginArray();
    for (const PlayoffMatch* m : cards) writePlayoffCard(w, names, *m, finalsOnly, "", drafts);
    for (const PlayoffMatch* m : bronze) writePlayoffCard(w, names, *m, false, "Bronze", drafts);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  // The normal layout counts three columns, and a fourth when the Round of 16 column was written;
  // the finals-only layout has one.
  numberField(w, "columnCount", finalsOnly ? 1 : roundOf16 ? 4 : 3);
  w.endObject();
}

std::string countText(std::size_t n) { return std::to_string(n); }

}  // namespace

void writePlayoffsView(JsonWriter& w, const DeskSession& session) {
  const Tournament& t = session.tournament();
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  const PlayoffScope scope = playoffScope(session);
  const TeamNames names(t);
  const bool anyDivision = hasDivisions(t);
  const bool currentHasPool = !all && current && !divisionPools(t, *current->id).empty();
  const bool hasBrackets = !scope.playoffMatches.empty();
  // Used for two buttons, in the header and in the context bar, which both run the same command as
  // the first generation.
  const std::string regenerate =
      hasBrackets ? (all ? "↻ Regenerate all brackets" : "↻ Regenerate bracket") : "";
  const std::string generate = all ? "Generate all brackets" : "Generate bracket";

  w.beginObject();
  w.key("header");
  w.beginObject();
  flagField(w, "shown", !anyDivision || currentHasPool || hasBrackets);
  flagField(w, "narrowOnly", all && hasBrackets);
  textField(w, "heading", currentHasPool ? current->name.value_or("") : "");
  w.key("action");
  // Existing brackets come first, so the regenerate button wins over export in the header.
  if (hasBrackets) {
    writeButton(w, Button{regenerate, "generateBrackets", "", false});
  } else if (!anyDivision) {
    writeButton(w, Button{"↧ Export", "exportBackup", "", false});
  } else {
    w.null();
  }
  w.endObject();
  w.key("contextBar");
  w.beginObject();
  w.key("regenerate");
  if (hasBrackets) {
    writeButton(w, Button{regenerate, "generateBrackets", "", false});
  } else {
    w.null();
  }
  textField(w, "export", "↧ Export");
  w.endObject();

  w.key("blocks");
  w.beginArray();
  for (const Division* d : scope.divisions) {
    std::vector<const PlayoffMatch*> matches;
    for (const PlayoffMatch* m : scope.playoffMatches) {
      if (m->divisionId == d->id) matches.push_back(m);
    }
    // In all-divisions mode some divisions may have brackets while others do not; those without
    // one are passed over.
    if (matches.empty()) continue;
    w.beginObject();
    textField(w, "divisionId", *d->id);
    textField(w, "heading", all ? d->name.value_or("") : "");
    w.key("bracket");
    // The list is moved because it is rebuilt for each division and not used again here.
    writeBracket(w, names, std::move(matches), session.drafts());
    w.endObject();
  }
  w.endArray();

  if (hasBrackets) {
    noPanel(w);
  } else if (scope.poolPlayCompleted) {
    writePanel(w, "◇", "Pool play completed",
               "Use the final standings to create cross-pool single-elimination playoffs.",
               {Button{generate, "generateBrackets", "", true}});
  } else if (scope.poolsReady && scope.scheduleReady) {
    // The count is used only in the single-division text, for example "5 of 12 pool matches have
    // scores."
    std::size_t completed = 0;
    for (const Match* m : scope.poolMatches) completed += m->status == "completed" ? 1 : 0;
    const std::string text =
        all ? "If the playoff bracket is built before pool play matches have completed it will "
              "continue to update as more scores are recorded in Enter results."
            : countText(completed) + " of " + countText(scope.poolMatches.size()) +
                  " pool matches have scores. If the playoff bracket is built now it will "
                  "continue to update as more scores are recorded in Enter results.";
    // The bracket may be generated before pool play ends, and that is the primary button here;
    // entering results is the secondary one.
    writePanel(w, "◇", "Pool play active", text,
               {Button{"Enter results", "openNextPrerequisite", "", false},
                Button{generate, "generateBrackets", "", true}});
  } else if (scope.poolsReady) {
    writePanel(w, "◇", "Create the pool schedule",
               "Schedule the pool matches before entering results and building playoffs.",
               {Button{"Go to schedule", "openNextPrerequisite", "", false}});
  } else {
    writePanel(w, "◇", "Set up pool play first",
               "Generate pools and matches before creating the playoff bracket.",
               {Button{"Set up pools", "openNextPrerequisite", "", false}});
  }
  w.endObject();
}

Prerequisite openNextPrerequisite(const DeskSession& session) {
  // Computes the scope afresh from the session, so the answer reflects the record at the time of
  // the call and not at the time the screen was written.
  const PlayoffScope scope = playoffScope(session);
  // No divisions in scope means that none is selected or, in all-divisions mode, that none has
  // teams. Both lead back to the pools section.
  if (scope.divisions.empty()) return {"pools", ""};
  if (session.allDivisionsMode()) {
    if (!scope.poolsReady) return {"pools", ""};
    // Follows the order of the work: pools first, then the schedule, then results. With pools in
    // place but one division lacking any start time, this leads to the schedule.
    return {scope.scheduleReady ? "results" : "schedule", ""};
  }
  const Division* current = session.currentDivision();
  if (!current) return {"pools", ""};
  const std::string section =
      scope.poolsReady ? (scope.scheduleReady ? "results" : "schedule") : "pools";
  // In single-division mode the division goes along with the section, so that the caller knows
  // which one the step is for.
  return {section, *current->id};
}

}  // namespace kovarra
