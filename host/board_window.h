// The court board window: a second window of the program showing the board
// of one tournament, asked for by the desk's page through its bridge (the
// Court board menu item asks the page, which names its open tournament).
// One board window per tournament; it only reads the store.
#pragma once

#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace kovarra::host {

// The bridge command a page sends to open (or bring forward) a board window:
// {"tournamentId": text}.
inline constexpr std::string_view kOpenBoardCommand = "kovarra:board|open";
// The event the menu item raises on the desk's page.
inline constexpr std::string_view kOpenBoardEvent = "kovarra:open-board";
inline constexpr std::string_view kBoardWindowTitle = "Court board — Kovarra";
inline constexpr int kBoardWindowWidth = 1280;
inline constexpr int kBoardWindowHeight = 720;

// The tournament a board request names; fails when "tournamentId" is not text.
Result<std::string> boardRequestTournament(const boost::json::object& args);

// The board's address for tournament `id` (percent-encoded into the query).
std::string boardAddress(std::string_view id);

// The script that asks a desk page for its open tournament's board.
std::string openBoardRequestScript();

// Whether a board window's page may run `command`: it reads only.
bool boardMayRun(std::string_view command);

}  // namespace kovarra::host
