#include "core/operations/score_sheets_view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/model/match_codes.h"
#include "core/operations/display.h"
#include "core/operations/display_format.h"
#include "core/operations/view_scope.h"
#include "core/operations/view_writing.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// In all-divisions mode a match passes even when its division id belongs to no division. Otherwise
// the current division must have an id: two empty optionals compare equal, so without that check a
// match with no division would belong to a division with no id.
bool inScope(const DeskSession& session, const Match& m) {
  if (session.allDivisionsMode()) return true;
  const Division* current = session.currentDivision();
  return current && current->id && m.divisionId == current->id;
}

// Empty text counts as no start time. Code that dereferences scheduledStartTime relies on this
// check having passed.
bool scheduled(const Match& m) { return m.scheduledStartTime && !m.scheduledStartTime->empty(); }

std::string roundText(const Match& m) { return m.roundNumber ? formatCount(*m.roundNumber) : ""; }

// The pool's name, "Pool" when no pool of that identifier has a name.
std::string poolNameOr(const Tournament& t, const Text& poolId) {
  std::string name = poolId ? poolName(t, *poolId) : std::string();
  return name.empty() ? "Pool" : name;
}

std::string printedTeam(const TeamsById& teams, const Text& teamId) {
  const Team* team = teams(teamId);
  const std::string_view name = team && team->name ? trim(*team->name) : std::string_view();
  return name.empty() ? "TBD" : std::string(name);
}

// Unlike printedTeam, this passes over a matching division with an empty name and goes on looking.
std::string printedDivision(const Tournament& t, const Text& divisionId) {
  for (const Division& d : t.divisions)
    if (divisionId && d.id == divisionId && d.name && !d.name->empty()) return *d.name;
  return "Unassigned";
}

// The preview's team, match label and division, falling back as the printed
// sheet does: the team's name trimmed, "TBD" for a blank one, "Pool" for a missing pool,
// "Unassigned" for a division without a name.
std::string previewTeam(const Tournament& t, const Text& teamId) {
  const std::string name = teamName(t, teamId.value_or(""));
  const std::string_view trimmed = trim(name);
  return trimmed.empty() ? "TBD" : std::string(trimmed);
}

std::string previewFooter(const Tournament& t, const Match& m) {
  const std::string division = divisionName(t, m.divisionId.value_or(""));
  std::string label = matchLabel(t, m);
  if (!m.poolId || poolName(t, *m.poolId).empty()) label.insert(0, "Pool");
  return (division.empty() ? "Unassigned" : division) + " — " + label;
}

std::string courtText(const Match& m, std::string_view missing) {
  return "Court " + (m.courtNumber ? formatCount(*m.courtNumber) : std::string(missing));
}

void field(JsonWriter& w, std::string_view key, std::string_view value) {
  w.key(key);
  w.string(value);
}

}  // namespace

std::vector<const Match*> listedScoreSheetMatches(const DeskSession& session,
                                                  std::string_view round) {
  const Tournament& t = session.tournament();
  std::vector<const Match*> listed;
  // Without divisions nothing is listed, even if matches are stored.
  if (t.divisions.empty()) return listed;
  for (const Match& m : t.matches) {
    if (!inScope(session, m) || !scheduled(m)) continue;
    if (round != "all" && roundText(m) != round) continue;
    listed.push_back(&m);
  }
  // Times compare as text, which is also time order while they share one format. For equal times,
  // courts none, 1, 2, 2 sort in that order, and the stable sort keeps the two on court 2 as
  // stored.
  std::stable_sort(listed.begin(), listed.end(), [](const Match* a, const Match* b) {
    const int byTime = compareUtf16(*a->scheduledStartTime, *b->scheduledStartTime);
    if (byTime != 0) return byTime < 0;
    return a->courtNumber.value_or(0) < b->courtNumber.value_or(0);
  });
  return listed;
}

ScoreSheetsInput scoreSheetsInput(const Tournament& t, const std::vector<const Match*>& matches) {
  ScoreSheetsInput input;
  input.title = t.name + " score sheets";
  const MatchCodes codes(t);
  const TeamsById teams(t);
  // Many sheets share a start time: each is read and formatted once.
  std::unordered_map<std::string_view, std::string> clockTimes;
  for (const Match* m : matches) {
    if (!scheduled(*m)) continue;
    const std::string label = poolNameOr(t, m->poolId) + " - Round " + roundText(*m);
    auto [clock, isNew] = clockTimes.try_emplace(*m->scheduledStartTime);
    if (isNew) clock->second = formatClockTime(*m->scheduledStartTime);
    input.sheets.push_back(ScoreSheet{
        courtText(*m, "-"), clock->second, printedTeam(teams, m->teamAId),
        printedTeam(teams, m->teamBId), printedDivision(t, m->divisionId) + " - " + label,
        std::string(codes.codeOf(m->id.value_or("")))});
  }
  return input;
}

void writeSheetsView(JsonWriter& w, const DeskSession& session, std::string_view round,
                     std::optional<std::size_t> limit) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  bool scopeHasPools = !scope.divisionIds.empty();
  for (const std::string& id : scope.divisionIds) {
    scopeHasPools = scopeHasPools && std::any_of(t.pools.begin(), t.pools.end(),
                                                 [&](const Pool& p) { return p.divisionId == id; });
  }
  bool hasScheduled = false;
  std::set<double> rounds;
  if (!t.divisions.empty()) {
    for (const Match& m : t.matches) {
      if (!inScope(session, m)) continue;
      hasScheduled = hasScheduled || scheduled(m);
      if (m.roundNumber && std::isfinite(*m.roundNumber)) rounds.insert(*m.roundNumber);
    }
  }
  const std::vector<const Match*> listed = listedScoreSheetMatches(session, round);

  w.beginObject();
  w.key("showHeader");
  w.boolean(scopeHasPools || hasScheduled || t.divisions.empty());
  const Division* current = session.currentDivision();
  field(w, "heading",
        !scopeHasPools               ? ""
        : session.allDivisionsMode() ? "All Divisions"
                                     : (current ? current->name.value_or("") : ""));
  w.key("showActions");
  w.boolean(hasScheduled);
  field(w, "round", round);
  w.key("rounds");
  w.beginArray();
  w.beginObject();
  field(w, "value", "all");
  field(w, "label", "All rounds");
  w.endObject();
  for (double r : rounds) {
    w.beginObject();
    field(w, "value", formatCount(r));
    field(w, "label", "Round " + formatCount(r));
    w.endObject();
  }
  w.endArray();
  field(w, "printLabel", "▤ Print " + std::to_string(listed.size()) + " sheets");
  w.key("nextButton");
  std::optional<Button> next;
  if (t.divisions.empty()) next = nextStep("Enter results →", "results");
  writeButtonOrNull(w, next);
  w.key("cards");
  w.beginArray();
  const std::size_t made = limit ? std::min(*limit, listed.size()) : listed.size();
  const MatchCodes codes(t);
  for (std::size_t i = 0; i < made; ++i) {
    const Match* m = listed[i];
    w.beginObject();
    field(w, "id", m->id.value_or(""));
    field(w, "court", courtText(*m, ""));
    field(w, "time", formatClockTime(*m->scheduledStartTime));
    field(w, "teamA", previewTeam(t, m->teamAId));
    field(w, "teamB", previewTeam(t, m->teamBId));
    field(w, "footer", previewFooter(t, *m));
    field(w, "code", codes.codeOf(m->id.value_or("")));
    w.endObject();
  }
  w.endArray();
  w.key("cardCount");
  w.number(static_cast<double>(listed.size()));
  w.key("panel");
  if (listed.empty()) {
    w.beginObject();
    field(w, "icon", "▤");
    field(w, "heading", "No scheduled matches");
    field(w, "text", "Generate the schedule to create printable score sheets.");
    w.key("buttons");
    w.beginArray();
    w.beginObject();
    field(w, "label", "Go to schedule");
    field(w, "command", "navigateTo");
    w.key("args");
    w.beginObject();
    field(w, "section", "schedule");
    w.endObject();
    w.key("primary");
    w.boolean(true);
    w.endObject();
    w.endArray();
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

}  // namespace kovarra
