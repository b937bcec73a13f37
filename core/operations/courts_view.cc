/*
 * Turns one reading of the tournament at a given instant into display-ready structs, and writes
 * those structs as JSON. courtsView reads the live day once, gets cards and rows from a
 * ViewBuilder and the finish from finishOf, so its parts agree on the same instant; finishView
 * makes its own reading for the finish alone. Matches travel as positions in day.matches, with
 * kNone for no match. Court cards show matches of whichever division, while the lists, the counts
 * and the finish rows keep to the division scope. The writers calculate nothing and only emit what
 * the structs hold.
 */
#include "core/operations/courts_view.h"

#include <cmath>
#include <unordered_set>

#include "core/engine/ready_queue.h"
#include "core/model/dates.h"
#include "core/model/match_codes.h"
#include "core/operations/display.h"
#include "core/operations/record_counts.h"
#include "core/operations/view_scope.h"
#include "core/operations/view_writing.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

// What the view needs of a live-day match's record.
struct MatchFacts {
  // The pointers lead into the tournament's own records, so these facts must not outlive or span a
  // change of that tournament; label and divisionId are separate strings.
  const Text* teamA;
  const Text* teamB;
  const Number* scoreA;
  const Number* scoreB;
  std::string label;
  std::string divisionId;
  const Text* calledAt;
  const Text* resultAt;
};

// m.index counts within playoffMatches or within matches, depending on m.playoff, so the flag must
// be tested before indexing. The day must have been read from this same tournament.
MatchFacts factsOf(const Tournament& t, const DayMatch& m) {
  if (m.playoff) {
    const PlayoffMatch& r = t.playoffMatches[m.index];
    return {&r.teamAId,  &r.teamBId, &r.scoreA, &r.scoreB, matchLabel(r), r.divisionId.value_or(""),
            &r.calledAt, &r.resultAt};
  }
  const Match& r = t.matches[m.index];
  return {&r.teamAId,  &r.teamBId,       &r.scoreA,
          &r.scoreB,   matchLabel(t, r), r.divisionId.value_or(""),
          &r.calledAt, &r.resultAt};
}

// Gives empty text both for a null pointer and for an instant that is not set; the first star
// follows the pointer, the second opens the optional.
std::string clockOf(const Text* instant) {
  return instant && *instant ? formatClockTime(**instant) : "";
}

// "m:ss" of a span of milliseconds (whole minutes beyond the hour too).
std::string elapsedText(double millis) {
  // Part seconds are dropped, and a negative span, as when the start lies after now, counts as
  // zero. So 725,900 ms becomes 725 s and shows as 12:05, and 3,725,000 ms shows as 62:05.
  const auto seconds = static_cast<long long>(std::max(0.0, std::floor(millis / 1000)));
  const std::string ss = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

// Tests whether a score is present, not its value, so an entered 0 is shown and a missing score
// gives empty text.
std::string scoreText(const Number* score) { return *score ? formatJsNumber(**score) : ""; }

// Holds references to the tournament and the day, so both must outlive it. The name and code
// lookups are built once here and shared by every card and row.
class ViewBuilder {
 public:
  ViewBuilder(const Tournament& t, const LiveDay& day) : t_(t), day_(day), names_(t), codes_(t) {}

  // Serves both places on a court. Only a match on court with a known start gets onCourtSince,
  // elapsed and tone; a card on deck keeps their empty defaults.
  LiveCardView liveCard(std::size_t position) const {
    const DayMatch& m = day_.matches[position];
    const MatchFacts facts = factsOf(t_, m);
    LiveCardView card;
    card.matchId = std::string(m.id);
    card.code = codes_.codeOf(m.id);
    card.playoff = m.playoff;
    card.teamA = names_(*facts.teamA);
    card.teamB = names_(*facts.teamB);
    card.teamAParts = teamNameParts(card.teamA);
    card.teamBParts = teamNameParts(card.teamB);
    card.scoreLabelA = card.teamA + " score";
    card.scoreLabelB = card.teamB + " score";
    card.divisionName = divisionName(t_, facts.divisionId);
    card.matchLabel = facts.label;
    card.calledAt = clockOf(facts.calledAt);
    // The slot is in milliseconds. A match whose division index lies outside the day's divisions
    // falls back to 15 minutes, which gives amber after 15 and red after 22.5.
    const double slot =
        m.division < day_.divisions.size() ? day_.divisions[m.division].slot : 15 * 60000.0;
    card.amberAfterMinutes = slot / 60000;
    card.redAfterMinutes = slot * 1.5 / 60000;
    if (m.state == MatchState::kOnCourt && m.onCourtAt) {
      card.onCourtSince = *m.onCourtAt;
      const double elapsed = day_.now - *m.onCourtAt;
      card.elapsed = elapsedText(elapsed);
      // Red is tested first because a time past 1.5 slots is also past one slot. Both limits are
      // exclusive: with a 20-minute slot, exactly 20:00 has no tone, one millisecond more is
      // amber, exactly 30:00 is still amber and anything beyond is red.
      card.tone = elapsed > slot * 1.5 ? "red" : elapsed > slot ? "amber" : "";
    }
    return card;
  }

  PreviousView previous(std::size_t position) const {
    const DayMatch& m = day_.matches[position];
    const MatchFacts facts = factsOf(t_, m);
    // Filled by position, so the order must stay that of PreviousView: id, code, teams, score,
    // result time. All are strings, so a swap would still compile.
    return {std::string(m.id), std::string(codes_.codeOf(m.id)),
            names_(*facts.teamA) + " vs " + names_(*facts.teamB),
            scoreText(facts.scoreA) + " – " + scoreText(facts.scoreB), clockOf(facts.resultAt)};
  }

  // Leaves waitingFor empty; courtsView fills it for the matches waiting on check-in.
  QueueRowView row(std::size_t position) const {
    const DayMatch& m = day_.matches[position];
    const MatchFacts facts = factsOf(t_, m);
    QueueRowView row;
    row.matchId = std::string(m.id);
    row.code = codes_.codeOf(m.id);
    row.teams = names_(*facts.teamA) + " vs " + names_(*facts.teamB);
    row.divisionName = divisionName(t_, facts.divisionId);
    row.matchLabel = facts.label;
    // The planned court is shown only together with a planned start, so a row without a plan has
    // both texts empty.
    if (m.plannedStart) {
      row.plannedTime = formatClockTimeMillis(*m.plannedStart);
      row.plannedCourt = "C" + formatJsNumber(m.plannedCourt);
    }
    return row;
  }

  std::string teamName(std::string_view id) const { return names_(std::string(id)); }

 private:
  const Tournament& t_;
  const LiveDay& day_;
  const TeamNames names_;
  const MatchCodes codes_;
};

// The set holds views of the scope's strings, not copies, so the scope must stay alive and
// unchanged while the set is in use.
std::unordered_set<std::string_view> scopeIds(const DivisionScope& scope) {
  return {scope.divisionIds.begin(), scope.divisionIds.end()};
}

// A division index out of range, or a division without an identifier, counts as outside the scope.
// Such a match is left out of lists and counts but can still appear on its court card.
bool inScope(const Tournament& t, const std::unordered_set<std::string_view>& ids,
             const DayMatch& m) {
  return m.division < t.divisions.size() && t.divisions[m.division].id &&
         ids.count(*t.divisions[m.division].id);
}

// The projection covers the whole day. The scope filters only the division rows, so the day's end
// and its sentence take in divisions that are not in view.
FinishView finishOf(const Tournament& t, const DivisionScope& scope, const LiveDay& day) {
  const DayFinish projected = projectFinish(day);
  const auto ids = scopeIds(scope);
  FinishView view;
  for (const DivisionFinish& f : projected.divisions) {
    const Division& d = t.divisions[f.division];
    if (!d.id || !ids.count(*d.id)) continue;
    DivisionFinishView row;
    row.divisionId = *d.id;
    row.name = divisionName(t, *d.id);
    row.poolPlayEnd = f.poolPlayEnd;
    row.playoffsEnd = f.playoffsEnd;
    // A division without pool matches keeps an empty text. Otherwise "done" takes precedence over
    // a projected end, and a missing end is said to be unknown; the playoffs follow the same rule.
    if (f.poolMatches > 0) {
      row.poolPlay = f.poolPlayDone  ? "Pool play done"
                     : f.poolPlayEnd ? "Pool play ends " + formatClockTimeMillis(*f.poolPlayEnd)
                                     : "Pool play end unknown";
    }
    if (f.playoffMatches > 0) {
      row.playoffs = f.playoffsDone  ? "Playoffs done"
                     : f.playoffsEnd ? "Playoffs end " + formatClockTimeMillis(*f.playoffsEnd)
                                     : "Playoffs end unknown";
    }
    view.divisions.push_back(std::move(row));
  }
  // Starts false for a day without matches; otherwise the loop would have nothing to disprove and
  // an empty day would read as finished. With no projected end either, the day's sentence stays
  // empty.
  bool allDone = !day.matches.empty();
  for (const DayMatch& m : day.matches) allDone = allDone && m.state == MatchState::kDecided;
  view.dayEnd = projected.dayEnd;
  if (allDone) {
    view.day = "Every match is done";
  } else if (projected.dayEnd) {
    view.day = "Day ends " + formatClockTimeMillis(*projected.dayEnd);
  }
  return view;
}

// An empty place on a court is written as null, so the key is present in either case.
void writeLiveCard(JsonWriter& w, std::string_view key, const std::optional<LiveCardView>& card) {
  w.key(key);
  if (!card) {
    w.null();
    return;
  }
  w.beginObject();
  textField(w, "matchId", card->matchId);
  textField(w, "code", card->code);
  flagField(w, "playoff", card->playoff);
  textField(w, "teamA", card->teamA);
  textField(w, "teamB", card->teamB);
  textList(w, "teamAParts", card->teamAParts);
  textList(w, "teamBParts", card->teamBParts);
  textField(w, "scoreLabelA", card->scoreLabelA);
  textField(w, "scoreLabelB", card->scoreLabelB);
  textField(w, "divisionName", card->divisionName);
  textField(w, "matchLabel", card->matchLabel);
  textField(w, "calledAt", card->calledAt);
  w.key("onCourtSince");
  if (card->onCourtSince) {
    w.number(*card->onCourtSince);
  } else {
    w.null();
  }
  textField(w, "elapsed", card->elapsed);
  numberField(w, "amberAfterMinutes", card->amberAfterMinutes);
  numberField(w, "redAfterMinutes", card->redAfterMinutes);
  textField(w, "tone", card->tone);
  w.endObject();
}

// The waitingFor key is written only for the waiting list; rows of the ready list do not have it
// at all.
void writeRow(JsonWriter& w, const QueueRowView& row, bool waiting) {
  w.beginObject();
  textField(w, "matchId", row.matchId);
  textField(w, "code", row.code);
  textField(w, "teams", row.teams);
  textField(w, "divisionName", row.divisionName);
  textField(w, "matchLabel", row.matchLabel);
  textField(w, "plannedTime", row.plannedTime);
  textField(w, "plannedCourt", row.plannedCourt);
  if (waiting) textField(w, "waitingFor", row.waitingFor);
  w.endObject();
}

// A missing value becomes an explicit null, which a reader can tell apart from the number 0.
void writeOptionalNumber(JsonWriter& w, std::string_view key, const std::optional<double>& v) {
  w.key(key);
  if (v) {
    w.number(*v);
  } else {
    w.null();
  }
}

}  // namespace

FinishView finishView(const Tournament& t, const DivisionScope& scope, double now) {
  return finishOf(t, scope, readLiveDay(t, now));
}

// The session must be open, since tournament() dereferences the open record. The scope and the day
// are locals declared before the set and the builder that refer to them, and must remain so.
CourtsView courtsView(const DeskSession& session, double now) {
  const Tournament& t = session.tournament();
  const DivisionScope scope = session.divisionScope();
  const auto ids = scopeIds(scope);
  const LiveDay day = readLiveDay(t, now);
  const ViewBuilder build(t, day);
  CourtsView view;
  view.now = now;
  view.heading = competitionHeading(session);

  // The last result on each court: the latest result instant among the
  // decided matches sent there.
  std::vector<std::size_t> previous(day.courts.size(), kNone);
  // Courts are numbered from 1 while the vector starts at 0, hence the shift by one below. A
  // decided match with no result instant, or with a court number outside the day's courts, is
  // passed over.
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    const DayMatch& m = day.matches[p];
    if (m.state != MatchState::kDecided || !m.resultAt || m.court < 1 ||
        m.court > day.courts.size()) {
      continue;
    }
    std::size_t& last = previous[m.court - 1];
    // Only matches with a result instant are ever stored in previous, so dereferencing the earlier
    // one holds. On equal instants the match later in day.matches wins.
    if (last == kNone || *day.matches[last].resultAt <= *m.resultAt) last = p;
  }
  for (std::size_t c = 0; c < day.courts.size(); ++c) {
    const CourtNow& court = day.courts[c];
    CourtCardView card;
    card.number = static_cast<double>(c + 1);
    card.label = "Court " + std::to_string(c + 1);
    card.inService = court.inService;
    card.serviceLabel = court.inService ? "Out of service" : "Back in service";
    // Only the place on deck has to be empty: a court with a match in play can still be sent the
    // next one, and so is listed among the free courts.
    card.canSend = court.inService && court.onDeck == kNone;
    if (card.canSend) view.freeCourts.push_back(card.number);
    if (court.onCourt != kNone) card.onCourt = build.liveCard(court.onCourt);
    if (court.onDeck != kNone) card.onDeck = build.liveCard(court.onDeck);
    if (previous[c] != kNone) card.previous = build.previous(previous[c]);
    view.courts.push_back(std::move(card));
  }

  const ReadyQueue queue = readyQueue(day);
  // Filtering keeps the queue's order, so the rows appear in the order readyQueue gave them.
  for (std::size_t p : queue.ready) {
    if (inScope(t, ids, day.matches[p])) view.ready.push_back(build.row(p));
  }
  for (const AwaitedMatch& awaited : queue.awaitingCheckIn) {
    if (!inScope(t, ids, day.matches[awaited.match])) continue;
    QueueRowView row = build.row(awaited.match);
    row.waitingFor = "waiting for: ";
    // The separator goes before each name but the first, so two absent teams read "waiting for:
    // Lee / Ng".
    for (std::size_t i = 0; i < awaited.absentTeams.size(); ++i) {
      if (i > 0) row.waitingFor += " / ";
      row.waitingFor += build.teamName(awaited.absentTeams[i]);
    }
    view.waiting.push_back(std::move(row));
  }

  // Counts by state within the scope, so a card may show a match that these numbers leave out.
  for (const DayMatch& m : day.matches) {
    if (!inScope(t, ids, m)) continue;
    switch (m.state) {
      case MatchState::kWaiting:
        ++view.counts.toDo;
        break;
      case MatchState::kOnDeck:
        ++view.counts.onDeck;
        break;
      case MatchState::kOnCourt:
        ++view.counts.onCourt;
        break;
      case MatchState::kDecided:
        ++view.counts.done;
        break;
    }
  }
  // Ready is not a state in the switch above; its count is the length of the scoped list, so it
  // must be taken after that list is filled.
  view.counts.ready = view.ready.size();
  view.countsText =
      counted(view.counts.toDo, "to do") + " · " + counted(view.counts.ready, "ready") + " · " +
      counted(view.counts.onDeck, "on deck") + " · " + counted(view.counts.onCourt, "on court") +
      " · " + counted(view.counts.done, "done");
  view.finish = finishOf(t, scope, day);
  return view;
}

// Writes one complete object, so it can stand alone or follow a key, as it does in
// writeCourtsView.
void writeFinishView(JsonWriter& w, const FinishView& view) {
  w.beginObject();
  w.key("divisions");
  w.beginArray();
  for (const DivisionFinishView& d : view.divisions) {
    w.beginObject();
    textField(w, "divisionId", d.divisionId);
    textField(w, "name", d.name);
    textField(w, "poolPlay", d.poolPlay);
    textField(w, "playoffs", d.playoffs);
    writeOptionalNumber(w, "poolPlayEnd", d.poolPlayEnd);
    writeOptionalNumber(w, "playoffsEnd", d.playoffsEnd);
    w.endObject();
  }
  w.endArray();
  textField(w, "day", view.day);
  writeOptionalNumber(w, "dayEnd", view.dayEnd);
  w.endObject();
}

void writeCourtsView(JsonWriter& w, const CourtsView& view) {
  w.beginObject();
  textField(w, "heading", view.heading);
  w.key("counts");
  w.beginObject();
  numberField(w, "toDo", static_cast<double>(view.counts.toDo));
  numberField(w, "ready", static_cast<double>(view.counts.ready));
  numberField(w, "onDeck", static_cast<double>(view.counts.onDeck));
  numberField(w, "onCourt", static_cast<double>(view.counts.onCourt));
  numberField(w, "done", static_cast<double>(view.counts.done));
  w.endObject();
  textField(w, "countsText", view.countsText);
  w.key("courts");
  w.beginArray();
  for (const CourtCardView& c : view.courts) {
    w.beginObject();
    numberField(w, "number", c.number);
    textField(w, "label", c.label);
    flagField(w, "inService", c.inService);
    textField(w, "serviceLabel", c.serviceLabel);
    flagField(w, "canSend", c.canSend);
    writeLiveCard(w, "onCourt", c.onCourt);
    writeLiveCard(w, "onDeck", c.onDeck);
    w.key("previous");
    if (c.previous) {
      w.beginObject();
      textField(w, "matchId", c.previous->matchId);
      textField(w, "code", c.previous->code);
      textField(w, "teams", c.previous->teams);
      textField(w, "score", c.previous->score);
      textField(w, "resultTime", c.previous->resultTime);
      w.endObject();
    } else {
      w.null();
    }
    w.endObject();
  }
  w.endArray();
  w.key("ready");
  w.beginArray();
  for (const QueueRowView& row : view.ready) writeRow(w, row, false);
  w.endArray();
  w.key("waiting");
  w.beginArray();
  for (const QueueRowView& row : view.waiting) writeRow(w, row, true);
  w.endArray();
  w.key("freeCourts");
  w.beginArray();
  for (double c : view.freeCourts) w.number(c);
  w.endArray();
  w.key("finish");
  writeFinishView(w, view.finish);
  numberField(w, "now", view.now);
  w.endObject();
}

}  // namespace kovarra
