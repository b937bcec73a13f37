// What the screens read from the open tournament the same way: team names by
// identifier, the pool matches in the division scope and those scheduled, the
// divisions by start time, and the competition screens' heading.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/records.h"
#include "core/operations/desk_session.h"

namespace kovarra {

// Team names by identifier, with the fallback of teamName: the first team of
// an identifier names it; "TBD" when none does.
class TeamNames {
 public:
  explicit TeamNames(const Tournament& t);
  std::string operator()(const Text& id) const;

 private:
  std::unordered_map<std::string, std::string> names_;
};

// The teams by identifier, those kept verbatim included: the first team of an
// identifier, none when no team has it. Looking up costs the same for any
// number of teams.
class TeamsById {
 public:
  explicit TeamsById(const Tournament& t);
  const Team* operator()(const Text& id) const;

 private:
  std::unordered_map<std::string_view, const Team*> teams_;
};

bool hasText(const Text& text, std::string_view value);

// A pool match: not kept verbatim, and typed "pool" or not typed.
bool isPoolMatch(const Match& m);

// Whether any division has an identifier.
bool hasDivisions(const Tournament& t);

// The number of teams of the division.
std::size_t teamCount(const Tournament& t, std::string_view divisionId);

// "<n> teams".
std::string teamsText(std::size_t count);

// The divisions in start-time order, those without identifiers left out.
std::vector<const Division*> divisionsByStartTime(const Tournament& t);

// The pool matches of the screen: every one in all-divisions mode, else the
// current division's. REQUIRES: session.isOpen().
std::vector<const Match*> scopeMatches(const DeskSession& session);

// The scope matches with a start time, by start time as text, then court
// (a missing court counts as 0).
std::vector<const Match*> scheduledMatches(const std::vector<const Match*>& matches);

// The heading of the schedule and results screens.
std::string competitionHeading(const DeskSession& session);

// A stored number as the browser writes it; empty text when there is none.
std::string numberText(const Number& n);

}  // namespace kovarra
