/*
 * Turns the selected rows of a review into complete division and team lists in three passes: check
 * the rows, add the divisions they lack, then append one team per row. Divisions come first
 * because each team takes its id from one. The work happens on copies, so an early failure leaves
 * the caller's lists as they were.
 */
#include "core/import/import_commit.h"

#include <set>

#include "core/import/import_text.h"
#include "core/import/team_names.h"
#include "core/model/dates.h"
#include "core/model/name_length.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// A division without a name gets the label of an empty string.
std::string divisionKeyOf(const Division& d) { return normalizeImportLabel(d.name.value_or("")); }

}  // namespace

Result<ImportCommit> commitImportReview(const ImportReview& review,
                                        const std::vector<Division>& divisions,
                                        const std::vector<Team>& teams,
                                        const std::string& tournamentId, const std::string& date,
                                        const IdentifierSource& ids) {
  // Only the first error is reported, even when the review carries several.
  if (!review.errors.empty()) return Failure{review.errors.front()};
  std::vector<const ImportReviewRow*> selected;
  for (const ImportReviewRow& r : review.rows) {
    if (r.included) selected.push_back(&r);
  }
  if (selected.empty()) return Failure{"Select at least one ready row to import."};
  for (const ImportReviewRow* r : selected) {
    if (isBlank(r->division) || isBlank(r->team))
      return Failure{"Resolve the division and team name on each selected row before importing."};
    // The trimmed text is measured because that is what gets stored.
    if (isNameTooLong(trim(r->division)) || isNameTooLong(trim(r->team)))
      return Failure{"Source row " + std::to_string(r->source.row) +
                     " has a division or team name of more than 200 characters. Shorten it "
                     "before importing."};
  }

  ImportCommit result{divisions, teams};
  for (const ImportReviewRow* r : selected) {
    const std::string name(trim(r->division));
    const std::string key = normalizeImportLabel(name);
    bool known = false;
    // Searches the growing list, so two rows with the same new label create one division, named as
    // the first of them spells it.
    for (const Division& d : result.divisions) known = known || divisionKeyOf(d) == key;
    if (known) continue;
    Division d;
    d.id = createIdentifier("division", ids);
    d.tournamentId = tournamentId;
    d.name = name;
    d.startTime = defaultStartTime(date, ids.nowMillis);
    d.poolCount = DIVISION_DEFAULTS.poolCount;
    d.poolRoundCount = DIVISION_DEFAULTS.poolRoundCount;
    d.warmupMinutes = DIVISION_DEFAULTS.warmupMinutes;
    d.gameMinutes = DIVISION_DEFAULTS.gameMinutes;
    d.minimumRestMinutes = DIVISION_DEFAULTS.minimumRestMinutes;
    d.playoffTeamCount = DIVISION_DEFAULTS.playoffTeamCount;
    result.divisions.push_back(std::move(d));
  }

  std::set<std::string> teamKeys;
  for (const Team& t : teams) {
    std::string divisionName;
    for (const Division& d : result.divisions) {
      // A division without an id is passed over, so it cannot lend its name to a team.
      if (d.id && d.id == t.divisionId) {
        divisionName = d.name.value_or("");
        break;
      }
    }
    teamKeys.insert(normalizeImportLabel(divisionName) + "|" + teamMembersKey(t.name.value_or("")));
  }
  for (const ImportReviewRow* r : selected) {
    const std::string key = normalizeImportLabel(trim(r->division));
    // Points into result.divisions, which stays valid because this loop appends only to
    // result.teams.
    const Division* division = nullptr;
    for (const Division& d : result.divisions) {
      if (divisionKeyOf(d) == key) {
        division = &d;
        break;
      }
    }
    if (!division) {
      return Failure{"Could not resolve the division for source row " +
                     std::to_string(r->source.row) + "."};
    }
    // The same players in another order are the same team, as the review
    // compares them.
    const std::string rowKey = key + "|" + teamMembersKey(trim(r->team));
    // A row already flagged in the review passes, since selecting it was a deliberate choice. An
    // unflagged clash, such as one made by a later edit, stops the commit.
    if (teamKeys.contains(rowKey) && !r->duplicate) {
      return Failure{"Source row " + std::to_string(r->source.row) +
                     " duplicates an existing team. Choose Include anyway if intentional."};
    }
    Team t;
    t.id = createIdentifier("team", ids);
    t.divisionId = division->id;
    t.name = std::string(trim(r->team));
    result.teams.push_back(std::move(t));
    // Recording the key lets later rows clash with this one, not just with the teams passed in.
    teamKeys.insert(rowKey);
  }
  return result;
}

}  // namespace kovarra
