// What a pool match's result card says about its scores. The boxes show the
// typed pair while the match has a draft, else the stored scores. The card
// reads "Completed" only when the stored result is what the boxes show; while
// a typed pair differs from the stored result (it is still being typed, was
// refused, or is half typed), the card says the pair is not saved yet, and
// shows the stored result when there is one.
#pragma once

#include <string>

#include "core/model/records.h"
#include "core/operations/play_operations.h"

namespace kovarra {

struct ResultCardState {
  std::string boxA;
  std::string boxB;
  // The stored result is complete and the boxes show it.
  bool completed = false;
  // The boxes show a pair that differs from the stored result (with no
  // stored result: any typed score).
  bool unsaved = false;
  // While unsaved: "Saved result: 11 – 7. Press Escape to bring it back.";
  // with no stored result, "Not saved yet. Press Enter to save." for a whole,
  // valid pair, else empty.
  std::string stored;
  // The draft's card message ("A match must have one final winner.", ...).
  std::string message;
};

// The card of pool match `match` with its draft, if any.
ResultCardState resultCardState(const Match& match, const PoolScoreDraft* draft);

}  // namespace kovarra
