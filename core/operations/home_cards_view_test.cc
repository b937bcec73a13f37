// The home screen's cards as the "homeCards" command answers them.
// These tests run with TZ=America/Chicago (set by the test runner).
#include "core/operations/home_cards_view.h"

#include <gtest/gtest.h>

#include "core/operations/setup_views_test_support.h"

namespace kovarra {
namespace {

using namespace setup_fixture;

TEST(HomeCardsView, HomeCardsKeepTheListOrderWithCountsAndDate) {
  DeskSession s(environment());
  json::value other = json::parse(kDesk);
  other.as_object()["id"] = "t2";
  other.as_object()["name"] = "Fall Classic";
  other.as_object()["date"] = "2025-11-02";
  other.as_object()["courtCount"] = 1;
  other.as_object()["divisions"] = json::array{};
  other.as_object()["teams"] = json::array{};
  json::object cards =
      run(s, "homeCards", {{"tournaments", json::array{other, json::parse(kDesk), 7}}});
  EXPECT_EQ(cards.at("data"), json::parse(R"([
  {"id": "t2", "date": "Nov 2, 2025", "name": "Fall Classic", "location": "Riverside Courts",
   "divisions": "0 divisions", "teams": "0 teams", "courts": "1 courts"},
  {"id": "t", "date": "May 3, 2025", "name": "Spring Open!", "location": "Riverside Courts",
   "divisions": "3 divisions", "teams": "4 teams", "courts": "4 courts"}])"));
}

}  // namespace
}  // namespace kovarra
