/*
 * Builds the plain data that the results sheet and the bracket sheet are drawn from. The results
 * side copies a ready podiums view block by block. The bracket side picks the divisions, gathers
 * the playoff matches of each, and places them in a tree of rounds in which each column is half as
 * long as the one before. Matches are passed as pointers into the session's tournament, so the
 * session must stay unchanged until the input is built.
 */
#include "core/operations/final_documents.h"

#include <algorithm>
#include <set>

#include "core/engine/bracket.h"
#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/operations/display.h"
#include "core/operations/view_scope.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace {

// The rounds of the largest bracket (kMaxPlayoffTeams places).
constexpr int kMaxBracketRounds = 8;
// Eight rounds halve 256 places down to one final; if the two limits drift apart, the build stops
// here.
static_assert(1 << kMaxBracketRounds == kMaxPlayoffTeams);

std::string dateLineOf(const Tournament& t) {
  std::string line = formatTournamentDate(t.date);
  if (!t.location.empty()) line += " · " + t.location;
  return line;
}

bool known(const Text& teamId) { return teamId && !teamId->empty(); }

// A match decided without both scores is left out of the played count.
bool playedWithScores(const PlayoffMatch& m) { return isDecided(m) && m.scoreA && m.scoreB; }

BracketSide sideOf(const TeamNames& names, const PlayoffMatch& m, bool sideA, bool firstRound) {
  const Text& teamId = sideA ? m.teamAId : m.teamBId;
  const Text& placeholder = sideA ? m.placeholderA : m.placeholderB;
  const Number& score = sideA ? m.scoreA : m.scoreB;
  BracketSide side;
  if (known(teamId)) {
    side.name = names(teamId);
    // Only in the first round is the placeholder beside a known team shown as its seed; "BYE"
    // there gives neither a seed nor a bye.
    if (firstRound && placeholder && *placeholder != "BYE") side.seed = *placeholder;
  } else {
    side.bye = placeholder == "BYE";
  }
  if (score) side.score = formatJsNumber(*score);
  // Without the known() test an empty side of an undecided match would win, as two absent ids
  // compare equal.
  side.winner = known(teamId) && m.winnerId == teamId;
  return side;
}

BracketMatchBox boxOf(const TeamNames& names, const PlayoffMatch& m, bool firstRound) {
  BracketMatchBox box{sideOf(names, m, true, firstRound), sideOf(names, m, false, firstRound)};
  box.played = playedWithScores(m);
  box.toPlay = !isDecided(m) && !box.a.bye && !box.b.bye;
  return box;
}

BracketTree treeOf(const TeamNames& names, const Division& d,
                   const std::vector<const PlayoffMatch*>& matches) {
  BracketTree tree;
  tree.divisionName = d.name.value_or("");
  int rounds = 0;
  for (const PlayoffMatch* m : matches) {
    // The third place match must not add a column, whatever its round number.
    if (m->stage != "Third Place") rounds = std::max(rounds, int(m->roundNumber.value_or(0)));
  }
  // A stored round number past the largest bracket is not drawn as more
  // rounds (and pages) than any bracket has.
  rounds = std::clamp(rounds, 0, kMaxBracketRounds);
  tree.rounds.resize(static_cast<std::size_t>(rounds));
  tree.stages.resize(tree.rounds.size());
  for (int r = 0; r < rounds; ++r) {
    // With 3 rounds the columns get 4, 2 and 1 boxes.
    tree.rounds[r].resize(std::size_t{1} << (rounds - 1 - r));
    tree.stages[r] = stageName(r, rounds);
  }
  std::set<std::string> teams;
  std::size_t played = 0;
  for (const PlayoffMatch* m : matches) {
    // Counting comes before the range checks, so a match that finds no box still counts.
    played += playedWithScores(*m) ? 1 : 0;
    for (const Text* id : {&m->teamAId, &m->teamBId}) {
      if (known(*id)) teams.insert(**id);
    }
    if (m->stage == "Third Place") {
      tree.thirdPlace = boxOf(names, *m, false);
      continue;
    }
    // The defaults 0 and -1 fail the check below, so a match without a round or a position is not
    // drawn.
    const double round = m->roundNumber.value_or(0);
    const double position = m->bracketPosition.value_or(-1);
    if (round < 1 || round > rounds || position < 0) continue;
    std::vector<BracketMatchBox>& column = tree.rounds[static_cast<std::size_t>(round) - 1];
    if (position >= static_cast<double>(column.size())) continue;
    column[static_cast<std::size_t>(position)] = boxOf(names, *m, round == 1);
    // The last column has a single box, so a match that gets here in the last round is the final.
    if (round == rounds && isDecided(*m) && known(m->winnerId)) {
      tree.champion = names(m->winnerId);
    }
  }
  tree.countsLine = std::to_string(teams.size()) + (teams.size() == 1 ? " team · " : " teams · ") +
                    std::to_string(played) + (played == 1 ? " match played" : " matches played");
  return tree;
}

}  // namespace

ResultsSheetInput resultsSheetInput(const Tournament& t, const PodiumsView& view) {
  ResultsSheetInput input;
  input.title = t.name + " results";
  input.tournamentName = t.name;
  input.dateLine = dateLineOf(t);
  for (const DayCount& c : view.counts) {
    // The separator goes before each count but the first.
    input.countsLine += (input.countsLine.empty() ? "" : " · ") + c.value + " " + c.label;
  }
  for (const PodiumBlock& b : view.blocks) {
    ResultsBlock block{b.heading, b.status, {}};
    for (const PodiumPlaceView& p : b.places) {
      block.places.push_back(ResultsPlace{p.label, p.text, p.state == "decided"});
    }
    input.blocks.push_back(std::move(block));
  }
  return input;
}

BracketSheetInput bracketSheetInput(const DeskSession& session) {
  const Tournament& t = session.tournament();
  BracketSheetInput input;
  input.title = t.name + " brackets";
  input.tournamentName = t.name;
  input.dateLine = dateLineOf(t);
  std::vector<const Division*> divisions;
  if (session.allDivisionsMode()) {
    for (const Division* d : divisionsByStartTime(t)) {
      if (teamCount(t, *d->id) > 0) divisions.push_back(d);
    }
  } else if (const Division* current = session.currentDivision()) {
    // The current division is taken even without teams, unlike in all-divisions mode.
    divisions.push_back(current);
  }
  const TeamNames names(t);
  for (const Division* d : divisions) {
    std::vector<const PlayoffMatch*> matches;
    for (const PlayoffMatch& m : t.playoffMatches) {
      if (!m.verbatim && m.divisionId == d->id) matches.push_back(&m);
    }
    // A division without such matches gets no tree, so the list may stay empty.
    if (!matches.empty()) input.trees.push_back(treeOf(names, *d, matches));
  }
  return input;
}

}  // namespace kovarra
