/*
 * Answers questions about a single division by scanning the tournament's records, skipping those
 * marked verbatim. Teams are returned as copies, but the division itself is a pointer into
 * t.divisions.
 */
#include "core/engine/pools_division.h"

namespace kovarra {

const Division* lookUpDivision(const Tournament& t, std::string_view divisionId) {
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id == divisionId) return &d;
  }
  return nullptr;
}

std::string divisionLabel(const Tournament& t, std::string_view divisionId) {
  const Division* d = lookUpDivision(t, divisionId);
  if (!d) return "Unassigned";
  // A division that exists without a name gives an empty label, not "Unassigned".
  return d->name.value_or("");
}

std::vector<Team> teamsOfDivision(const Tournament& t, std::string_view divisionId) {
  std::vector<Team> teams;
  for (const Team& team : t.teams) {
    if (!team.verbatim && team.id && team.divisionId == divisionId) teams.push_back(team);
  }
  return teams;
}

double poolCountOf(const Division* division) {
  // Null is accepted, so the result of lookUpDivision can be passed straight in.
  if (division && division->poolCount) return *division->poolCount;
  return DIVISION_DEFAULTS.poolCount;
}

double poolRoundCountOf(const Division* division) {
  if (division && division->poolRoundCount) return *division->poolRoundCount;
  return DIVISION_DEFAULTS.poolRoundCount;
}

}  // namespace kovarra
