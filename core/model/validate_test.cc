/*
 * Feeds JSON values and in-memory records to the tournament check and compares the exact sentences
 * it answers, so a reworded sentence or a changed order of checks fails here. Each test but the
 * one on non-objects starts from the same valid record and changes a few fields. The legacy
 * upgrades are reached through validateTournament as well, so these tests also prove that the
 * check applies them: upgraded divisions are compared as written JSON text, playoff matches field
 * by field.
 */
#include "core/model/validate.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <string>

#include "core/model/record_json.h"

namespace kovarra {
namespace {

namespace json = boost::json;

// Parses anew on each call, so a test may erase or overwrite fields without touching another case.
// The record must stay valid as it stands: a case that adds one fault relies on there being no
// other.
json::object validRecord() {
  return json::parse(R"({
    "id": "t1", "name": "Spring Open", "date": "2025-05-03", "location": "",
    "courtCount": 4, "createdAt": "2025-05-03T14:00:00.000Z",
    "updatedAt": "2025-05-03T14:00:00.000Z", "divisions": [], "teams": [], "pools": [],
    "poolMemberships": [], "matches": [], "playoffMatches": [], "standingsDraws": {}
  })")
      .as_object();
}

// One change to the valid record and the sentence it must give. A field set to null and a field
// that is absent are separate cases, which is why location is listed both ways.
struct FaultCase {
  const char* field;
  json::value replacement;  // null kind with `remove` means: remove the field
  bool remove;
  const char* message;
};

TEST(ValidateTournament, EachFaultGivesItsSentence) {
  // Text of spaces alone counts as missing, and so does an id of the wrong kind, such as 7.
  // Location only has to be text. The court count must be a whole number above zero, so 2.5, 0, -3
  // and the text "4" all fail.
  const FaultCase cases[] = {
      {"id", nullptr, true, "Tournament export is missing an id."},
      {"id", "   ", false, "Tournament export is missing an id."},
      {"id", 7, false, "Tournament export is missing an id."},
      {"name", "   ", false, "Tournament export is missing a name."},
      {"date", "", false, "Tournament export is missing a date."},
      {"location", nullptr, true, "Tournament export has invalid location."},
      {"location", nullptr, false, "Tournament export has invalid location."},
      {"courtCount", 2.5, false, "Tournament export has invalid court count."},
      {"courtCount", 0, false, "Tournament export has invalid court count."},
      {"courtCount", -3, false, "Tournament export has invalid court count."},
      {"courtCount", "4", false, "Tournament export has invalid court count."},
      {"courtCount", nullptr, true, "Tournament export has invalid court count."},
      {"createdAt", " ", false, "Tournament export is missing createdAt."},
      {"updatedAt", nullptr, true, "Tournament export is missing updatedAt."},
      {"divisions", json::object(), false, "Tournament export has invalid divisions."},
      {"teams", nullptr, true, "Tournament export has invalid teams."},
      {"pools", "[]", false, "Tournament export has invalid pools."},
      {"poolMemberships", nullptr, false, "Tournament export has invalid pool memberships."},
      {"matches", 1, false, "Tournament export has invalid matches."},
      {"playoffMatches", nullptr, true, "Tournament export has invalid playoff matches."},
      {"standingsDraws", json::array(), false, "Tournament export has invalid standings draws."},
      {"standingsDraws", nullptr, false, "Tournament export has invalid standings draws."},
  };
  for (const FaultCase& c : cases) {
    // A fresh record for each case keeps it to one fault, so the sentence can only come from the
    // field named in the case.
    json::object record = validRecord();
    if (c.remove) {
      record.erase(c.field);
    } else {
      record[c.field] = c.replacement;
    }
    Result<Tournament> result = validateTournament(json::value(record));
    // Stops the test if the record passed, because the next check reads the error.
    ASSERT_FALSE(result.ok()) << c.field;
    EXPECT_EQ(result.error(), c.message) << c.field << " = " << json::serialize(c.replacement);
  }
}

TEST(ValidateTournament, ChecksRunInOrderSoTheFirstFaultIsReported) {
  // Three faults at once: the missing name is checked before the court count and the standings
  // draws, so its sentence alone comes back.
  json::object record = validRecord();
  record.erase("name");
  record["courtCount"] = 0;
  record["standingsDraws"] = json::array();
  EXPECT_EQ(validateTournament(json::value(record)).error(),
            "Tournament export is missing a name.");
}

TEST(ValidateTournament, RefusesValuesThatAreNotObjects) {
  // One text for each JSON kind other than an object.
  for (const char* text : {"[]", "null", "3", "\"t\"", "true"}) {
    EXPECT_EQ(validateTournament(json::parse(text)).error(),
              "Tournament export must contain a tournament object.")
        << text;
  }
}

TEST(ValidateTournament, AcceptsEmptyLocationAndWholeCourtCountWrittenWithAPoint) {
  json::object record = validRecord();
  // The JSON value holds 4.0 as a floating-point number, so passing depends on the value being
  // whole and not on how it was stored.
  record["courtCount"] = 4.0;
  Result<Tournament> result = validateTournament(json::value(record));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value().location, "");
  // The comma in the searched text matters: it shows the count is written as 4, since 4.0 would
  // have a point after the 4.
  EXPECT_EQ(tournamentToJson(result.value()).find("\"courtCount\":4,") != std::string::npos, true);
}

TEST(ValidateTournament, RecordWithoutGenerationIsValid) {
  // The check leaves an absent generation absent. Filling it in is left to DeskSession::open,
  // which completes the baselines.
  Result<Tournament> result = validateTournament(json::value(validRecord()));
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.value().generation.has_value());
}

TEST(ValidateTournament, InMemoryRecordWithEmptyDateFailsItsFirstSave) {
  Result<Tournament> read = validateTournament(json::value(validRecord()));
  ASSERT_TRUE(read.ok());
  // A record in memory can break the rules after it was read, so it is checked again. The date is
  // restored before the court count is spoiled, because the date is checked first and would hide
  // the second fault.
  Tournament t = read.value();
  t.date = "";
  EXPECT_EQ(validateTournament(t).error(), "Tournament export is missing a date.");
  t.date = "2025-05-03";
  t.courtCount = 1.5;
  EXPECT_EQ(validateTournament(t).error(), "Tournament export has invalid court count.");
}

TEST(UpgradeLegacyDivision, QualifiersPerPoolBecomeTeamCount) {
  // With 2 qualifiers and 3 pools the team count is 6. A pool count that is absent or is text
  // counts as one pool, giving 2. A numeric playoffTeamCount of 4 is kept, but the text "x" is
  // replaced by 1 times 2. Qualifiers given as text yield no team count and are still dropped.
  struct Case {
    const char* division;
    const char* expected;
  } cases[] = {
      {R"({"id":"d","poolCount":3,"playoffQualifiersPerPool":2})",
       R"({"id":"d","poolCount":3,"playoffTeamCount":6})"},
      {R"({"id":"d","playoffQualifiersPerPool":2})", R"({"id":"d","playoffTeamCount":2})"},
      {R"({"id":"d","poolCount":"3","playoffQualifiersPerPool":2})",
       R"({"id":"d","playoffTeamCount":2,"poolCount":"3"})"},
      {R"({"id":"d","playoffTeamCount":4,"playoffQualifiersPerPool":1})",
       R"({"id":"d","playoffTeamCount":4})"},
      {R"({"id":"d","playoffTeamCount":"x","playoffQualifiersPerPool":1,"poolCount":2})",
       R"({"id":"d","poolCount":2,"playoffTeamCount":2})"},
      {R"({"id":"d","playoffQualifiersPerPool":"2"})", R"({"id":"d"})"},
  };
  for (const Case& c : cases) {
    json::object record = validRecord();
    record["divisions"] = json::array{json::parse(c.division)};
    Result<Tournament> result = validateTournament(json::value(record));
    ASSERT_TRUE(result.ok());
    const std::string text = tournamentToJson(result.value());
    // The match is on exact text, so key order counts too: a numeric poolCount is written before
    // playoffTeamCount, one given as text after it.
    EXPECT_NE(text.find(std::string("\"divisions\":[") + c.expected + "]"), std::string::npos)
        << c.division << " gave " << text;
  }
}

TEST(UpgradeLegacyPlayoffMatch, RenamesChampionshipOnly) {
  json::object record = validRecord();
  // The third element is a bare number. It must keep its place in the list and be held verbatim,
  // not dropped or refused.
  record["playoffMatches"] =
      json::parse(R"([{"id":"p1","stage":"Championship"},{"id":"p2","stage":"Third Place"}, 5])");
  Result<Tournament> result = validateTournament(json::value(record));
  ASSERT_TRUE(result.ok());
  const auto& matches = result.value().playoffMatches;
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].stage, "Finals");
  EXPECT_EQ(matches[1].stage, "Third Place");
  ASSERT_TRUE(matches[2].verbatim.has_value());
}

}  // namespace
}  // namespace kovarra
