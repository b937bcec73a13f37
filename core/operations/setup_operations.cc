/*
 * Each edit looks up its subject in the const tournament, checks the input, and changes a copy, so
 * the caller's record stays as it was. The result is one of three: an empty DeskOutcome when there
 * is nothing to do, one with only an error, or a whole new tournament built by changed().
 * Deleting, removing and moving leave the cascade to withoutDivision, withoutTeam and
 * moveTeamToDivision. The question functions save nothing, and the operations do not check that a
 * question was asked, so the caller must ask first and run the operation after a yes.
 */
#include "core/operations/setup_operations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model/clearing.h"
#include "core/model/dates.h"
#include "core/model/name_length.h"
#include "core/model/validate.h"
#include "core/operations/display.h"
#include "core/text/utf8.h"

namespace kovarra {

namespace {

// Records flagged verbatim are passed over, so a caller sees an unknown id even when such a record
// carries it. The result points into the vector: it is null when nothing matches, and adding or
// removing items can leave it dangling.
template <class R>
R* findById(std::vector<R>& items, std::string_view id) {
  for (R& r : items) {
    if (!r.verbatim && r.id == id) return &r;
  }
  return nullptr;
}

// Same rules for a const tournament. The operations test existence with this overload, then look
// the id up again in their copy to get something they may change.
template <class R>
const R* findById(const std::vector<R>& items, std::string_view id) {
  for (const R& r : items) {
    if (!r.verbatim && r.id == id) return &r;
  }
  return nullptr;
}

// True when the division has a pool, a pool match, or (with `playoffs`) a
// playoff match.
bool hasDependents(const Tournament& t, std::string_view divisionId, bool playoffs) {
  // Generic, because pools, pool matches and playoff matches are different types that share only
  // the two members read here.
  auto inDivision = [&](const auto& r) { return !r.verbatim && r.divisionId == divisionId; };
  return std::any_of(t.pools.begin(), t.pools.end(), inDivision) ||
         std::any_of(t.matches.begin(), t.matches.end(), inDivision) ||
         (playoffs && std::any_of(t.playoffMatches.begin(), t.playoffMatches.end(), inDivision));
}

// A typed name past the longest a name may be: nothing changes.
DeskOutcome refused(std::string_view kind) {
  DeskOutcome outcome;
  outcome.error = nameTooLongSentence(kind);
  return outcome;
}

// Takes the tournament by value so that callers can move their copy in. A set tournament is what
// tells the caller that there is something to save.
DeskOutcome changed(Tournament t, std::string notice = "") {
  DeskOutcome outcome;
  outcome.tournament = std::move(t);
  outcome.notice = std::move(notice);
  return outcome;
}

// The team and target of a move that would change something, or none.
std::optional<std::pair<const Team*, const Division*>> movable(const Tournament& t,
                                                               bool allDivisionsMode,
                                                               std::string_view teamId,
                                                               std::string_view divisionId) {
  // Outside all-divisions mode no move counts, whatever the ids are.
  if (!allDivisionsMode) return std::nullopt;
  const Team* team = findById(t.teams, teamId);
  const Division* target = findById(t.divisions, divisionId);
  // A team dropped on its own division is no move. A team with no divisionId differs from every
  // target, so it can still be moved.
  if (!team || !target || team->divisionId == divisionId) return std::nullopt;
  return std::pair{team, target};
}

}  // namespace

std::optional<FormProblem> createFormProblem(const TournamentForm& form) {
  if (trim(form.name).empty()) return FormProblem{"name", "Enter a name for the tournament."};
  // NaN needs its own test because NaN < 1 is false and would let it through. 0.5 is stopped here,
  // while 2.5 passes and is left to validateTournament.
  if (!form.courts || std::isnan(*form.courts) || *form.courts < 1) {
    return FormProblem{"courts", "Enter a whole number of courts, at least 1."};
  }
  return std::nullopt;
}

Result<std::optional<Tournament>> createTournament(const TournamentForm& form,
                                                   const IdentifierSource& ids) {
  const std::string_view name = trim(form.name);
  // The same conditions as in createFormProblem, so the two must change together: a form that
  // function objects to yields an ok result holding nothing, not a failure.
  if (name.empty() || !form.courts || std::isnan(*form.courts) || *form.courts < 1) {
    return std::optional<Tournament>();
  }
  if (isNameTooLong(name)) return Failure{nameTooLongSentence("tournament")};
  Tournament t;
  t.id = createIdentifier("tournament", ids);
  t.name = std::string(name);
  t.date = form.date;
  t.location = std::string(trim(form.location));
  t.courtCount = *form.courts;
  t.createdAt = formatInstant(ids.nowMillis);
  t.updatedAt = t.createdAt;
  // An empty baseline is set rather than left out, so a new record is written with
  // "generation":{"pools":{}}.
  t.generation = GenerationBaseline{};
  t.generation->pools = DivisionKeyed<PoolGenerationBaseline>{};
  // The date and the whole-number rule for courts are not checked above. The finished record goes
  // through validation, whose sentence becomes the failure.
  Result<Tournament> valid = validateTournament(std::move(t));
  if (!valid.ok()) return valid.failure();
  return std::optional<Tournament>(std::move(valid).value());
}

DivisionAdded addDivision(const Tournament& t, std::string_view name, const IdentifierSource& ids) {
  const std::string_view trimmed = trim(name);
  if (trimmed.empty()) return {};
  if (isNameTooLong(trimmed)) return DivisionAdded{refused("division"), {}};
  Division d;
  d.id = createIdentifier("division", ids);
  d.tournamentId = t.id;
  d.name = std::string(trimmed);
  d.startTime = defaultStartTime(t.date, ids.nowMillis);
  d.poolCount = DIVISION_DEFAULTS.poolCount;
  d.poolRoundCount = DIVISION_DEFAULTS.poolRoundCount;
  d.warmupMinutes = DIVISION_DEFAULTS.warmupMinutes;
  d.gameMinutes = DIVISION_DEFAULTS.gameMinutes;
  d.minimumRestMinutes = DIVISION_DEFAULTS.minimumRestMinutes;
  d.playoffTeamCount = DIVISION_DEFAULTS.playoffTeamCount;
  DivisionAdded added;
  // Copied out before d is moved into the list, after which d.id can no longer be relied on.
  added.divisionId = *d.id;
  Tournament next = t;
  next.divisions.push_back(std::move(d));
  added.outcome = changed(std::move(next), "Division added.");
  return added;
}

DeskOutcome renameDivision(const Tournament& t, std::string_view divisionId,
                           std::string_view name) {
  const std::string_view trimmed = trim(name);
  // Existence is tested before length, so an overlong name for an unknown division stays silent
  // instead of reporting an error.
  if (trimmed.empty() || !findById(t.divisions, divisionId)) return {};
  if (isNameTooLong(trimmed)) return refused("division");
  Tournament next = t;
  findById(next.divisions, divisionId)->name = std::string(trimmed);
  return changed(std::move(next));
}

DeskOutcome changeDivisionSetting(const Tournament& t, std::string_view divisionId,
                                  std::string_view field, const SettingValue& value) {
  if (!findById(t.divisions, divisionId)) return {};
  Tournament next = t;
  Division& d = *findById(next.divisions, divisionId);
  // An emptied field counts as 0, which the minutes settings store as it is. The count settings
  // take the larger of 1 and the number: empty gives 1, -3 gives 1, 2.5 stays 2.5. Negative
  // minutes are not raised, so -5 is stored as -5.
  const double typed = value.number.value_or(0);
  const double atLeastOne = std::max(1.0, typed);
  if (field == "startTime") {
    d.startTime = value.text;
  } else if (field == "warmupMinutes") {
    d.warmupMinutes = typed;
  } else if (field == "gameMinutes") {
    d.gameMinutes = typed;
  } else if (field == "minimumRestMinutes") {
    d.minimumRestMinutes = typed;
  } else if (field == "poolCount") {
    d.poolCount = atLeastOne;
  } else if (field == "poolRoundCount") {
    d.poolRoundCount = atLeastOne;
  } else if (field == "playoffTeamCount") {
    d.playoffTeamCount = atLeastOne;
  } else {
    // The copy made above is dropped, so an unknown field saves nothing.
    return {};
  }
  return changed(std::move(next));
}

std::optional<std::string> deleteDivisionQuestion(const Tournament& t,
                                                  std::string_view divisionId) {
  if (!findById(t.divisions, divisionId)) return std::nullopt;
  const bool hasTeam = std::any_of(t.teams.begin(), t.teams.end(), [&](const Team& team) {
    return !team.verbatim && team.divisionId == divisionId;
  });
  // Playoff matches are left out of this test, so a division with nothing but a bracket gets the
  // short question below, if any.
  if (!hasTeam && !hasDependents(t, divisionId, false)) {
    // Only divisions not flagged verbatim count towards there being another one.
    const auto divisions = std::count_if(t.divisions.begin(), t.divisions.end(),
                                         [](const Division& d) { return !d.verbatim; });
    if (divisions < 2) return std::nullopt;
    return "Delete " + divisionName(t, divisionId) + "?";
  }
  return "Delete " + divisionName(t, divisionId) + " and its teams, pools, schedule, and results?";
}

DivisionDeleted deleteDivision(const Tournament& t, std::string_view divisionId) {
  if (!findById(t.divisions, divisionId)) return {};
  Tournament next = withoutDivision(t, divisionId);
  DivisionDeleted deleted;
  // Must run before next is moved into the outcome. The first division in stored order that has an
  // id wins; with none, the id stays empty.
  for (const Division& d : next.divisions) {
    if (!d.verbatim && d.id) {
      deleted.nextDivisionId = *d.id;
      break;
    }
  }
  deleted.outcome = changed(std::move(next), "Division deleted.");
  return deleted;
}

DeskOutcome addTeam(const Tournament& t, bool allDivisionsMode, const Division* currentDivision,
                    std::string_view name, const IdentifierSource& ids) {
  if (allDivisionsMode) {
    // This local hides the helper refused() only inside this block; the call further down reaches
    // the function again.
    DeskOutcome refused;
    refused.error = "Select a division before adding a team.";
    return refused;
  }
  const std::string_view trimmed = trim(name);
  // A division without an id cannot take a team, since the new team refers to it by that id.
  if (!currentDivision || !currentDivision->id || trimmed.empty()) return {};
  if (isNameTooLong(trimmed)) return refused("team");
  Team team;
  team.id = createIdentifier("team", ids);
  team.divisionId = *currentDivision->id;
  team.name = std::string(trimmed);
  Tournament next = t;
  next.teams.push_back(std::move(team));
  return changed(std::move(next));
}

DeskOutcome renameTeam(const Tournament& t, std::string_view teamId, std::string_view name) {
  const std::string_view trimmed = trim(name);
  if (trimmed.empty() || !findById(t.teams, teamId)) return {};
  if (isNameTooLong(trimmed)) return refused("team");
  Tournament next = t;
  findById(next.teams, teamId)->name = std::string(trimmed);
  return changed(std::move(next));
}

std::optional<std::string> removeTeamQuestion(const Tournament& t, std::string_view teamId) {
  const bool plays = std::any_of(t.matches.begin(), t.matches.end(), [&](const Match& m) {
    return !m.verbatim && (m.teamAId == teamId || m.teamBId == teamId);
  });
  const bool inBracket =
      std::any_of(t.playoffMatches.begin(), t.playoffMatches.end(), [&](const PlayoffMatch& m) {
        return !m.verbatim && (m.teamAId == teamId || m.teamBId == teamId);
      });
  if ((!plays && !inBracket) || !findById(t.teams, teamId)) return std::nullopt;
  // The bracket sentence wins whenever the team is in a playoff match, with or without a pool
  // match, because the removal then reaches beyond pool data.
  if (inBracket) {
    const Team* team = findById(t.teams, teamId);
    return "This team already appears in scheduled matches and in the playoff bracket. Remove it, "
           "clear dependent pool data, and clear the whole playoff bracket of " +
           divisionName(t, team->divisionId.value_or("")) + "?";
  }
  return "This team already appears in scheduled matches. Remove it and clear dependent pool "
         "data?";
}

DeskOutcome removeTeam(const Tournament& t, std::string_view teamId) {
  if (!findById(t.teams, teamId)) return {};
  return changed(withoutTeam(t, teamId));
}

bool moveClearsDependents(const Tournament& t, std::string_view teamId,
                          std::string_view divisionId) {
  const Team* team = findById(t.teams, teamId);
  // A team that is unknown or has no division adds nothing here, and the target alone decides.
  // Unlike the delete question, playoff matches count for both divisions.
  const bool fromHas = team && team->divisionId && hasDependents(t, *team->divisionId, true);
  return fromHas || hasDependents(t, divisionId, true);
}

std::optional<std::string> changeTeamDivisionQuestion(const Tournament& t, bool allDivisionsMode,
                                                      std::string_view teamId,
                                                      std::string_view divisionId) {
  if (!movable(t, allDivisionsMode, teamId, divisionId) ||
      !moveClearsDependents(t, teamId, divisionId)) {
    return std::nullopt;
  }
  return "Move " + teamName(t, teamId) + " to " + divisionName(t, divisionId) +
         "? This will clear pools, matches, schedules, results, and playoffs for both divisions "
         "so they can be rebuilt.";
}

DeskOutcome changeTeamDivision(const Tournament& t, bool allDivisionsMode, std::string_view teamId,
                               std::string_view divisionId) {
  if (!movable(t, allDivisionsMode, teamId, divisionId)) return {};
  // The same test that decides whether changeTeamDivisionQuestion asks, so data is cleared only
  // for a move that had a question to ask.
  const bool clear = moveClearsDependents(t, teamId, divisionId);
  std::string notice = teamName(t, teamId) + " moved to " + divisionName(t, divisionId) + ".";
  return changed(moveTeamToDivision(t, teamId, divisionId, clear), std::move(notice));
}

}  // namespace kovarra
