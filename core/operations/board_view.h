// The court board: what the players see on a screen in the hall, read from
// the open tournament at one instant and never changing it. Per court its
// number, the match on court (teams, division · round or stage, minutes on
// court), the match on deck, and the next planned match there; a strip of
// the latest results; the podium of each division whose final was decided
// in the last half hour (core/engine/podium.h). Before anything is live the courts list their next
// planned matches by time; once nothing is left to play the board shows
// every podium. More than 16 courts are shown 12 at a time, a page every 12
// seconds, the page chosen from the instant itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/model/identifier.h"
#include "core/model/records.h"
#include "core/text/json_writer.h"

namespace kovarra {

// Courts that fit on one screen; more are paged.
inline constexpr std::size_t kBoardCourtsOnOneScreen = 16;
inline constexpr std::size_t kBoardCourtsPerPage = 12;
inline constexpr double kBoardPageSeconds = 12;
// How long a decided final's podium stays on the board while play goes on.
inline constexpr double kBoardPodiumMinutes = 30;
// How many results the strip shows, and planned matches a court lists
// before anything is live.
inline constexpr std::size_t kBoardResults = 6;
inline constexpr std::size_t kBoardPlannedPerCourt = 3;

// A match as the board names it.
struct BoardMatch {
  std::string matchId;
  std::string teamA;  // team names, "TBD" while unknown
  std::string teamB;
  std::string label;  // "Open · Pool A · Round 2", "Open · Semifinals"
  std::string time;   // planned matches: the planned start ("9:30 AM")
};

struct BoardCourt {
  std::string number;  // "3"
  std::string name;    // "Court 3"
  std::string status;  // "Out of service", or empty
  std::optional<BoardMatch> onCourt;
  std::string onCourtFor;  // "12 min" on court
  std::optional<BoardMatch> onDeck;
  std::vector<BoardMatch> next;  // planned for this court, still waiting
};

struct BoardResult {
  std::string matchId;
  std::string teamA;
  std::string teamB;
  std::string scoreA;
  std::string scoreB;
  std::string winner;  // "A", "B" or empty
  std::string label;
  std::string time;          // when the result came in
  std::string announcement;  // the sentence a screen reader hears
};

struct BoardPlace {
  std::string place;  // "1st"
  std::string team;
};

struct BoardPodium {
  std::string divisionId;
  std::string heading;  // "<division> podium"
  std::vector<BoardPlace> places;
};

struct BoardView {
  // "missing" (no tournament), "empty" (nothing scheduled), "planned"
  // (nothing live yet), "live", "finished" (nothing left to play).
  std::string phase;
  std::string tournamentId;
  std::string tournamentName;
  std::string following;  // "Court board · <tournament>"
  std::string date;
  std::string clock;  // the local time at the instant
  std::string message;
  std::vector<BoardCourt> courts;
  std::size_t pageSize = 0;  // courts per page
  std::size_t pageCount = 0;
  double pageSeconds = kBoardPageSeconds;
  std::vector<BoardResult> results;  // newest first
  std::vector<BoardPodium> podiums;
  // The instant the board's clocks next change (milliseconds): read it again then.
  double nextChangeAt = 0;
  // The board's fixed words.
  std::string onCourtWord = "On court";
  std::string onDeckWord = "On deck";
  std::string nextWord = "Next";
  std::string freeWord = "Free";
  std::string resultsHeading = "Latest results";
  std::string podiumsHeading = "Podiums";
};

// The board of tournament `t` at instant `now` (milliseconds); `random`
// settles a standings tie a podium needs that no recorded draw settles (the
// board reads only, so nothing is recorded).
BoardView boardView(const Tournament& t, double now, const RandomSource& random);

// The board when no tournament is open (the one it follows is not stored).
BoardView missingBoardView(double now);

// The label of page `page` (0-based) of a paged board: "Courts 13–24 of 24".
std::string pageLabel(const BoardView& view, std::size_t page);

void writeBoardView(JsonWriter& w, const BoardView& view);

}  // namespace kovarra
