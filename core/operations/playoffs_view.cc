/*
 * Decides what the playoffs screen shows for the divisions in view and writes it as JSON.
 * playoffScope first collects those divisions with their playoff and pool matches and works out
 * how far pool play has come. playoffsView turns that into a header, one bracket block per
 * division with playoff matches, or, when there are none, a panel naming the next step.
 * openNextPrerequisite reads the same scope, so the panel's button leads to the step the panel
 * names. The view holds its own text, while the scope holds pointers into the session's tournament
 * and serves one call only.
 */
#include "core/operations/playoffs_view.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "core/engine/pool_order.h"
#include "core/model/dates.h"
#include "core/model/match_state.h"
#include "core/operations/display.h"
#include "core/operations/view_scope.h"

namespace kovarra {

namespace {

// The playoffs screen's view of the bracket divisions.
struct PlayoffScope {
  // These pointers lead into the session's tournament, so a scope must not outlive a change to it.
  // In all-divisions mode the order is by start time, and the blocks on the screen follow it.
  std::vector<const Division*> divisions;  // the bracket divisions
  std::vector<const PlayoffMatch*> playoffMatches;
  std::vector<const Match*> poolMatches;
  // True only when there is at least one pool match in scope and all of them are decided.
  bool poolPlayCompleted = false;
  // True when there is a division in scope and each one has a pool.
  bool poolsReady = false;
  // Needs poolsReady and, in each division, a pool match and a start time on at least one of them;
  // the other matches may still lack a time.
  bool scheduleReady = false;
};

PlayoffScope playoffScope(const DeskSession& session) {
  const Tournament& t = session.tournament();
  PlayoffScope scope;
  if (session.allDivisionsMode()) {
    // The sort yields indexes instead of sorted copies, so that the pointers taken below refer to
    // the tournament's own divisions.
    const std::vector<std::size_t> order = divisionOrderByStartTime(t.divisions);
    for (std::size_t i : order) {
      const Division& d = t.divisions[i];
      if (!d.verbatim && d.id && teamCount(t, *d.id) > 0) scope.divisions.push_back(&d);
    }
  } else if (const Division* current = session.currentDivision()) {
    // A current division is taken even when it has no teams, unlike in all-divisions mode; the
    // flags below then tell which step it still needs.
    scope.divisions.push_back(current);
  }
  auto inScope = [&](const Text& divisionId) {
    return std::any_of(scope.divisions.begin(), scope.divisions.end(),
                       [&](const Division* d) { return divisionId == d->id; });
  };
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (!m.verbatim && inScope(m.divisionId)) scope.playoffMatches.push_back(&m);
  }
  for (const Match& m : t.matches) {
    if (isPoolMatch(m) && inScope(m.divisionId)) scope.poolMatches.push_back(&m);
  }
  // all_of is true for an empty list, so without the first test a division with no pool matches
  // would count as completed.
  scope.poolPlayCompleted =
      !scope.poolMatches.empty() && std::all_of(scope.poolMatches.begin(), scope.poolMatches.end(),
                                                [](const Match* m) { return isDecided(*m); });
  // Starting from whether any division is in scope keeps all three flags false for an empty scope,
  // where the loop does not run.
  bool pools = !scope.divisions.empty();
  bool matches = pools;
  bool scheduled = pools;
  // One lagging division holds back the whole scope. If two divisions have pools and matches but
  // only one has start times, poolsReady is true and scheduleReady is false. Reading `*d->id`
  // relies on each division in scope having an id.
  for (const Division* d : scope.divisions) {
    pools = pools && !divisionPools(t, *d->id).empty();
    bool hasMatch = false;
    bool hasScheduled = false;
    for (const Match* m : scope.poolMatches) {
      if (m->divisionId != d->id) continue;
      hasMatch = true;
      hasScheduled = hasScheduled || m->scheduledStartTime.has_value();
    }
    matches = matches && hasMatch;
    scheduled = scheduled && hasScheduled;
  }
  scope.poolsReady = pools;
  scope.scheduleReady = pools && matches && scheduled;
  return scope;
}

// A missing score becomes empty text, so it cannot be mistaken for a score of 0.
std::string scoreText(const Number& score) { return score ? formatJsNumber(*score) : ""; }

PlayoffSideView playoffSide(const TeamNames& names, const PlayoffMatch& m, bool sideA,
                            bool finalsOnly, bool editable, const PlayoffDrafts& drafts) {
  const Text& teamId = sideA ? m.teamAId : m.teamBId;
  const Text& placeholder = sideA ? m.placeholderA : m.placeholderB;
  const Number& score = sideA ? m.scoreA : m.scoreB;
  const std::string name = names(teamId);
  std::vector<std::string> lines;
  // The name "TBD" is the sign that no team is known yet; the side then shows the match's
  // placeholder, or "TBD" when that is missing or empty.
  if (name != "TBD") {
    const std::vector<std::string> parts = teamNameParts(name);
    if (finalsOnly) {
      std::string joined;
      // A bracket of finals alone puts the name on one line, so parts "A" and "B" become "A / B";
      // the other layout gives each part its own line.
      for (const std::string& part : parts) joined += (joined.empty() ? "" : " / ") + part;
      lines.push_back(joined);
    } else {
      lines = parts;
    }
  } else {
    lines.push_back(placeholder && !placeholder->empty() ? *placeholder : "TBD");
  }
  std::string boxText = scoreText(score);
  // A draft wins over the stored score even when its text is empty, so a box the user has just
  // cleared does not fill up again with the old value.
  if (const auto draft = drafts.find(m.id.value_or("")); draft != drafts.end()) {
    boxText = sideA ? draft->second.scoreA : draft->second.scoreB;
  }
  // A first-round team keeps its seed label in view, so the pairing shows.
  const bool seeded = m.isBye.has_value() && teamId && placeholder && *placeholder != "BYE";
  // At most one of the last two fields, boxText and score, has text, depending on `editable`. The
  // winner test needs a team id first, because an undecided match without a team would otherwise
  // compare two missing ids as equal. The score label uses the looked-up name, so an unknown team
  // gives "TBD score" even where a placeholder is shown.
  return PlayoffSideView{teamId.value_or(""),
                         std::move(lines),
                         seeded ? *placeholder : "",
                         teamId && m.winnerId == teamId,
                         name + " score",
                         editable ? boxText : "",
                         editable ? "" : scoreText(score)};
}

PlayoffCardView playoffCard(const TeamNames& names, const PlayoffMatch& m, bool finalsOnly,
                            std::string_view caption, const PlayoffDrafts& drafts) {
  const bool completed = isDecided(m);
  // The draft is what opens a decided match for correction: editPlayoff creates it, the card
  // becomes editable, and a successful savePlayoff drops it, which closes the card again.
  const bool drafted = drafts.find(m.id.value_or("")) != drafts.end();
  const bool editable = drafted || isPlayable(m);
  PlayoffCardView card;
  card.matchId = m.id.value_or("");
  card.caption = std::string(caption);
  card.stage = m.stage.value_or("");
  card.completed = completed;
  card.editable = editable;
  card.sides.push_back(playoffSide(names, m, true, finalsOnly, editable, drafts));
  card.sides.push_back(playoffSide(names, m, false, finalsOnly, editable, drafts));
  // An editable card saves and a closed one opens for editing, so "Update result" can stand for
  // either command. A match decided without both scores stored gets no button, because there is no
  // result to correct.
  if (editable) {
    card.action = Button{completed ? "Update result" : "Save result", "savePlayoff", "", true};
  } else if (completed && m.scoreA && m.scoreB) {
    card.action = Button{"Update result", "editPlayoff", "", false};
  }
  // Any one of the three marks is enough, but the note appears only while isScheduled holds for
  // the match.
  const bool byeSide =
      m.isBye.value_or(false) || m.placeholderA == "BYE" || m.placeholderB == "BYE";
  card.note = byeSide && isScheduled(m) ? "BYE advances automatically" : "";
  return card;
}

// A bracket column: its title and the stages it holds.
struct BracketColumn {
  std::string_view title;
  std::string_view stage;
  // Empty when the column holds only one stage.
  std::string_view alsoStage;
};

// Columns are drawn in this order. "Third Place" is not listed because bracketView puts it under
// the finals. bracketView also compares the titles "Round of 16" and "Finals" as text, so renaming
// one here means changing it there.
constexpr BracketColumn kBracketColumns[] = {{"Round of 16", "Round of 16", "Opening Round"},
                                             {"Quarterfinals", "Quarterfinals", ""},
                                             {"Semifinals", "Semifinals", ""},
                                             {"Finals", "Finals", ""}};
constexpr BracketColumn kFinalsOnlyColumn[] = {{"Finals", "Finals", ""}};

bool isFinalsOnly(const std::vector<const PlayoffMatch*>& matches) {
  // Without this test `matches.front()` would be read from an empty list by any later change, and
  // all_of would call an empty bracket finals only. A third-place match beside the final makes the
  // answer false.
  if (matches.empty()) return false;
  return std::all_of(matches.begin(), matches.end(), [&](const PlayoffMatch* m) {
    return m->roundNumber == matches.front()->roundNumber && m->stage == "Finals";
  });
}

BracketView bracketView(const TeamNames& names, std::vector<const PlayoffMatch*> matches,
                        const PlayoffDrafts& drafts) {
  // `matches` is a copy, so sorting it leaves the scope's order alone. Matches with equal
  // positions keep their order from the tournament, and a missing position counts as 0.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const PlayoffMatch* a, const PlayoffMatch* b) {
                     return a->bracketPosition.value_or(0) < b->bracketPosition.value_or(0);
                   });
  const bool finalsOnly = isFinalsOnly(matches);
  const std::span<const BracketColumn> columns =
      finalsOnly ? std::span<const BracketColumn>(kFinalsOnlyColumn)
                 : std::span<const BracketColumn>(kBracketColumns);
  // The empty test matters: without it, a match whose stage is empty text would fall into each
  // column that has no second stage.
  auto inColumn = [](const BracketColumn& c, const PlayoffMatch* m) {
    return m->stage == c.stage || (!c.alsoStage.empty() && m->stage == c.alsoStage);
  };
  bool roundOf16 = false;
  BracketView bracket;
  bracket.layout = finalsOnly ? "finals" : "columns";
  for (const BracketColumn& c : columns) {
    std::vector<const PlayoffMatch*> cards;
    std::vector<const PlayoffMatch*> bronze;
    for (const PlayoffMatch* m : matches) {
      if (inColumn(c, m)) cards.push_back(m);
      // The bronze match is collected apart so that its card comes below the final, whatever its
      // bracket position.
      if (!finalsOnly && c.title == "Finals" && m->stage == "Third Place") bronze.push_back(m);
    }
    // A column without cards is left out, so a small bracket starts at its first round that has
    // matches.
    if (cards.empty() && bronze.empty()) continue;
    roundOf16 = roundOf16 || c.title == "Round of 16";
    BracketColumnView column{std::string(c.title), {}};
    for (const PlayoffMatch* m : cards) {
      column.cards.push_back(playoffCard(names, *m, finalsOnly, "", drafts));
    }
    for (const PlayoffMatch* m : bronze) {
      column.cards.push_back(playoffCard(names, *m, false, "Bronze", drafts));
    }
    bracket.columns.push_back(std::move(column));
  }
  // This is not the number of columns in the list. A bracket with only semifinals and finals has
  // two columns there but a columnCount of 3; a Round of 16 column raises it to 4.
  bracket.columnCount = finalsOnly ? 1 : roundOf16 ? 4 : 3;
  return bracket;
}

// The key names in this and the following writers are what the interface reads, so renaming one
// changes the format and not just this code.
void writePlayoffSide(JsonWriter& w, const PlayoffSideView& side) {
  w.beginObject();
  textField(w, "teamId", side.teamId);
  textList(w, "lines", side.lines);
  textField(w, "seed", side.seed);
  flagField(w, "winner", side.winner);
  textField(w, "scoreLabel", side.scoreLabel);
  textField(w, "boxText", side.boxText);
  textField(w, "score", side.score);
  w.endObject();
}

void writePlayoffCard(JsonWriter& w, const PlayoffCardView& card) {
  w.beginObject();
  textField(w, "matchId", card.matchId);
  textField(w, "caption", card.caption);
  textField(w, "stage", card.stage);
  flagField(w, "completed", card.completed);
  flagField(w, "editable", card.editable);
  w.key("sides");
  w.beginArray();
  for (const PlayoffSideView& side : card.sides) writePlayoffSide(w, side);
  w.endArray();
  // The key is written even when the card has no action, so the value after it must be written in
  // both cases, or the JSON would break.
  w.key("action");
  writeButtonOrNull(w, card.action);
  textField(w, "note", card.note);
  w.endObject();
}

void writePlayoffsBlock(JsonWriter& w, const PlayoffsBlock& block) {
  w.beginObject();
  textField(w, "divisionId", block.divisionId);
  textField(w, "heading", block.heading);
  w.key("bracket");
  w.beginObject();
  textField(w, "layout", block.bracket.layout);
  w.key("columns");
  w.beginArray();
  // Columns and cards keep the order bracketView gave them; nothing is sorted or filtered while
  // writing.
  for (const BracketColumnView& column : block.bracket.columns) {
    w.beginObject();
    textField(w, "title", column.title);
    w.key("cards");
    w.beginArray();
    for (const PlayoffCardView& card : column.cards) writePlayoffCard(w, card);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  numberField(w, "columnCount", block.bracket.columnCount);
  w.endObject();
  w.endObject();
}

std::string countText(std::size_t n) { return std::to_string(n); }

}  // namespace

PlayoffsView playoffsView(const DeskSession& session) {
  const Tournament& t = session.tournament();
  const bool all = session.allDivisionsMode();
  const Division* current = session.currentDivision();
  const PlayoffScope scope = playoffScope(session);
  const TeamNames names(t);
  const bool anyDivision = hasDivisions(t);
  // Stays false in all-divisions mode, so the header then has no division heading.
  const bool currentHasPool = !all && current && !divisionPools(t, *current->id).empty();
  const bool hasBrackets = !scope.playoffMatches.empty();
  const std::string regenerate =
      hasBrackets ? (all ? "↻ Regenerate all brackets" : "↻ Regenerate bracket") : "";
  const std::string generate = all ? "Generate all brackets" : "Generate bracket";

  PlayoffsView view;
  // The header is hidden when divisions exist but there is neither a bracket nor a current
  // division with a pool. In all-divisions mode that means any time before the first bracket.
  view.header.shown = !anyDivision || currentHasPool || hasBrackets;
  view.header.narrowOnly = all && hasBrackets;
  view.header.heading = currentHasPool ? current->name.value_or("") : "";
  // A header shown only because the current division has a pool gets no action.
  if (hasBrackets) {
    view.header.action = Button{regenerate, "generateBrackets", "", false};
  } else if (!anyDivision) {
    view.header.action = Button{"↧ Export", "exportBackup", "", false};
  }
  if (hasBrackets) view.contextRegenerate = Button{regenerate, "generateBrackets", "", false};
  view.contextExport = "↧ Export";

  for (const Division* d : scope.divisions) {
    std::vector<const PlayoffMatch*> matches;
    for (const PlayoffMatch* m : scope.playoffMatches) {
      if (m->divisionId == d->id) matches.push_back(m);
    }
    // In all-divisions mode some divisions may have a bracket while others do not; those without
    // one get no block.
    if (matches.empty()) continue;
    // The heading is needed only where several divisions can share the screen.
    view.blocks.push_back(PlayoffsBlock{*d->id, all ? d->name.value_or("") : "",
                                        bracketView(names, std::move(matches), session.drafts())});
  }

  if (!view.blocks.empty()) view.printLabel = "▤ Print brackets";
  // The panel is filled in only when there are no brackets, so the code below can speak of
  // creating the first one.
  if (hasBrackets) return view;
  // Completion is tested before the schedule, because all pool matches can be decided without
  // having start times, and then no schedule is needed to go on.
  if (scope.poolPlayCompleted) {
    view.panel = Panel{"◇",
                       "Pool play completed",
                       "Use the final standings to create cross-pool single-elimination playoffs.",
                       {Button{generate, "generateBrackets", "", true}}};
  } else if (scope.poolsReady && scope.scheduleReady) {
    // Only the single-division text uses this count: with 5 of 12 matches decided it reads "5 of
    // 12 pool matches have scores."
    std::size_t completed = 0;
    for (const Match* m : scope.poolMatches) completed += isDecided(*m) ? 1 : 0;
    const std::string text =
        all ? "If the playoff bracket is built before pool play matches have completed it will "
              "continue to update as more scores are recorded in Enter results."
            : countText(completed) + " of " + countText(scope.poolMatches.size()) +
                  " pool matches have scores. If the playoff bracket is built now it will "
                  "continue to update as more scores are recorded in Enter results.";
    view.panel = Panel{"◇",
                       "Pool play active",
                       text,
                       {Button{"Enter results", "openNextPrerequisite", "", false},
                        Button{generate, "generateBrackets", "", true}}};
  } else if (scope.poolsReady) {
    // Reached as well when a division has pools but no pool matches, since scheduleReady needs
    // both matches and start times.
    view.panel = Panel{"◇",
                       "Create the pool schedule",
                       "Schedule the pool matches before entering results and building playoffs.",
                       {Button{"Go to schedule", "openNextPrerequisite", "", false}}};
  } else {
    view.panel = Panel{"◇",
                       "Set up pool play first",
                       "Generate pools and matches before creating the playoff bracket.",
                       {Button{"Set up pools", "openNextPrerequisite", "", false}}};
  }
  return view;
}

void writePlayoffsView(JsonWriter& w, const PlayoffsView& view) {
  w.beginObject();
  w.key("header");
  w.beginObject();
  flagField(w, "shown", view.header.shown);
  flagField(w, "narrowOnly", view.header.narrowOnly);
  textField(w, "heading", view.header.heading);
  w.key("action");
  writeButtonOrNull(w, view.header.action);
  w.endObject();
  w.key("contextBar");
  w.beginObject();
  w.key("regenerate");
  writeButtonOrNull(w, view.contextRegenerate);
  textField(w, "export", view.contextExport);
  w.endObject();
  textField(w, "printLabel", view.printLabel);
  w.key("blocks");
  w.beginArray();
  for (const PlayoffsBlock& block : view.blocks) writePlayoffsBlock(w, block);
  w.endArray();
  // No key is written before this call, unlike for the header and blocks, so writePanel has to
  // supply its own.
  writePanel(w, view.panel);
  w.endObject();
}

// Applies the tests in the order of the work, pools, then schedule, then results, and returns the
// first section still needed. With pools but no start times it gives "schedule"; with both it
// gives "results", even when all matches are decided.
Prerequisite openNextPrerequisite(const DeskSession& session) {
  const PlayoffScope scope = playoffScope(session);
  if (scope.divisions.empty()) return {"pools", ""};
  if (session.allDivisionsMode()) {
    if (!scope.poolsReady) return {"pools", ""};
    // The division id stays empty in this mode, because the step concerns all divisions in scope
    // and not one of them.
    return {scope.scheduleReady ? "results" : "schedule", ""};
  }
  const Division* current = session.currentDivision();
  if (!current) return {"pools", ""};
  const std::string section =
      scope.poolsReady ? (scope.scheduleReady ? "results" : "schedule") : "pools";
  return {section, *current->id};
}

}  // namespace kovarra
