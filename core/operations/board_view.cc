/*
 * Builds what the court board shows at one instant and writes it as JSON. The live day is read
 * once; results come from it first, because the phase depends on them, and the phase then decides
 * which courts, upcoming matches and podiums appear. While the view is built, nextChangeAt is
 * pulled down to the earliest moment at which the clock, a running match's minutes or a podium
 * would change. Paging is computed last, from the courts actually listed, and the writer relies on
 * it for the page labels.
 */
#include "core/operations/board_view.h"

#include <algorithm>
#include <cmath>

#include "core/engine/live_day.h"
#include "core/model/dates.h"
#include "core/operations/board_podium.h"
#include "core/operations/display.h"
#include "core/operations/view_scope.h"
#include "core/operations/view_writing.h"
#include "core/text/js_number.h"

namespace kovarra {

namespace {

constexpr double kMinute = 60000.0;

// Names matches for the board: teams, division and label, looked up once.
class Namer {
 public:
  // Keeps a reference to the tournament, which must outlive the namer.
  explicit Namer(const Tournament& t) : t_(t), teams_(t) {}

  // d.index counts within playoffMatches or matches depending on d.playoff, so the flag has to be
  // checked before the index is used. Only the pool branch sets a time, and only when a planned
  // start exists.
  BoardMatch operator()(const DayMatch& d) const {
    BoardMatch m;
    m.matchId = std::string(d.id);
    if (d.playoff) {
      const PlayoffMatch& p = t_.playoffMatches[d.index];
      m.teamA = teams_(p.teamAId);
      m.teamB = teams_(p.teamBId);
      m.label = divisionOf(p.divisionId) + " · " + matchLabel(p);
    } else {
      const Match& p = t_.matches[d.index];
      m.teamA = teams_(p.teamAId);
      m.teamB = teams_(p.teamBId);
      m.label = divisionOf(p.divisionId) + " · " + matchLabel(t_, p);
      if (d.plannedStart) m.time = formatClockTimeMillis(*d.plannedStart);
    }
    return m;
  }

  std::string divisionOf(const Text& id) const { return divisionName(t_, id.value_or("")); }

 private:
  const Tournament& t_;
  TeamNames teams_;
};

// The winner is set only when both scores exist and differ: 21 to 18 gives "A", while a tie or a
// missing score leaves it as it was. A missing score is shown as empty text, not as 0.
template <class M>
void scoresOf(const M& m, BoardResult& r) {
  r.scoreA = m.scoreA ? formatJsNumber(*m.scoreA) : "";
  r.scoreB = m.scoreB ? formatJsNumber(*m.scoreB) : "";
  if (m.scoreA && m.scoreB && *m.scoreA != *m.scoreB) r.winner = *m.scoreA > *m.scoreB ? "A" : "B";
}

// The latest results that came in with an instant, newest first (a bye
// has no result to show).
std::vector<BoardResult> latestResults(const Tournament& t, const LiveDay& day, const Namer& name) {
  std::vector<std::size_t> decided;
  for (std::size_t p = 0; p < day.matches.size(); ++p) {
    const DayMatch& d = day.matches[p];
    // The test for resultAt also protects the comparison below, which reads it without checking.
    if (d.state == MatchState::kDecided && d.resultAt && !d.teamA.empty() && !d.teamB.empty()) {
      decided.push_back(p);
    }
  }
  // Results with the same instant are ordered by position, later first, which keeps the order the
  // same from one call to the next.
  const auto newer = [&](std::size_t a, std::size_t b) {
    return *day.matches[a].resultAt != *day.matches[b].resultAt
               ? *day.matches[a].resultAt > *day.matches[b].resultAt
               : a > b;
  };
  // Only the part that will be shown is sorted; the rest stays in no particular order and is cut
  // off.
  const std::size_t shown = std::min(decided.size(), kBoardResults);
  std::partial_sort(decided.begin(), decided.begin() + static_cast<std::ptrdiff_t>(shown),
                    decided.end(), newer);
  decided.resize(shown);

  std::vector<BoardResult> out;
  for (std::size_t p : decided) {
    const DayMatch& d = day.matches[p];
    const BoardMatch m = name(d);
    BoardResult r;
    r.matchId = m.matchId;
    r.teamA = m.teamA;
    r.teamB = m.teamB;
    r.label = m.label;
    r.time = formatClockTimeMillis(*d.resultAt);
    if (d.playoff) {
      scoresOf(t.playoffMatches[d.index], r);
    } else {
      scoresOf(t.matches[d.index], r);
    }
    r.announcement = "Result: " + r.teamA + " " + r.scoreA + ", " + r.teamB + " " + r.scoreB +
                     ". " + r.label + ".";
    out.push_back(std::move(r));
  }
  return out;
}

// Whole minutes from `since` to `now`, never below zero.
double minutesSince(double since, double now) {
  // 3 minutes 59 seconds count as 3. A start later than now, as when clocks differ, gives 0.
  return std::max(0.0, std::floor((now - since) / kMinute));
}

// Each division's places, once decided, in stored order.
std::vector<std::pair<const Division*, FinalPlaces>> decidedPlaces(const Tournament& t,
                                                                   const RandomSource& random) {
  // The pointers lead into t.divisions, so the list is valid only while the tournament is
  // unchanged. boardView uses one such list for both the podiums and their leaving times, so
  // random ties are not settled twice.
  std::vector<std::pair<const Division*, FinalPlaces>> out;
  for (const Division& d : t.divisions) {
    if (std::optional<FinalPlaces> places = finalPlaces(t, d, random)) {
      out.emplace_back(&d, std::move(*places));
    }
  }
  return out;
}

std::vector<BoardPodium> podiumsOf(
    const Tournament& t, const std::vector<std::pair<const Division*, FinalPlaces>>& decided,
    double now, bool everyOne) {
  std::vector<BoardPodium> out;
  const TeamNames teams(t);
  for (const auto& [division, found] : decided) {
    const Division& d = *division;
    const FinalPlaces* places = &found;
    // The window includes the deciding instant and excludes its end, matching the leaving time in
    // boardView. A podium without an instant, or with one still ahead, is not recent and shows
    // only when everyOne is set.
    const bool recent = places->decidedAt && now - *places->decidedAt >= 0 &&
                        now - *places->decidedAt < kBoardPodiumMinutes * kMinute;
    if (!everyOne && !recent) continue;
    BoardPodium podium;
    // finalPlaces returns nothing for a division without an id, so the id is present here.
    podium.divisionId = *d.id;
    podium.heading = d.name.value_or("") + " podium";
    const std::pair<const char*, const std::string*> rows[] = {
        {"1st", &places->first}, {"2nd", &places->second}, {"3rd", &places->third}};
    for (const auto& [place, team] : rows) {
      // An empty identifier means the place is undecided or cannot be taken, and its row is left
      // out.
      if (!team->empty()) podium.places.push_back(BoardPlace{place, teams(*team)});
    }
    out.push_back(std::move(podium));
  }
  return out;
}

BoardView frame(double now) {
  BoardView view;
  view.clock = formatClockTimeMillis(now);
  // This is the next full minute, strictly after now: 125000 gives 180000, and so does exactly
  // 120000.
  view.nextChangeAt = (std::floor(now / kMinute) + 1) * kMinute;
  return view;
}

}  // namespace

// Courts, results and podiums stay empty, but the frame still sets the clock and the next change,
// so the board can keep time.
BoardView missingBoardView(double now) {
  BoardView view = frame(now);
  view.phase = "missing";
  view.following = "Court board";
  view.message = "The tournament this board follows is not stored on this computer.";
  return view;
}

BoardView boardView(const Tournament& t, double now, const RandomSource& random) {
  BoardView view = frame(now);
  view.tournamentId = t.id;
  view.tournamentName = t.name;
  view.following = "Court board · " + t.name;
  view.date = formatTournamentDate(t.date);

  const LiveDay day = readLiveDay(t, now);
  const Namer name(t);
  view.results = latestResults(t, day, name);

  bool anyLive = false;
  bool anyLeft = false;
  for (const DayMatch& d : day.matches) {
    // A match on deck is enough to count as live, even before one is on court.
    anyLive = anyLive || d.state == MatchState::kOnDeck || d.state == MatchState::kOnCourt;
    anyLeft = anyLeft || d.state != MatchState::kDecided;
  }
  if (day.matches.empty()) {
    view.phase = "empty";
    view.message = "No matches are scheduled yet.";
  } else if (!anyLeft) {
    view.phase = "finished";
    view.message = "Every match has been played.";
  } else if (!anyLive && view.results.empty()) {
    view.phase = "planned";
  } else {
    view.phase = "live";
  }
  const auto decided = decidedPlaces(t, random);
  // Once every match is played, all decided podiums stay up whatever their age.
  view.podiums = podiumsOf(t, decided, now, view.phase == "finished");

  // The matches still waiting, per planned court, in planned order.
  std::vector<std::vector<std::size_t>> planned(day.courts.size());
  for (std::size_t p : plannedOrder(day)) {
    const DayMatch& d = day.matches[p];
    if (d.state != MatchState::kWaiting || d.playoff) continue;
    const double c = d.plannedCourt;
    // Planned courts count from 1, so court 3 goes to planned[2]. The range is tested before the
    // cast because a negative, NaN or too large value must not become an index; a match with such
    // a court, or a fractional one, is not listed under any court.
    if (c >= 1 && c <= static_cast<double>(day.courts.size()) && std::floor(c) == c) {
      planned[static_cast<std::size_t>(c) - 1].push_back(p);
    }
  }

  if (view.phase != "empty" && view.phase != "finished") {
    for (std::size_t c = 0; c < day.courts.size(); ++c) {
      const CourtNow& now_ = day.courts[c];
      BoardCourt court;
      court.number = std::to_string(c + 1);
      court.name = "Court " + court.number;
      if (!now_.inService) court.status = "Out of service";
      if (now_.onCourt != kNone) {
        const DayMatch& d = day.matches[now_.onCourt];
        court.onCourt = name(d);
        // Without a recorded instant the match counts from now, so it shows 0 min.
        const double since = d.onCourtAt.value_or(now);
        const double minutes = minutesSince(since, now);
        court.onCourtFor = formatJsNumber(minutes) + " min";
        // The minutes turn over at the match's own second, not the clock's. On court since 30000
        // with now at 130000 gives 1 min and a change at 150000, before the clock's at 180000.
        view.nextChangeAt =
            std::min(view.nextChangeAt, std::max(since, since + (minutes + 1) * kMinute));
      }
      if (now_.onDeck != kNone) court.onDeck = name(day.matches[now_.onDeck]);
      // In the planned phase each court lists several matches, even when out of service. Later a
      // court names one upcoming match, and only if it is in service with nobody on deck.
      const std::size_t wanted = view.phase == "planned"           ? kBoardPlannedPerCourt
                                 : court.onDeck || !now_.inService ? 0
                                                                   : 1;
      for (std::size_t i = 0; i < planned[c].size() && court.next.size() < wanted; ++i) {
        court.next.push_back(name(day.matches[planned[c][i]]));
      }
      view.courts.push_back(std::move(court));
    }
  }

  // A podium leaving the board is a change of its own.
  if (view.phase != "finished") {
    for (const auto& [division, places] : decided) {
      if (!places.decidedAt) continue;
      const double leaves = *places.decidedAt + kBoardPodiumMinutes * kMinute;
      // A leaving time already reached is skipped; taking it would put the next change in the
      // past.
      if (leaves > now) view.nextChangeAt = std::min(view.nextChangeAt, leaves);
    }
  }

  const std::size_t count = view.courts.size();
  // Up to the limit all courts share one page; above it they are split. The count is rounded up:
  // 10 courts in pages of 4 give (10 + 3) / 4 = 3 pages. With no courts the size is 0, and the
  // test avoids dividing by it.
  view.pageSize = count > kBoardCourtsOnOneScreen ? kBoardCourtsPerPage : count;
  view.pageCount = view.pageSize == 0 ? 0 : (count + view.pageSize - 1) / view.pageSize;
  return view;
}

// Pages count from 0. With 10 courts in pages of 4, page 2 starts at 9 and ends at the smaller of
// 10 and 12, giving "Courts 9–10 of 10". A single page needs no label.
std::string pageLabel(const BoardView& view, std::size_t page) {
  if (view.pageCount <= 1) return "";
  const std::size_t first = page * view.pageSize + 1;
  const std::size_t last = std::min(view.courts.size(), first + view.pageSize - 1);
  return "Courts " + std::to_string(first) + "–" + std::to_string(last) + " of " +
         std::to_string(view.courts.size());
}

namespace {

void writeMatch(JsonWriter& w, const BoardMatch& m) {
  w.beginObject();
  textField(w, "matchId", m.matchId);
  textField(w, "teamA", m.teamA);
  textField(w, "teamB", m.teamB);
  textField(w, "label", m.label);
  textField(w, "time", m.time);
  w.endObject();
}

// The key is written even without a match, so a reader finds null instead of a missing field.
void writeMatchOrNull(JsonWriter& w, std::string_view key, const std::optional<BoardMatch>& m) {
  w.key(key);
  if (m) {
    writeMatch(w, *m);
  } else {
    w.null();
  }
}

}  // namespace

// Every begin must be closed in the same nesting, and each key must come directly before its
// value. Fields with nothing to say are written as empty text, so the set of keys is the same in
// every phase.
void writeBoardView(JsonWriter& w, const BoardView& view) {
  w.beginObject();
  textField(w, "phase", view.phase);
  textField(w, "tournamentId", view.tournamentId);
  textField(w, "tournamentName", view.tournamentName);
  textField(w, "following", view.following);
  textField(w, "date", view.date);
  textField(w, "clock", view.clock);
  textField(w, "message", view.message);
  w.key("courts");
  w.beginArray();
  for (const BoardCourt& c : view.courts) {
    w.beginObject();
    textField(w, "number", c.number);
    textField(w, "name", c.name);
    textField(w, "status", c.status);
    writeMatchOrNull(w, "onCourt", c.onCourt);
    textField(w, "onCourtFor", c.onCourtFor);
    writeMatchOrNull(w, "onDeck", c.onDeck);
    w.key("next");
    w.beginArray();
    for (const BoardMatch& m : c.next) writeMatch(w, m);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  numberField(w, "pageSize", static_cast<double>(view.pageSize));
  numberField(w, "pageCount", static_cast<double>(view.pageCount));
  numberField(w, "pageSeconds", view.pageSeconds);
  w.key("pageLabels");
  w.beginArray();
  // There is one label per page, so a board with a single page gets a list holding one empty text.
  for (std::size_t p = 0; p < view.pageCount; ++p) w.string(pageLabel(view, p));
  w.endArray();
  w.key("results");
  w.beginArray();
  for (const BoardResult& r : view.results) {
    w.beginObject();
    textField(w, "matchId", r.matchId);
    textField(w, "teamA", r.teamA);
    textField(w, "teamB", r.teamB);
    textField(w, "scoreA", r.scoreA);
    textField(w, "scoreB", r.scoreB);
    textField(w, "winner", r.winner);
    textField(w, "label", r.label);
    textField(w, "time", r.time);
    textField(w, "announcement", r.announcement);
    w.endObject();
  }
  w.endArray();
  w.key("podiums");
  w.beginArray();
  for (const BoardPodium& p : view.podiums) {
    w.beginObject();
    textField(w, "divisionId", p.divisionId);
    textField(w, "heading", p.heading);
    w.key("places");
    w.beginArray();
    for (const BoardPlace& place : p.places) {
      w.beginObject();
      textField(w, "place", place.place);
      textField(w, "team", place.team);
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
  // An instant in milliseconds, on the same scale as the `now` given to boardView.
  numberField(w, "nextChangeAt", view.nextChangeAt);
  // The fixed wording travels in an object of its own, since names such as "onCourt" and "next"
  // are also keys of each court.
  w.key("words");
  w.beginObject();
  textField(w, "onCourt", view.onCourtWord);
  textField(w, "onDeck", view.onDeckWord);
  textField(w, "next", view.nextWord);
  textField(w, "free", view.freeWord);
  textField(w, "results", view.resultsHeading);
  textField(w, "podiums", view.podiumsHeading);
  w.endObject();
  w.endObject();
}

}  // namespace kovarra
