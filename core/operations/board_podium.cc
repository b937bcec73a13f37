/*
 * Works out who finished first, second and third in one division and when that became known. It
 * gathers the division's playoff and pool matches into the input of the podium engine, and returns
 * early while the deciding play is unfinished, so standings are computed only when they can
 * matter. The engine's answer is then copied into plain team identifiers.
 */
#include "core/operations/board_podium.h"

#include <algorithm>

#include "core/engine/podium.h"
#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/operations/standings_operations.h"
#include "core/operations/view_scope.h"

namespace kovarra {

namespace {

constexpr std::string_view kFinals = "Finals";

// An absent or unparseable instant leaves the other value standing; with neither there is no time
// at all.
std::optional<double> latest(std::optional<double> a, const Text& instant) {
  const std::optional<double> b = instant ? parseInstant(*instant) : std::nullopt;
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

}  // namespace

std::optional<FinalPlaces> finalPlaces(const Tournament& t, const Division& division,
                                       const RandomSource& random) {
  if (division.verbatim || !division.id) return std::nullopt;
  PodiumInput input;
  input.division = &division;
  const PlayoffMatch* final = nullptr;
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.verbatim || m.divisionId != division.id) continue;
    input.bracket.push_back(&m);
    // If several matches carry this stage, the last one in stored order is used. The pointers lead
    // into `t`, which must stay unchanged during the call.
    if (m.stage == kFinals) final = &m;
  }
  bool anyPoolMatch = false;
  bool allDecided = true;
  std::optional<double> lastPoolResult;
  for (const Match& m : t.matches) {
    if (!isPoolMatch(m) || m.divisionId != division.id) continue;
    anyPoolMatch = true;
    allDecided = allDecided && isDecided(m);
    lastPoolResult = latest(lastPoolResult, m.resultAt);
  }
  // allDecided starts out true, so without anyPoolMatch a division with no pool matches would
  // count as finished.
  input.poolPlayOver = anyPoolMatch && allDecided;
  const bool plays = playsOff(division, input.bracket);
  // Nothing to rank before the final (or, without playoffs, pool play) is over.
  if (plays ? !final || !isDecided(*final) : !input.poolPlayOver) return std::nullopt;
  input.standings = standingsForDisplay(t, DivisionScope{{*division.id}, false}, random).pools;
  const Podium podium = divisionPodium(input);
  if (podium.places[0].state != PlaceState::decided) return std::nullopt;

  FinalPlaces places;
  std::string* const slots[] = {&places.first, &places.second, &places.third};
  for (std::size_t i = 0; i < podium.places.size(); ++i) {
    // A place not yet decided keeps its empty text. The three slots are matched to the podium's
    // places by index, so the podium must not have more than three.
    if (podium.places[i].state == PlaceState::decided) *slots[i] = podium.places[i].teamId;
  }
  places.decidedAt = podium.source == PodiumSource::bracket
                         ? latest(std::nullopt, final ? final->resultAt : Text())
                         : lastPoolResult;
  return places;
}

}  // namespace kovarra
