// A match's state: where a pool or playoff match stands in the day. The
// stored `status` says whether its result is in ("scheduled" or
// "completed"); the optional live fields beside the plan say whether it has
// been called to a court (on deck) or has gone on court. Every rule that asks
// about a match's state asks one of the predicates here; nothing else
// compares status texts.
#pragma once

#include <string>
#include <string_view>

#include "core/model/records.h"

namespace kovarra {

// The stored status words.
inline constexpr std::string_view kStatusScheduled = "scheduled";
inline constexpr std::string_view kStatusCompleted = "completed";

// Where a match stands in the live day.
enum class MatchState {
  kWaiting,  // not decided, not called to a court
  kOnDeck,   // called to a court, not yet started there
  kOnCourt,  // playing on a court
  kDecided,  // its result is in (or a bye decided it)
};

// Whether the match's result is in (status "completed"). Pool and playoff
// matches alike.
template <class M>
bool isDecided(const M& m) {
  return m.status == kStatusCompleted;
}

// Whether the match is still to be played (status "scheduled" exactly).
template <class M>
bool isScheduled(const M& m) {
  return m.status == kStatusScheduled;
}

template <class M>
void markDecided(M& m) {
  m.status = std::string(kStatusCompleted);
}

template <class M>
void markScheduled(M& m) {
  m.status = std::string(kStatusScheduled);
}

// Whether a pool match's result counts in its pool's standings: decided,
// both teams named and two different scores stored.
inline bool countsForStandings(const Match& m) {
  return isDecided(m) && m.teamAId && m.teamBId && m.scoreA && m.scoreB && *m.scoreA != *m.scoreB;
}

// Whether a playoff match can take a result now: still scheduled and both
// of its teams known.
inline bool isPlayable(const PlayoffMatch& m) { return isScheduled(m) && m.teamAId && m.teamBId; }

// The match's live state, from its status and its live fields.
template <class M>
MatchState matchState(const M& m) {
  if (isDecided(m)) return MatchState::kDecided;
  if (m.onCourtAt) return MatchState::kOnCourt;
  if (m.calledAt) return MatchState::kOnDeck;
  return MatchState::kWaiting;
}

// Whether the match holds a court now: on deck or on court.
template <class M>
bool holdsCourt(const M& m) {
  const MatchState s = matchState(m);
  return s == MatchState::kOnDeck || s == MatchState::kOnCourt;
}

// Records that the match's result came in at `instant` (UTC instant text):
// its time on court ends there and its court is free. A result corrected
// later keeps the instant of the first.
template <class M>
void recordResultInstant(M& m, const std::string& instant) {
  if (!m.resultAt) m.resultAt = instant;
}

// Sends an on-deck or on-court match back to the queue: its court and its
// call and start instants are cleared.
template <class M>
void takeBackFromCourt(M& m) {
  m.liveCourtNumber.reset();
  m.calledAt.reset();
  m.onCourtAt.reset();
}

// Forgets everything the live day recorded of the match.
template <class M>
void clearLiveState(M& m) {
  takeBackFromCourt(m);
  m.resultAt.reset();
}

}  // namespace kovarra
