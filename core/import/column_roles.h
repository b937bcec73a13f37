// Column roles: what a header cell says its column holds (the division, the
// team, a participant, or contact and payment data that is never imported),
// which participant slot it fills, and whether a whole row is a header row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovarra {

enum class ColumnRole { Division, Team, Participant, Ignored };

// The role of a header cell, or none.
std::optional<ColumnRole> columnRole(std::string_view cell);

// A header that names a team number: "#", "No", "Team ID", "Entry #".
bool isTeamIdentifierHeader(std::string_view cell);

// The participant slot of a participant header: "1", "2", or the header
// without its "first"/"last" words ("name" for First Name and Last Name); none
// when it names no slot.
std::optional<std::string> participantSlot(std::string_view cell);

// The participant columns grouped by slot, groups in order of their first
// column; a column without a slot is a group of its own.
std::vector<std::vector<int>> groupParticipantColumns(const std::vector<std::string>& row,
                                                      const std::vector<int>& participantColumns);

// True when the row's cells name at least two different roles other than
// "ignored", or one such role while every filled cell has a role.
bool isHeaderRow(const std::vector<std::string>& row);

}  // namespace kovarra
