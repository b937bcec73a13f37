/*
 * Compares what the score boxes hold with what the match has stored, and derives the card's flags
 * and its hint from that comparison.
 */
#include "core/operations/result_card.h"

#include "core/model/match_state.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

std::string scoreText(const Number& score) { return score ? formatJsNumber(*score) : ""; }

}  // namespace

ResultCardState resultCardState(const Match& match, const PoolScoreDraft* draft) {
  ResultCardState card;
  const bool stored = isDecided(match) && match.scoreA && match.scoreB;
  card.boxA = draft ? draft->scoreA : scoreText(match.scoreA);
  card.boxB = draft ? draft->scoreB : scoreText(match.scoreB);
  card.message = draft ? draft->message : "";
  if (draft) {
    const std::optional<double> a = readPoolScore(draft->scoreA);
    const std::optional<double> b = readPoolScore(draft->scoreB);
    // Over a stored result the comparison is by number, not by text: "07" against a stored 7 is no
    // change, while an unreadable box counts as one. With nothing stored, any typed text counts.
    card.unsaved = stored ? !a || !b || *a != *match.scoreA || *b != *match.scoreB
                          : !draft->scoreA.empty() || !draft->scoreB.empty();
  }
  card.completed = isDecided(match) && !card.unsaved;
  if (card.unsaved && stored) {
    card.stored = "Saved result: " + scoreText(match.scoreA) + " – " + scoreText(match.scoreB) +
                  ". Press Escape to bring it back.";
  } else if (card.unsaved && poolScoreMessage(draft->scoreA, draft->scoreB).empty() &&
             !draft->scoreA.empty() && !draft->scoreB.empty()) {
    card.stored = "Not saved yet. Press Enter to save.";
  }
  return card;
}

}  // namespace kovarra
