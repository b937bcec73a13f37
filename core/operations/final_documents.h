// The inputs of the two documents of the day's end, built from the open
// tournament: the printed final results (the final results screen's view,
// one block per division) and the printed brackets (the playoffs screen's
// bracket divisions: every one with playoff matches in all-divisions mode,
// in start-time order, else the current division).
#pragma once

#include "core/documents/bracket_sheet.h"
#include "core/documents/results_sheet.h"
#include "core/operations/desk_session.h"
#include "core/operations/podiums_view.h"

namespace kovarra {

// The results document's input from the screen's view.
ResultsSheetInput resultsSheetInput(const Tournament& t, const PodiumsView& view);

// The brackets document's input. REQUIRES: session.isOpen().
BracketSheetInput bracketSheetInput(const DeskSession& session);

}  // namespace kovarra
