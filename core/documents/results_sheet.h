// The printed final results, for the awards table: on US Letter portrait
// pages, a header with the tournament, its date and the day's counts, then
// one block per division holding its first, second and third place (a team,
// or "to be decided"). A block is never split across pages. Its input is the
// plain model below, built from the final results screen's view.
#pragma once

#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/documents/document_fonts.h"

namespace kovarra {

struct ResultsPlace {
  std::string label;  // "First"
  std::string text;   // the team's name, "to be decided", or "—"
  bool decided = false;
};

struct ResultsBlock {
  std::string divisionName;
  std::string status;  // "Playoffs complete", …
  std::vector<ResultsPlace> places;
};

struct ResultsSheetInput {
  std::string title;           // "{tournament name} results"
  std::string tournamentName;  // printed upper-cased on the first line
  std::string dateLine;        // "{date}" or "{date} · {location}"
  std::string countsLine;      // "24 matches played · 16 teams · 2 divisions"
  std::vector<ResultsBlock> blocks;
};

// The document's bytes; page contents are compressed unless
// `compressContent` is false.
Result<std::string> buildResultsPdf(const DocumentFonts& fonts, const ResultsSheetInput& input,
                                    bool compressContent = true);

}  // namespace kovarra
