// Corrections and empty places in a playoff bracket. A result that changes
// who wins (and so who loses) a match changes a team of every match it feeds;
// each such later match that had been decided loses its scores and winner,
// is "scheduled" again, and withdraws the teams it had sent on, down the
// bracket. A first-round match without any team is decided empty: it
// advances nobody, and the match it feeds advances its other team as a bye.
// Likewise a semifinal decided by a bye has no loser, so the third-place
// match awards third place to the other semifinal's loser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"

namespace kovarra {

// Empties side `slot` ("A" or "B") of match `targetId`; when that match was
// decided, its result and winner are removed, it is "scheduled" again, and
// the teams it sent on are withdrawn the same way. The identifier of every
// match whose recorded scores were removed is appended to `cleared`.
void withdrawTeam(std::vector<PlayoffMatch>& bracket, const Text& targetId, const Text& slot,
                  std::vector<std::string>& cleared);

// True for a match decided without a winner: a first-round match with no
// team on either side, or a later match both of whose feeding matches were
// decided empty.
bool decidedEmpty(const PlayoffMatch& match);

// Decides the later matches that a decided-empty match feeds, and the
// third-place match when a semifinal was decided without a loser: such a side
// reads "BYE", and the match advances its other team as a bye once that team
// is known (or is decided empty itself when both sides are empty). Answers
// whether anything moved.
bool advancePastEmptyMatches(std::vector<PlayoffMatch>& bracket);

// The names of the later matches whose recorded results recording scoreA–
// scoreB for match `matchId` would clear, in bracket order: the stage, with
// the match's number when its stage has more than one match ("Semifinals 2",
// "Finals", "Third Place"). Empty when the winner stays the same or the
// result would be refused.
std::vector<std::string> resultsClearedBy(const std::vector<PlayoffMatch>& bracket,
                                          std::string_view matchId, double scoreA, double scoreB);

// "Changing this result clears the recorded results of Finals and Third
// Place. Continue?" for the names given. REQUIRES: names is not empty.
std::string correctionQuestion(const std::vector<std::string>& names);

}  // namespace kovarra
