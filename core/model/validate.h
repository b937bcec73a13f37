// The check and legacy upgrade applied whenever a tournament is read or
// written. Only the tournament's own settings and the kinds of its lists are
// checked; list elements are carried over as they are, except that divisions
// and playoff matches get their legacy fields upgraded. A failure carries one
// of the sentences that begin "Tournament export".
#pragma once

#include <boost/json/value.hpp>

#include "core/base/result.h"
#include "core/model/record_pull.h"
#include "core/model/records.h"

namespace kovarra {

// Checks any JSON value and reads it as an upgraded tournament.
Result<Tournament> validateTournament(const boost::json::value& value);

// Checks a tournament read by the pull reader as the JSON value's check
// does, with the same sentences, and upgrades it.
Result<Tournament> validateTournament(PulledTournament pulled);

// Checks a tournament held in memory (before it is saved or written) and
// returns the upgraded copy.
Result<Tournament> validateTournament(Tournament tournament);

// Turns an older division's playoffQualifiersPerPool into playoffTeamCount
// (qualifiers times the pool count) when it has no playoffTeamCount, and drops
// the older field in every case.
Division upgradeLegacyDivision(Division division);

// Renames an older final, stage "Championship", to "Finals".
PlayoffMatch upgradeLegacyPlayoffMatch(PlayoffMatch match);

}  // namespace kovarra
