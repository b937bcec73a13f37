#include "core/operations/board_podium.h"

#include "core/model/dates.h"
#include "core/model/match_state.h"

namespace kovarra {

namespace {

constexpr std::string_view kFinals = "Finals";
constexpr std::string_view kThirdPlace = "Third Place";

// The winner of a decided match with two teams, by its stored winner or
// else by its scores; empty when neither tells.
std::string winnerOf(const PlayoffMatch& m) {
  if (m.winnerId && (m.winnerId == m.teamAId || m.winnerId == m.teamBId)) return *m.winnerId;
  if (m.scoreA && m.scoreB && *m.scoreA != *m.scoreB) {
    return *m.scoreA > *m.scoreB ? *m.teamAId : *m.teamBId;
  }
  return "";
}

}  // namespace

std::optional<FinalPlaces> finalPlaces(const Tournament& t, std::string_view divisionId) {
  const PlayoffMatch* final = nullptr;
  const PlayoffMatch* third = nullptr;
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.verbatim || m.divisionId != divisionId) continue;
    if (m.stage == kFinals) final = &m;
    if (m.stage == kThirdPlace) third = &m;
  }
  if (!final || !isDecided(*final) || !final->teamAId || !final->teamBId) return std::nullopt;
  FinalPlaces places;
  places.first = winnerOf(*final);
  if (places.first.empty()) return std::nullopt;
  places.second = places.first == *final->teamAId ? *final->teamBId : *final->teamAId;
  if (third && isDecided(*third)) {
    if (third->teamAId && third->teamBId) {
      places.third = winnerOf(*third);
    } else if (third->teamAId || third->teamBId) {
      // A semifinal decided by a bye leaves one loser: the match is theirs.
      places.third = third->teamAId ? *third->teamAId : *third->teamBId;
    }
  }
  if (final->resultAt) places.decidedAt = parseInstant(*final->resultAt);
  return places;
}

}  // namespace kovarra
