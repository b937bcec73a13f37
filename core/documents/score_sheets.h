// The score sheets document: one paper sheet per scheduled match, two to a US
// Letter portrait page with a light cut line between them, each showing the
// court and start time, the two team names with a line for each score, and a
// footer naming the division and the match, with the match's code at its
// right end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/documents/document_fonts.h"
#include "core/documents/pdf_kit.h"

namespace kovarra {

// What one sheet prints, worked out from the match before drawing.
struct ScoreSheet {
  std::string court;  // "Court 3", or "Court -"
  std::string time;   // "9:05 AM"
  std::string teamA;  // trimmed name, or "TBD"
  std::string teamB;
  std::string footer;  // "{division} - {match label}"
  std::string code;    // the match code, printed at the footer line's right end; may be empty
};

// The document's input: its title and the sheets in print order.
struct ScoreSheetsInput {
  std::string title;  // "{tournament name} score sheets"
  std::vector<ScoreSheet> sheets;
};

// How a team name is set: its lines, their size and the distance from one
// line's top to the next.
struct TeamNameLayout {
  std::vector<std::string> lines;
  double size = 18;
  double lineGap = 23;
};

// Fits a team name into the 376-pt name column in `font`: one line at the
// largest size from 18 down to 14 that holds it whole; else one line per
// player (split at " / ") when each fits at 18; else one line at 14 cut with
// an ellipsis. Three or more player lines are set smaller and closer so the
// name stays inside its own band.
TeamNameLayout fitTeamName(PdfFont font, std::string_view name);

// The document's bytes; page contents are compressed unless
// `compressContent` is false (kept for measuring the difference).
Result<std::string> buildScoreSheetsPdf(const DocumentFonts& fonts, const ScoreSheetsInput& input,
                                        bool compressContent = true);

}  // namespace kovarra
