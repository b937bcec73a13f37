/*
 * Checks the board window's helpers without opening a window: address encoding, the shape of a
 * request, and the commands its page may run.
 */
#include "host/board_window.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "host/bridge.h"

namespace kovarra::host {
namespace {

TEST(BoardWindow, AddressCarriesTheTournamentEncoded) {
  EXPECT_EQ(boardAddress("t-1_a.b~"), "kovarra://desk/index.html?board=t-1_a.b~");
  // Nothing in an identifier can change the address beyond its query value.
  EXPECT_EQ(boardAddress("a b&c#d/ü"), "kovarra://desk/index.html?board=a%20b%26c%23d%2F%C3%BC");
  EXPECT_EQ(boardAddress(""), "kovarra://desk/index.html?board=");
}

// A number and a missing key must both fail, so an identifier is never converted from another
// type.
TEST(BoardWindow, RequestNamesItsTournamentAsText) {
  const auto read = [](const char* text) {
    return boardRequestTournament(boost::json::parse(text).as_object());
  };
  EXPECT_EQ(read(R"({"tournamentId":"t1"})").value(), "t1");
  EXPECT_FALSE(read(R"({"tournamentId":1})").ok());
  EXPECT_FALSE(read(R"({})").ok());
}

// Opening a board is refused too, so a board page cannot ask for further boards.
TEST(BoardWindow, ItsPageOnlyReads) {
  EXPECT_TRUE(boardMayRun(kLoadCommand));
  EXPECT_TRUE(boardMayRun(kSelectCommand));
  EXPECT_FALSE(boardMayRun(kExecuteCommand));
  EXPECT_FALSE(boardMayRun(kCloseCommand));
  EXPECT_FALSE(boardMayRun(kOpenBoardCommand));
}

}  // namespace
}  // namespace kovarra::host
