// The display helpers every desk screen shares: a tournament date and a clock
// time in the desk's US English forms ("May 3, 2025", "9:05 AM" with one plain
// space), a team or division named by identifier with its fallback ("TBD",
// "Unassigned"), a team name split into one player a line, and the short
// label of a pool or playoff match. Local time follows the process's time
// zone (the browser's, in the interface).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// A calendar date "YYYY-MM-DD" as "May 3, 2025", taken at noon local time on
// that date; any other stored text is shown as it stands.
std::string formatTournamentDate(std::string_view date);

// An instant as local "9:05 AM"; "—" when the text is blank or unreadable.
std::string formatClockTime(std::string_view instant);

// The clock time of an instant in milliseconds since 1970.
std::string formatClockTimeMillis(double millis);

// The name of the team with this identifier, "TBD" when there is none.
std::string teamName(const Tournament& t, std::string_view teamId);

// A team name split on " / ", each part trimmed, empty parts dropped.
std::vector<std::string> teamNameParts(std::string_view name);

// The name of the division with this identifier, "Unassigned" when there is
// none.
std::string divisionName(const Tournament& t, std::string_view divisionId);

// The name of the pool with this identifier, empty text when there is none.
std::string poolName(const Tournament& t, std::string_view poolId);

// A pool match's label: its pool's name, " · Round " and its round number.
std::string matchLabel(const Tournament& t, const Match& match);

// A playoff match's label: its stage.
std::string matchLabel(const PlayoffMatch& match);

}  // namespace kovarra
