/*
 * Checks the result card's state with one table of cases, each pairing a stored result, or none,
 * with a typed draft, or none. A loop builds the match, asks for its card and compares the fields
 * of the state. The case name is attached to each expectation, so a failure says which row broke.
 */
#include "core/operations/result_card.h"

#include <gtest/gtest.h>

namespace kovarra {
namespace {

// Status and scores are set together: a pair gives a completed match with both scores, no pair a
// scheduled match with both scores unset. The card needs the status and the scores before it
// treats a result as stored.
Match match(std::optional<std::pair<double, double>> stored) {
  Match m;
  m.id = "m1";
  m.status = stored ? "completed" : "scheduled";
  if (stored) {
    m.scoreA = stored->first;
    m.scoreB = stored->second;
  }
  return m;
}

TEST(ResultCardState, SaysCompletedOnlyOverTheStoredResult) {
  struct Case {
    const char* name;
    std::optional<std::pair<double, double>> stored;
    std::optional<PoolScoreDraft> draft;
    std::string boxA, boxB;
    bool completed, unsaved;
    // The expected hint line; the underscore keeps it apart from the stored pair above.
    std::string stored_;
  };
  // Shared by the rows where the draft differs from 11 – 7; the hint shows the stored scores, not
  // the typed ones.
  const std::string kept = "Saved result: 11 – 7. Press Escape to bring it back.";
  const Case cases[] = {
      {"no result, no draft", {}, {}, "", "", false, false, ""},
      {"stored, no draft", {{11, 7}}, {}, "11", "7", true, false, ""},
      {"stored, draft equal to it",
       {{11, 7}},
       PoolScoreDraft{"11", "7", ""},
       "11",
       "7",
       true,
       false,
       ""},
      {"stored, draft saved in another form",
       {{11, 7}},
       PoolScoreDraft{"11", "07", ""},
       "11",
       "07",
       true,
       false,
       ""},
      // Regression: a refused pair over a stored result read "Completed".
      {"stored, tied draft",
       {{11, 7}},
       PoolScoreDraft{"9", "9", "A match must have one final winner."},
       "9",
       "9",
       false,
       true,
       kept},
      {"stored, half-typed draft",
       {{11, 7}},
       PoolScoreDraft{"11", "", ""},
       "11",
       "",
       false,
       true,
       kept},
      {"stored, draft not a number",
       {{11, 7}},
       PoolScoreDraft{"1.5", "7", "Enter two non-negative whole-number scores."},
       "1.5",
       "7",
       false,
       true,
       kept},
      // Typed but not saved yet: the card says so until the pair is saved.
      {"no result, refused draft",
       {},
       PoolScoreDraft{"5", "5", "A match must have one final winner."},
       "5",
       "5",
       false,
       true,
       ""},
      {"no result, half-typed draft", {}, PoolScoreDraft{"11", "", ""}, "11", "", false, true, ""},
      {"no result, whole pair typed",
       {},
       PoolScoreDraft{"9", "11", ""},
       "9",
       "11",
       false,
       true,
       "Not saved yet. Press Enter to save."},
      {"no result, draft emptied again", {}, PoolScoreDraft{"", "", ""}, "", "", false, false, ""},
  };
  for (const Case& c : cases) {
    const Match m = match(c.stored);
    // A row without a draft passes a null pointer, which is how the card is told to show the
    // stored scores.
    const ResultCardState card = resultCardState(m, c.draft ? &*c.draft : nullptr);
    EXPECT_EQ(card.boxA, c.boxA) << c.name;
    EXPECT_EQ(card.boxB, c.boxB) << c.name;
    EXPECT_EQ(card.completed, c.completed) << c.name;
    EXPECT_EQ(card.unsaved, c.unsaved) << c.name;
    EXPECT_EQ(card.stored, c.stored_) << c.name;
    // The message is expected to come through from the draft unchanged. The card does not work one
    // out itself, so each row supplies the text it wants to see.
    EXPECT_EQ(card.message, c.draft ? c.draft->message : "") << c.name;
  }
}

}  // namespace
}  // namespace kovarra
