/*
 * Builds the final results screen from the session's tournament and writes it as JSON. podiumsView
 * makes a block for each division that has teams: podiumBlock gathers the division's bracket, its
 * standings and whether pool play is over, divisionPodium works out the places, and their states
 * become display text. Building the view leaves the session as it is. settlePodiumDraws is the
 * step that changes it, and it has to run first if tied places are to stay the same from one view
 * to the next.
 */
#include "core/operations/podiums_view.h"

#include <algorithm>

#include "core/engine/podium.h"
#include "core/model/match_state.h"
#include "core/operations/standings_operations.h"
#include "core/operations/view_scope.h"

namespace kovarra {
namespace {

constexpr const char* kPlaceLabels[] = {"First", "Second", "Third"};

// Gives the word alone, since DayCount keeps the number apart; zero takes the plural, as in "0
// matches played".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::string(n == 1 ? one : many);
}

// Stricter than isDecided: both scores must be there too, so a playoff match settled without them
// is not counted as played.
bool decided(const PlayoffMatch& m) { return !m.verbatim && isDecided(m) && m.scoreA && m.scoreB; }

// Where the division's places stand, in a few words.
std::string statusOf(const Podium& podium, bool hasBracket, bool poolPlayOver) {
  // Vacant places count as settled; only a pending one keeps the playoffs under way.
  const bool settled =
      std::none_of(podium.places.begin(), podium.places.end(),
                   [](const PodiumPlace& p) { return p.state == PlaceState::pending; });
  // Comes before the bracket check, or a division without playoffs would read "Playoffs not
  // created yet".
  if (podium.source == PodiumSource::standings) {
    return poolPlayOver ? "Placed by pool standings (no playoffs)"
                        : "Pool play under way (no playoffs)";
  }
  if (!hasBracket) return "Playoffs not created yet";
  return settled ? "Playoffs complete" : "Playoffs under way";
}

PodiumBlock podiumBlock(const DeskSession& session, const Division& d, const TeamNames& names,
                        const RandomSource& random) {
  const Tournament& t = session.tournament();
  PodiumInput input;
  input.division = &d;
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (!m.verbatim && m.divisionId == d.id) input.bracket.push_back(&m);
  }
  // allCompleted starts out true and would stay so with no pool matches, so anyPoolMatch keeps a
  // division without a schedule from passing as finished.
  bool anyPoolMatch = false;
  bool allCompleted = true;
  for (const Match& m : t.matches) {
    if (!isPoolMatch(m) || m.divisionId != d.id) continue;
    anyPoolMatch = true;
    allCompleted = allCompleted && isDecided(m);
  }
  input.poolPlayOver = anyPoolMatch && allCompleted;
  const DivisionScope scope{{*d.id}, false};
  // The draws in the result are dropped here, so a tie settled only by random may come out
  // differently next time.
  input.standings = standingsForDisplay(t, scope, random).pools;
  const Podium podium = divisionPodium(input);

  PodiumBlock block{
      *d.id, d.name.value_or(""), statusOf(podium, !input.bracket.empty(), input.poolPlayOver), {}};
  for (std::size_t i = 0; i < podium.places.size(); ++i) {
    const PodiumPlace& p = podium.places[i];
    // kPlaceLabels has three entries, so a podium may hold at most three places.
    PodiumPlaceView place{static_cast<double>(i + 1), kPlaceLabels[i], "", p.teamId, ""};
    switch (p.state) {
      case PlaceState::decided:
        place.state = "decided";
        place.text = names(p.teamId);
        break;
      case PlaceState::pending:
        place.state = "pending";
        place.text = "to be decided";
        break;
      case PlaceState::vacant:
        place.state = "vacant";
        place.text = "—";
        break;
    }
    block.places.push_back(std::move(place));
  }
  return block;
}

void writePlace(JsonWriter& w, const PodiumPlaceView& p) {
  w.beginObject();
  numberField(w, "place", p.place);
  textField(w, "label", p.label);
  textField(w, "state", p.state);
  textField(w, "teamId", p.teamId);
  textField(w, "text", p.text);
  w.endObject();
}

}  // namespace

PodiumsView podiumsView(const DeskSession& session, const RandomSource& random) {
  const Tournament& t = session.tournament();
  PodiumsView view;
  view.heading = "All Divisions";  // every division is shown, as other screens head "All"
  view.makingText = "Making the results PDF…";
  const TeamNames names(t);
  std::size_t divisions = 0;
  for (const Division* d : divisionsByStartTime(t)) {
    ++divisions;
    // A division without teams still counts in the total but gets no block.
    if (teamCount(t, *d->id) > 0) view.blocks.push_back(podiumBlock(session, *d, names, random));
  }
  std::size_t played = 0;
  for (const Match& m : t.matches) played += isPoolMatch(m) && isDecided(m) ? 1 : 0;
  for (const PlayoffMatch& m : t.playoffMatches) played += decided(m) ? 1 : 0;
  const std::size_t teams = static_cast<std::size_t>(std::count_if(
      t.teams.begin(), t.teams.end(), [](const Team& team) { return !team.verbatim && team.id; }));
  view.counts = {
      {std::to_string(played), counted(played, "match played", "matches played")},
      {std::to_string(teams), counted(teams, "team", "teams")},
      {std::to_string(divisions), counted(divisions, "division", "divisions")},
  };
  // The panel and the print label exclude each other: with no blocks the label stays empty.
  if (view.blocks.empty()) {
    view.panel = Panel{"★",
                       "No results yet",
                       "Add divisions and teams; their places show here as the day is played.",
                       {goTo("Go to divisions", "divisions")}};
  } else {
    view.printLabel = "▤ Print results";
  }
  return view;
}

void writePodiumsView(JsonWriter& w, const PodiumsView& view) {
  w.beginObject();
  textField(w, "heading", view.heading);
  textField(w, "printLabel", view.printLabel);
  textField(w, "makingText", view.makingText);
  w.key("counts");
  w.beginArray();
  for (const DayCount& c : view.counts) {
    w.beginObject();
    textField(w, "value", c.value);
    textField(w, "label", c.label);
    w.endObject();
  }
  w.endArray();
  w.key("blocks");
  w.beginArray();
  for (const PodiumBlock& b : view.blocks) {
    w.beginObject();
    textField(w, "divisionId", b.divisionId);
    textField(w, "heading", b.heading);
    textField(w, "status", b.status);
    w.key("places");
    w.beginArray();
    for (const PodiumPlaceView& p : b.places) writePlace(w, p);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  writePanel(w, view.panel);
  w.endObject();
}

bool settlePodiumDraws(DeskSession& session) {
  const Tournament& t = session.tournament();
  DivisionScope every{{}, true};
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id) every.divisionIds.push_back(*d.id);
  }
  const StandingsResult result = standingsForDisplay(t, every, session.environment().random);
  // An empty optional means there is nothing to record; the session is then left alone and the
  // caller is told of no change.
  std::optional<Tournament> withDraws = recordStandingsDraws(t, result.draws);
  if (!withDraws) return false;
  session.replace(std::move(*withDraws));
  return true;
}

}  // namespace kovarra
