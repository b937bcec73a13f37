/*
 * Turns the open tournament into the lookups, lists and short texts that the screens share. Both
 * lookups are filled by one pass over the teams and then called per identifier. TeamsById and the
 * lists hold pointers into the tournament, so they are good only while it lives and its lists stay
 * unchanged. scopeMatches picks the pool matches in scope, and its result can go to
 * scheduledMatches to be filtered and ordered.
 */
#include "core/operations/view_scope.h"

#include <algorithm>

#include "core/model/dates.h"
#include "core/text/json_writer.h"

namespace kovarra {

TeamNames::TeamNames(const Tournament& t) {
  for (const Team& team : t.teams) {
    // emplace keeps the first entry, so an unnamed first team holds its identifier as "TBD" even
    // if a later team with the same one has a name.
    if (!team.verbatim && team.id) names_.emplace(*team.id, team.name.value_or("TBD"));
  }
}

std::string TeamNames::operator()(const Text& id) const {
  if (!id) return "TBD";
  const auto it = names_.find(*id);
  return it == names_.end() ? "TBD" : it->second;
}

TeamsById::TeamsById(const Tournament& t) {
  teams_.reserve(t.teams.size());
  for (const Team& team : t.teams) {
    // The key is a view of the team's own identifier text, not a copy.
    if (team.id) teams_.emplace(*team.id, &team);
  }
}

const Team* TeamsById::operator()(const Text& id) const {
  if (!id) return nullptr;
  const auto it = teams_.find(*id);
  return it == teams_.end() ? nullptr : it->second;
}

bool hasText(const Text& text, std::string_view value) { return text && *text == value; }

bool isPoolMatch(const Match& m) { return !m.verbatim && (!m.matchType || *m.matchType == "pool"); }

bool hasDivisions(const Tournament& t) {
  return std::any_of(t.divisions.begin(), t.divisions.end(),
                     [](const Division& d) { return !d.verbatim && d.id; });
}

std::size_t teamCount(const Tournament& t, std::string_view divisionId) {
  return static_cast<std::size_t>(std::count_if(
      t.teams.begin(), t.teams.end(),
      [&](const Team& team) { return !team.verbatim && hasText(team.divisionId, divisionId); }));
}

std::string teamsText(std::size_t count) { return std::to_string(count) + " teams"; }

std::vector<const Division*> divisionsByStartTime(const Tournament& t) {
  std::vector<const Division*> out;
  for (std::size_t i : divisionOrderByStartTime(t.divisions)) {
    const Division& d = t.divisions[i];
    if (!d.verbatim && d.id) out.push_back(&d);
  }
  return out;
}

std::vector<const Match*> scopeMatches(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const Division* current = session.currentDivision();
  const bool all = session.allDivisionsMode();
  std::vector<const Match*> out;
  for (const Match& m : t.matches) {
    if (!isPoolMatch(m)) continue;
    // Without a current division, and outside all-divisions mode, nothing is in scope.
    if (all || (current && m.divisionId == current->id)) out.push_back(&m);
  }
  return out;
}

std::vector<const Match*> scheduledMatches(const std::vector<const Match*>& matches) {
  std::vector<const Match*> out;
  for (const Match* m : matches) {
    // The sort below dereferences the start time, so matches without one must be dropped first.
    if (m->scheduledStartTime) out.push_back(m);
  }
  // Times compare as text: "09:00" comes before "10:30", but "9:00" would come after it. Matches
  // equal in time and court keep their incoming order.
  std::stable_sort(out.begin(), out.end(), [](const Match* a, const Match* b) {
    if (*a->scheduledStartTime != *b->scheduledStartTime)
      return *a->scheduledStartTime < *b->scheduledStartTime;
    return a->courtNumber.value_or(0) < b->courtNumber.value_or(0);
  });
  return out;
}

std::string competitionHeading(const DeskSession& session) {
  if (session.allDivisionsMode()) return "All Divisions";
  const Division* current = session.currentDivision();
  return current ? current->name.value_or("") : "";
}

std::string numberText(const Number& n) { return n ? formatJsNumber(*n) : ""; }

}  // namespace kovarra
