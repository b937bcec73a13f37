// What the Court desk shows: one card per court 1…courtCount with the match
// on court (its time on court, turning amber past its division's warm-up +
// game minutes and red past 1.5 times that), the match on deck and the last
// result on it; the Ready now list and the matches waiting for check-in; the
// counts to do · ready · on deck · on court · done for the division scope;
// and the projected finish per division and for the day. The overview shows
// the same finish. Everything is worked out at the instant the desk passes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/projection.h"
#include "core/operations/desk_session.h"
#include "core/text/json_writer.h"

namespace kovarra {

// A match on a court card.
struct LiveCardView {
  std::string matchId;
  std::string code;
  bool playoff = false;
  std::vector<std::string> teamAParts;
  std::vector<std::string> teamBParts;
  std::string teamA;
  std::string teamB;
  std::string scoreLabelA;  // "<team> score"
  std::string scoreLabelB;
  std::string divisionName;
  std::string matchLabel;              // "Pool A · Round 2" or the stage
  std::string calledAt;                // "9:05 AM"
  std::optional<double> onCourtSince;  // milliseconds, while on court
  std::string elapsed;                 // time on court at the view's instant, "12:05"
  double amberAfterMinutes = 0;        // warm-up + game
  double redAfterMinutes = 0;          // 1.5 times that
  std::string tone;                    // "", "amber" or "red"
};

struct PreviousView {
  std::string matchId;
  std::string code;
  std::string teams;  // "<team A> vs <team B>"
  std::string score;  // "11 – 7"
  std::string resultTime;
};

struct CourtCardView {
  double number = 0;
  std::string label;  // "Court 3"
  bool inService = true;
  std::string serviceLabel;  // "Out of service" or "Back in service"
  bool canSend = false;      // in service, nothing on deck
  std::optional<LiveCardView> onCourt;
  std::optional<LiveCardView> onDeck;
  std::optional<PreviousView> previous;
};

struct QueueRowView {
  std::string matchId;
  std::string code;
  std::string teams;
  std::string divisionName;
  std::string matchLabel;
  std::string plannedTime;   // "9:30 AM", empty without a plan
  std::string plannedCourt;  // "C3", empty without a plan
  std::string waitingFor;    // "waiting for: Lee / Ng" (waiting list only)
};

struct CourtCounts {
  std::size_t toDo = 0, ready = 0, onDeck = 0, onCourt = 0, done = 0;
};

struct DivisionFinishView {
  std::string divisionId;
  std::string name;
  std::string poolPlay;  // "Pool play ends 1:40 PM", "Pool play done"
  std::string playoffs;  // "Playoffs end 3:10 PM", "Playoffs done", empty without a bracket
  std::optional<double> poolPlayEnd;
  std::optional<double> playoffsEnd;
};

struct FinishView {
  std::vector<DivisionFinishView> divisions;  // the scope's divisions with matches
  std::string day;                            // "Day ends 3:10 PM", "Every match is done"
  std::optional<double> dayEnd;
};

struct CourtsView {
  std::string heading;  // "All Divisions" or the division's name
  CourtCounts counts;
  std::string countsText;  // "12 to do · 4 ready · 2 on deck · 3 on court · 40 done"
  std::vector<CourtCardView> courts;
  std::vector<QueueRowView> ready;
  std::vector<QueueRowView> waiting;
  std::vector<double> freeCourts;
  FinishView finish;
  double now = 0;
};

// The Court desk at instant `now`.
CourtsView courtsView(const DeskSession& session, double now);

// The projected finish of the scope's divisions and the day at `now`.
FinishView finishView(const Tournament& t, const DivisionScope& scope, double now);

void writeCourtsView(JsonWriter& w, const CourtsView& view);
void writeFinishView(JsonWriter& w, const FinishView& view);

}  // namespace kovarra
