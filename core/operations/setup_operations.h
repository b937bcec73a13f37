// The desk operations of tournament setup: creating a tournament, adding,
// renaming, configuring and deleting divisions, and adding, renaming,
// removing and moving teams. Each takes the open tournament and what the
// operator typed or chose, and answers the new record, the notice or the
// error (see desk_outcome.h); names are trimmed, an empty name changes
// nothing and says nothing, and a name longer than 200 characters changes
// nothing and says so (see core/model/name_length.h). Operations that may discard data have a
// question function: the interface asks its sentence and runs the operation only on yes. What each
// removal takes away is fixed in core/model/clearing.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/model/identifier.h"
#include "core/model/records.h"
#include "core/operations/desk_outcome.h"

namespace kovarra {

// What the create dialog holds.
struct TournamentForm {
  std::string name;
  std::string date;  // may be empty: the record then fails validation
  std::string location;
  std::optional<double> courts;  // none when the field is empty
};

// What keeps the create form from making a tournament, said next to its
// field: the name when it is empty after trimming ("Enter a name for the
// tournament."), else the courts when they are empty, not a number or below 1
// ("Enter a whole number of courts, at least 1."). None when the form can be
// tried (the record's own checks still apply, see createTournament).
struct FormProblem {
  std::string field;  // "name" or "courts"
  std::string message;
};
std::optional<FormProblem> createFormProblem(const TournamentForm& form);

// A new tournament from the form, stamped `ids.nowMillis`; none when the
// trimmed name is empty or the courts value is empty or below 1; a failure
// with the validation sentence when the record would not be stored (an empty
// date, a court count that is not whole).
Result<std::optional<Tournament>> createTournament(const TournamentForm& form,
                                                   const IdentifierSource& ids);

struct DivisionAdded {
  DeskOutcome outcome;
  // The new division, to select; empty when nothing was added.
  std::string divisionId;
};

// Appends a division named `name` (trimmed) with the default settings and
// the default start time of the tournament's date.
DivisionAdded addDivision(const Tournament& t, std::string_view name, const IdentifierSource& ids);

// Renames the division to the trimmed `name`; nothing when it is empty or the
// division does not exist.
DeskOutcome renameDivision(const Tournament& t, std::string_view divisionId, std::string_view name);

// A settings field's new value: `text` for startTime, `number` for the
// numeric settings (none when the field was emptied).
struct SettingValue {
  std::string text;
  std::optional<double> number;
};

// Sets one setting of the division: startTime as typed; warmupMinutes,
// gameMinutes and minimumRestMinutes to the number (0 when emptied);
// poolCount, poolRoundCount and playoffTeamCount to at least 1. Always saved,
// even when the value is unchanged; an unknown field changes nothing.
DeskOutcome changeDivisionSetting(const Tournament& t, std::string_view divisionId,
                                  std::string_view field, const SettingValue& value);

// The question before deleting a division that has a team, a pool or a pool
// match; "Delete {division_name}?" for one without them when it is not the
// only division (a second Enter on the next card's Delete must not pass
// unasked); none for the only, empty division.
std::optional<std::string> deleteDivisionQuestion(const Tournament& t, std::string_view divisionId);

struct DivisionDeleted {
  DeskOutcome outcome;
  // The division to select afterwards: the first remaining in stored order,
  // or empty text.
  std::string nextDivisionId;
};

// Deletes the division and everything that hangs on it (the operator has
// confirmed); nothing when it does not exist.
DivisionDeleted deleteDivision(const Tournament& t, std::string_view divisionId);

// Appends a team named `name` (trimmed) to the current division. In
// all-divisions mode it fails with "Select a division before adding a team.";
// with no current division or an empty name nothing happens.
DeskOutcome addTeam(const Tournament& t, bool allDivisionsMode, const Division* currentDivision,
                    std::string_view name, const IdentifierSource& ids);

// Renames the team to the trimmed `name`; nothing when it is empty or the
// team does not exist.
DeskOutcome renameTeam(const Tournament& t, std::string_view teamId, std::string_view name);

// The question before removing a team that plays in a pool match or in its
// division's bracket (which the removal clears as a whole); none otherwise.
std::optional<std::string> removeTeamQuestion(const Tournament& t, std::string_view teamId);

// Removes the team, its memberships and every pool and playoff match it
// plays in (the operator has confirmed); nothing when it does not exist.
DeskOutcome removeTeam(const Tournament& t, std::string_view teamId);

// True when the team's division or the target has a pool, a pool match or a
// playoff match, so moving the team clears both.
bool moveClearsDependents(const Tournament& t, std::string_view teamId,
                          std::string_view divisionId);

// The question before moving a team when the move clears dependent data;
// none when the move would do nothing or clears nothing.
std::optional<std::string> changeTeamDivisionQuestion(const Tournament& t, bool allDivisionsMode,
                                                      std::string_view teamId,
                                                      std::string_view divisionId);

// Moves the team to the division (the operator has confirmed), saying
// "{team_name} moved to {division_name}.". Nothing happens outside
// all-divisions mode, when the team or division does not exist, or when the
// team is already there.
DeskOutcome changeTeamDivision(const Tournament& t, bool allDivisionsMode, std::string_view teamId,
                               std::string_view divisionId);

}  // namespace kovarra
