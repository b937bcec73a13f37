// The desk commands of play: pools by hand, pool results, the Courts box and
// the schedule display, and what the pools, schedule, results, standings and
// playoffs screens show. Typed pool scores are kept by the interface, which
// sends a match's draft with each edit and all drafts with the results view.
#include <boost/json/object.hpp>
#include <utility>

#include "core/operations/play_operations.h"
#include "core/operations/play_views.h"
#include "core/operations/session_answer.h"
#include "core/operations/standings_operations.h"

namespace kovarra {

namespace json = boost::json;

namespace {

// The draft object {"scoreA", "scoreB", "message"}.
PoolScoreDraft draftOf(const json::object& o) {
  return PoolScoreDraft{textArg(o, "scoreA"), textArg(o, "scoreB"), textArg(o, "message")};
}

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

// The pool score drafts sent as {"<matchId>": {draft}, ...} under "drafts".
PoolScoreDrafts draftsArg(const json::object& args) {
  PoolScoreDrafts drafts;
  const json::value* v = args.if_contains("drafts");
  if (!v || !v->is_object()) return drafts;
  for (const auto& member : v->get_object()) {
    if (!member.value().is_object()) continue;
    drafts.emplace(std::string(member.key()), draftOf(member.value().get_object()));
  }
  return drafts;
}

bool flagArg(const json::object& args, std::string_view key) {
  const json::value* v = args.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

Answer moveTeamToPoolCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  return applyOutcome(session, moveTeamToPool(session.tournament(), textArg(args, "teamId"),
                                              textArg(args, "poolId")));
}

// {matchId, side: "a" | "b", text, draft?} → data {matchId, draft}.
Answer savePoolScoreCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  std::optional<PoolScoreDraft> draft;
  if (const json::value* d = args.if_contains("draft"); d && d->is_object()) {
    draft = draftOf(d->get_object());
  }
  const std::string side = textArg(args, "side");
  const std::string matchId = textArg(args, "matchId");
  PoolScoreSave save = savePoolScore(session.tournament(), draft, session.drafts(), matchId,
                                     side == "b" || side == "B" ? ScoreSide::B : ScoreSide::A,
                                     textArg(args, "text"), session.environment());
  session.drafts() = std::move(save.playoffDrafts);
  Answer a;
  if (save.tournament) {
    session.replace(std::move(*save.tournament));
    a.changed = true;
  }
  a.data = [matchId, draft = std::move(save.draft)](JsonWriter& w) {
    w.beginObject();
    w.key("matchId");
    w.string(matchId);
    w.key("draft");
    writeDraft(w, draft);
    w.endObject();
  };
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
  a.data = [&session](JsonWriter& w) { writePoolsView(w, session); };
  return a;
}

Answer scheduleViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  Answer a;
  a.data = [&session](JsonWriter& w) { writeScheduleView(w, session); };
  return a;
}

// {round: "all" | "<n>", drafts}.
Answer resultsViewCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  std::string round = textArg(args, "round");
  if (round.empty()) round = "all";
  Answer a;
  a.data = [&session, drafts = draftsArg(args), round = std::move(round)](JsonWriter& w) {
    writeResultsView(w, session, drafts, round);
  };
  return a;
}

// Ranks the pools in view, records any new draw, and writes the screen.
Answer standingsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  StandingsResult result = standingsForDisplay(session.tournament(), session.divisionScope(),
                                               session.environment().random);
  Answer a;
  if (std::optional<Tournament> withDraws =
          recordStandingsDraws(session.tournament(), result.draws)) {
    session.replace(std::move(*withDraws));
    a.changed = true;
  }
  a.data = [&session, pools = std::move(result.pools)](JsonWriter& w) {
    writeStandingsView(w, session, pools);
  };
  return a;
}

Answer playoffsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  Answer a;
  a.data = [&session](JsonWriter& w) { writePlayoffsView(w, session); };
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

constexpr SessionCommand kPlayCommands[] = {
    {"moveTeamToPool", moveTeamToPoolCommand},
    {"savePoolScore", savePoolScoreCommand},
    {"setCourtCount", setCourtCountCommand},
    {"setScheduleDisplay", setScheduleDisplayCommand},
    {"poolsView", poolsViewCommand},
    {"scheduleView", scheduleViewCommand},
    {"resultsView", resultsViewCommand},
    {"standingsView", standingsViewCommand},
    {"playoffsView", playoffsViewCommand},
    {"openNextPrerequisite", openNextPrerequisiteCommand},
};

}  // namespace

std::span<const SessionCommand> playCommands() { return kPlayCommands; }

}  // namespace kovarra
