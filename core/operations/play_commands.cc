// The desk commands of play: pools by hand, pool results, the Courts box and
// the schedule display, and what the pools, schedule, results, standings and
// playoffs screens show. Typed pool scores are kept in the session beside the
// playoff drafts, and the results view shows them.
#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <utility>

#include "core/operations/board_view.h"
#include "core/operations/play_operations.h"
#include "core/operations/play_views.h"
#include "core/operations/session_answer.h"
#include "core/operations/standings_operations.h"

namespace kovarra {

namespace json = boost::json;

namespace {

void writeDraft(JsonWriter& w, const PoolScoreDraft& draft) {
  w.beginObject();
  w.key("scoreA");
  w.string(draft.scoreA);
  w.key("scoreB");
  w.string(draft.scoreB);
  w.key("message");
  w.string(draft.message);
  w.endObject();
}

Answer moveTeamToPoolCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, moveTeamToPool(session.tournament(), textArg(args, "teamId"),
                                              textArg(args, "poolId")));
}

// The data of an answer about one pool match's draft: {matchId, draft}.
std::function<void(JsonWriter&)> draftData(std::string matchId, PoolScoreDraft draft) {
  return [matchId = std::move(matchId), draft = std::move(draft)](JsonWriter& w) {
    w.beginObject();
    w.key("matchId");
    w.string(matchId);
    w.key("draft");
    writeDraft(w, draft);
    w.endObject();
  };
}

std::optional<PoolScoreDraft> keptDraft(const DeskSession& session, const std::string& matchId) {
  const auto kept = session.poolDrafts().find(matchId);
  if (kept == session.poolDrafts().end()) return std::nullopt;
  return kept->second;
}

// {matchId, side: "A" | "B", text} → data {matchId, draft}. One keystroke in
// a score box: the session's draft of the match changes, nothing is saved.
Answer typePoolScoreCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  const std::string matchId = textArg(args, "matchId");
  PoolScoreDraft draft =
      typePoolScore(session.tournament(), keptDraft(session, matchId), matchId,
                    sideIsB(args) ? ScoreSide::B : ScoreSide::A, textArg(args, "text"));
  session.poolDrafts()[matchId] = draft;
  Answer a;
  a.data = draftData(matchId, std::move(draft));
  return a;
}

// {matchId} → data {matchId, draft}: saves the match's draft when it is a
// whole, valid pair (the operator is done with the card). With {side, text}
// that edit is applied to the draft first.
Answer savePoolScoreCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  const std::string matchId = textArg(args, "matchId");
  std::optional<PoolScoreDraft> draft = keptDraft(session, matchId);
  if (args.contains("text")) {
    draft = typePoolScore(session.tournament(), draft, matchId,
                          sideIsB(args) ? ScoreSide::B : ScoreSide::A, textArg(args, "text"));
  }
  if (!draft) return Answer{};
  PoolScoreSave save =
      savePoolDraft(session.tournament(), *draft, session.drafts(), matchId, session.environment());
  session.drafts() = std::move(save.playoffDrafts);
  session.poolDrafts()[matchId] = save.draft;
  Answer a;
  if (save.tournament) {
    session.replace(std::move(*save.tournament));
    a.changed = true;
  }
  a.data = draftData(matchId, std::move(save.draft));
  return a;
}

// {text, completed} → data {courtCount, boxText}. A completed change saves.
Answer setCourtCountCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  const bool completed = flagArg(args, "completed");
  CourtCountEdit edit = editCourtCount(session.tournament(), textArg(args, "text"), completed);
  if (edit.tournament) session.replace(std::move(*edit.tournament));
  Answer a;
  a.changed = completed;
  a.error = std::move(edit.error);
  a.data = [count = session.tournament().courtCount, box = std::move(edit.boxText)](JsonWriter& w) {
    w.beginObject();
    w.key("courtCount");
    w.number(count);
    w.key("boxText");
    w.string(box);
    w.endObject();
  };
  return a;
}

// {display: "scheduled" | "all"}.
Answer setScheduleDisplayCommand(DeskSession& session, const json::object& args) {
  session.setScheduleDisplay(textArg(args, "display") == "all" ? "all" : "scheduled");
  return Answer{};
}

Answer poolsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  Answer a;
  a.data = [view = poolsView(session)](JsonWriter& w) { writePoolsView(w, view); };
  return a;
}

// A count of list items to make, when the arguments ask for one.
std::optional<std::size_t> limitArg(const json::object& args) {
  const std::optional<double> n = numberArg(args, "limit");
  if (!n || !(*n >= 0) || *n >= 1e9) return std::nullopt;
  return static_cast<std::size_t>(*n);
}

// {rows?: "all", limit?: count of rows to make}: "all" lists the completed
// matches too, whatever the display (the desk asks for them while a team is
// being found).
Answer scheduleViewCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  const bool everyRow = textArg(args, "rows") == "all";
  Answer a;
  a.data = [view = scheduleView(session, everyRow, limitArg(args))](JsonWriter& w) {
    writeScheduleView(w, view);
  };
  return a;
}

// {round: "all" | "<n>", limit?: count of cards to make}; the boxes show the
// session's drafts.
Answer resultsViewCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  std::string round = textArg(args, "round");
  if (round.empty()) round = "all";
  Answer a;
  a.data = [view = resultsView(session, session.poolDrafts(), round, limitArg(args))](
               JsonWriter& w) { writeResultsView(w, view); };
  return a;
}

// Ranks the pools in view (their draws settled by the change that led here)
// and writes the screen; the record stays as it is.
Answer standingsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  const StandingsResult result = standingsForDisplay(session.tournament(), session.divisionScope(),
                                                     session.environment().random);
  Answer a;
  a.data = [view = standingsView(session, result.pools)](JsonWriter& w) {
    writeStandingsView(w, view);
  };
  return a;
}

// {matchId}: drops the match's typed pair, so its boxes show the stored
// result again. The record does not change.
Answer dropPoolDraftCommand(DeskSession& session, const json::object& args) {
  session.poolDrafts().erase(textArg(args, "matchId"));
  return Answer{};
}

// The typed but unsaved pool scores: {"<matchId>": {scoreA, scoreB, message}}.
Answer poolDraftsCommand(DeskSession& session, const json::object&) {
  Answer a;
  a.data = [&session](JsonWriter& w) {
    w.beginObject();
    for (const auto& [id, draft] : session.poolDrafts()) {
      w.key(id);
      writeDraft(w, draft);
    }
    w.endObject();
  };
  return a;
}

Answer playoffsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  Answer a;
  a.data = [view = playoffsView(session)](JsonWriter& w) { writePlayoffsView(w, view); };
  return a;
}

// Shows the next step before playoffs; the round filters keep their values.
Answer openNextPrerequisiteCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  const Prerequisite next = openNextPrerequisite(session);
  const std::string filter =
      next.divisionFilter.empty() ? session.divisionFilter() : next.divisionFilter;
  session.navigateTo(next.section);
  session.selectDivision(filter);
  return Answer{};
}

// The court board at the instant passed as "now"; answered also with no
// tournament open (the one a board follows is not stored). Reads only.
Answer boardViewCommand(DeskSession& session, const json::object&) {
  const double now = session.environment().ids.nowMillis;
  Answer a;
  a.data = [view = session.isOpen()
                       ? boardView(session.tournament(), now, session.environment().random)
                       : missingBoardView(now)](JsonWriter& w) { writeBoardView(w, view); };
  return a;
}

constexpr SessionCommand kPlayCommands[] = {
    {"moveTeamToPool", moveTeamToPoolCommand},
    {"typePoolScore", typePoolScoreCommand},
    {"savePoolScore", savePoolScoreCommand},
    {"setCourtCount", setCourtCountCommand},
    {"setScheduleDisplay", setScheduleDisplayCommand},
    {"poolsView", poolsViewCommand},
    {"scheduleView", scheduleViewCommand},
    {"resultsView", resultsViewCommand},
    {"standingsView", standingsViewCommand},
    {"playoffsView", playoffsViewCommand},
    {"poolDrafts", poolDraftsCommand},
    {"dropPoolDraft", dropPoolDraftCommand},
    {"openNextPrerequisite", openNextPrerequisiteCommand},
    {"boardView", boardViewCommand},
};

}  // namespace

std::span<const SessionCommand> playCommands() { return kPlayCommands; }

}  // namespace kovarra
