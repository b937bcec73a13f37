// The score sheets screen and its document: which matches are listed (the
// scope's scheduled matches of the round filter, by start time then court),
// what the screen shows for them, and the document input the printed sheets
// are drawn from, in the same order.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/documents/score_sheets.h"
#include "core/operations/desk_session.h"
#include "core/text/json_writer.h"

namespace kovarra {

// The listed matches for round filter `round` ("all" or a round number):
// the scope's matches with a start time (of that round), ordered by start
// time as text, then court (missing counts as 0), else as stored.
// REQUIRES: session.isOpen().
std::vector<const Match*> listedScoreSheetMatches(const DeskSession& session,
                                                  std::string_view round);

// What the printed sheets show for `matches`, in their order; matches
// without a start time are skipped.
ScoreSheetsInput scoreSheetsInput(const Tournament& t, const std::vector<const Match*>& matches);

// The score sheets screen for round filter `round`: the header (heading,
// round chooser, print button), the preview cards or the empty panel; with
// `limit`, only the first `limit` preview cards (a long list drawn as it
// scrolls asks for those it draws), and `cardCount` counts them all.
// REQUIRES: session.isOpen().
void writeSheetsView(JsonWriter& w, const DeskSession& session, std::string_view round,
                     std::optional<std::size_t> limit = std::nullopt);

}  // namespace kovarra
