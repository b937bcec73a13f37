// Pool matches: the stored matches of pool play, built from the pools as they
// stand when the schedule is generated (so teams moved between pools by hand
// are honoured). Every pool of two or more teams plays its division's
// pool-play rounds; a pool of one team has no matches.
#pragma once

#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra {

// The new pool matches of the listed divisions: division by division in list
// order, pool by pool in pool order, round by round, pairing by pairing. Each
// is "scheduled", with no court, start time or scores. A pool's teams are
// taken in tournament order. Fails with "{division_name}: {message}" when a
// division's pool-play rounds cannot be paired (see roundRobinRounds).
// REQUIRES: `random` is set.
Result<std::vector<Match>> buildPoolMatches(const std::vector<std::string>& divisionIds,
                                            const Tournament& t, const RandomSource& random,
                                            const IdentifierSource& ids);

// True when the list is not empty and every division in it has a pool.
bool divisionsHavePools(const std::vector<std::string>& divisionIds,
                        const std::vector<Pool>& pools);

// True when the list is not empty and every division in it has a match.
bool divisionsHaveMatches(const std::vector<std::string>& divisionIds,
                          const std::vector<Match>& matches);

}  // namespace kovarra
