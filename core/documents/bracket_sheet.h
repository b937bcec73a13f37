// The printed playoff brackets: each division's bracket drawn as a tree on
// US Letter landscape pages, one round per column from the first round to
// the champion, with the seed labels of the first round, the team names and
// the scores as played, and blank lines and score boxes to fill in by hand
// for the matches still to play; the third-place match sits under the final.
// A bracket of up to 32 places fits one page; a larger one is printed in
// parts of 32 places each, then a page from the round where those parts meet
// to the champion. Its input is the plain model below, built from the
// division's playoff matches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/documents/document_fonts.h"

namespace kovarra {

struct BracketSide {
  std::string name;   // the team's name; empty while it is not known
  std::string seed;   // the seed label of a first-round team, else empty
  std::string score;  // as played, else empty
  bool winner = false;
  bool bye = false;  // no team will ever take this side ("BYE")
};

struct BracketMatchBox {
  BracketSide a;
  BracketSide b;
  bool played = false;  // decided with scores
  bool toPlay = false;  // to be played: its scores are written in by hand
};

struct BracketTree {
  std::string divisionName;
  std::string countsLine;           // "8 teams · 3 of 7 matches played"
  std::vector<std::string> stages;  // each round's name, first round first
  // Round r holds 2^(rounds − 1 − r) matches by bracket position.
  std::vector<std::vector<BracketMatchBox>> rounds;
  std::optional<BracketMatchBox> thirdPlace;
  std::string champion;  // the final's winner, once decided
};

struct BracketSheetInput {
  std::string title;           // "{tournament name} brackets"
  std::string tournamentName;  // printed upper-cased on the first line
  std::string dateLine;        // "{date}" or "{date} · {location}"
  std::vector<BracketTree> trees;
};

// The most rounds one page shows: 32 places.
inline constexpr std::size_t kRoundsPerPage = 5;

// The document's bytes; page contents are compressed unless
// `compressContent` is false. REQUIRES: each tree's rounds are complete.
Result<std::string> buildBracketsPdf(const DocumentFonts& fonts, const BracketSheetInput& input,
                                     bool compressContent = true);

}  // namespace kovarra
