/*
 * Builds the standings screen from pools that are already ranked, and writes it as JSON.
 * standingsView decides from the session's mode and current division which blocks, header and
 * panel appear; each block gathers cards by matching the division's pools to the rankings by
 * identifier. The ranking is taken as given, so rows keep their order and rank. Writing is a
 * separate pass over the finished view and makes no further choices about content.
 */
#include "core/operations/standings_view.h"

#include "core/engine/pool_order.h"
#include "core/operations/display_format.h"
#include "core/operations/standings_reasons.h"
#include "core/operations/view_scope.h"

namespace kovarra {

namespace {

StandingsCard standingsCard(const PoolStandings& pool) {
  int played = 0;
  // A match between two rows is counted in both, so the sum is twice the number of matches: three
  // teams that each met the other two give 6, shown as 3. Dividing by 2.0 avoids dropping a half
  // when the sum is odd.
  for (const StandingsRow& r : pool.rows) played += r.played;
  StandingsCard card{pool.poolId,
                     "POOL STANDINGS",
                     pool.poolName,
                     formatCount(played / 2.0) + " matches played",
                     {}};
  // There is one reason per row, empty where none applies, so the row index fits both lists and
  // each text can be moved out once.
  std::vector<std::string> reasons = tieBreakReasons(pool);
  for (std::size_t i = 0; i < pool.rows.size(); ++i) {
    const StandingsRow& r = pool.rows[i];
    card.rows.push_back(StandingsLine{static_cast<double>(r.rank), r.teamId, r.teamName,
                                      static_cast<double>(r.wins), static_cast<double>(r.losses),
                                      r.pointsFor, r.pointsAgainst,
                                      formatDifferential(r.differential),
                                      differentialTone(r.differential), std::move(reasons[i])});
  }
  return card;
}

// The cards of the division's pools that have standings, in pool order.
std::vector<StandingsCard> divisionCards(const Tournament& t, const std::string& divisionId,
                                         const std::vector<PoolStandings>& pools) {
  std::vector<StandingsCard> cards;
  // The outer loop runs over the division's pools, so the cards follow pool order whatever the
  // order of the rankings. A pool without a ranking gets no card.
  for (const Pool* p : divisionPools(t, divisionId)) {
    for (const PoolStandings& s : pools) {
      if (p->id == s.poolId) {
        cards.push_back(standingsCard(s));
        break;
      }
    }
  }
  return cards;
}

void writeStandingsCard(JsonWriter& w, const StandingsCard& card) {
  w.beginObject();
  textField(w, "poolId", card.poolId);
  textField(w, "caption", card.caption);
  textField(w, "title", card.title);
  textField(w, "matchesPlayed", card.matchesPlayed);
  w.key("rows");
  w.beginArray();
  for (const StandingsLine& r : card.rows) {
    w.beginObject();
    numberField(w, "rank", r.rank);
    textField(w, "teamId", r.teamId);
    textField(w, "teamName", r.teamName);
    numberField(w, "wins", r.wins);
    numberField(w, "losses", r.losses);
    numberField(w, "pointsFor", r.pointsFor);
    numberField(w, "pointsAgainst", r.pointsAgainst);
    textField(w, "differential", r.differential);
    textField(w, "tone", r.tone);
    textField(w, "reason", r.reason);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

void writeBlock(JsonWriter& w, const StandingsBlock& block) {
  w.beginObject();
  textField(w, "divisionId", block.divisionId);
  textField(w, "heading", block.heading);
  w.key("cards");
  w.beginArray();
  for (const StandingsCard& card : block.cards) writeStandingsCard(w, card);
  w.endArray();
  w.endObject();
}

}  // namespace

StandingsView standingsView(const DeskSession& session, const std::vector<PoolStandings>& pools) {
  const Tournament& t = session.tournament();
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  const bool anyDivision = hasDivisions(t);
  // False throughout all-divisions mode, where each block carries its own heading instead. The
  // null check on the current division comes before its identifier is read.
  const bool currentHasPool = !all && current && !divisionPools(t, *current->id).empty();

  StandingsView view;
  // With no divisions the header still shows, without a heading, because it then carries the
  // button to the playoffs. With divisions it needs a current one that has a pool.
  view.showHeader = !anyDivision || currentHasPool;
  view.heading = currentHasPool ? current->name.value_or("") : "";
  if (!anyDivision) view.nextButton = nextStep("Playoffs →", "playoffs");
  view.columns = {"#", "Team", "W", "L", "PF", "PA", "+/-"};
  view.differentialNote = differentialNote();
  if (!pools.empty() && all) {
    for (const Division* d : divisionsByStartTime(t)) {
      std::vector<StandingsCard> cards = divisionCards(t, *d->id, pools);
      // A division without cards is left out, so no heading stands above an empty space. The
      // emptiness check has to come before the cards are moved into the block.
      if (!cards.empty()) view.blocks.push_back({*d->id, d->name.value_or(""), std::move(cards)});
    }
  } else if (!pools.empty() && current) {
    // The heading stays empty because the screen's header already names this division.
    view.blocks.push_back({*current->id, "", divisionCards(t, *current->id, pools)});
  }
  // This depends on the rankings alone, so the panel can appear with or without the header.
  if (pools.empty()) {
    view.panel = Panel{"↗",
                       "Standings appear after pools are generated",
                       "Every registered team will appear, even before results are entered.",
                       {goTo("Set up pools", "pools")}};
  }
  return view;
}

void writeStandingsView(JsonWriter& w, const StandingsView& view) {
  w.beginObject();
  flagField(w, "showHeader", view.showHeader);
  textField(w, "heading", view.heading);
  w.key("nextButton");
  // The key is always written, with null when there is no button, so readers find the same members
  // in either case.
  writeButtonOrNull(w, view.nextButton);
  textList(w, "columns", view.columns);
  textField(w, "differentialNote", view.differentialNote);
  w.key("blocks");
  w.beginArray();
  for (const StandingsBlock& block : view.blocks) writeBlock(w, block);
  w.endArray();
  writePanel(w, view.panel);
  w.endObject();
}

}  // namespace kovarra
