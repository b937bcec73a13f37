/*
 * Tests which repeated ids are reported and which repeats are let through. The cases start from
 * one valid JSON record, alter its lists as a tree, and pass it through validateTournament, so the
 * search runs on records as reading produces them.
 */
#include "core/model/repeated_ids.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>

#include "core/model/validate.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// One of each kind, every id unique; each case repeats one list's first element.
constexpr const char* kRecord = R"({
  "id": "t1", "name": "Spring Open", "date": "2025-05-03", "location": "", "courtCount": 4,
  "createdAt": "2025-05-03T14:00:00.000Z", "updatedAt": "2025-05-03T14:00:00.000Z",
  "divisions": [{"id": "d1", "name": "Women"}, {"id": "d2", "name": "Men"}],
  "teams": [{"id": "w1", "divisionId": "d1", "name": "Ann / Bo"},
            {"id": "w2", "divisionId": "d1", "name": "Cat / Di"}],
  "pools": [{"id": "p1", "divisionId": "d1", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "p1", "teamId": "w1"}, {"poolId": "p1", "teamId": "w1"}],
  "matches": [{"id": "m1", "divisionId": "d1", "matchType": "pool", "poolId": "p1",
               "roundNumber": 1, "teamAId": "w1", "teamBId": "w2", "status": "scheduled"}],
  "playoffMatches": [{"id": "f1", "divisionId": "d1", "matchType": "playoff", "roundNumber": 1,
                      "status": "pending", "stage": "Final", "bracketPosition": 1}],
  "standingsDraws": {}
})";

// Appends a copy of the list's first element to its end, so divisions becomes d1, d2, d1. An empty
// name leaves the record unchanged. The named list must exist and hold at least one element.
Tournament withRepeat(const char* list) {
  json::object o = json::parse(kRecord).as_object();
  if (*list) {
    json::array& items = o.at(list).as_array();
    items.push_back(items.front());
  }
  // value() is taken without asking ok(), so the base record has to pass validation; repeated ids
  // do not make it fail.
  return validateTournament(json::value(o)).value();
}

TEST(RepeatedIdentifiers, EachKindIsNamedWithTheRepeatedId) {
  const struct {
    const char* list;
    const char* sentence;
  } cases[] = {
      {"divisions", "This backup cannot be restored: more than one division has the id \"d1\"."},
      {"teams", "This backup cannot be restored: more than one team has the id \"w1\"."},
      {"pools", "This backup cannot be restored: more than one pool has the id \"p1\"."},
      {"matches", "This backup cannot be restored: more than one pool match has the id \"m1\"."},
      {"playoffMatches",
       "This backup cannot be restored: more than one playoff match has the id \"f1\"."},
  };
  for (const auto& c : cases) {
    // Only one list is altered per case, so the sentence must name that list's kind and the id of
    // its first element.
    EXPECT_EQ(repeatedIdentifierSentence(withRepeat(c.list)), c.sentence) << c.list;
  }
}

TEST(RepeatedIdentifiers, UniqueIdsRepeatedMembershipsAndVerbatimElementsPass) {
  // Memberships carry no id of their own; a repeated pair is not an identifier.
  EXPECT_EQ(repeatedIdentifierSentence(withRepeat("")), std::nullopt);

  // Two equal numbers are added because one alone could not show that elements kept verbatim are
  // left out of the comparison.
  json::object o = json::parse(kRecord).as_object();
  o.at("divisions").as_array().push_back(7);
  o.at("divisions").as_array().push_back(7);
  EXPECT_EQ(repeatedIdentifierSentence(validateTournament(json::value(o)).value()), std::nullopt);
}

}  // namespace
}  // namespace kovarra
