// Committing a reviewed import: the rows the operator kept become new teams,
// and the divisions they name that do not exist yet become new divisions.
// Nothing else in the tournament changes.
#pragma once

#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/import/import_review.h"
#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

struct ImportCommit {
  std::vector<Division> divisions;  // every existing division, then the new ones
  std::vector<Team> teams;          // every existing team, then the new ones
};

// The new complete division and team lists, or the sentence that stops the
// whole commit (nothing is changed then). New records take identifiers from
// `ids` and start times on `date` (today when empty) at 09:00.
Result<ImportCommit> commitImportReview(const ImportReview& review,
                                        const std::vector<Division>& divisions,
                                        const std::vector<Team>& teams,
                                        const std::string& tournamentId, const std::string& date,
                                        const IdentifierSource& ids);

}  // namespace kovarra
