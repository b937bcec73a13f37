/*
 * Tests that a tournament record keeps its content and field order on the way from JSON text to
 * typed records and back. Whole tournaments go through validateTournament and tournamentToJson,
 * while single teams and matches are read with readTeam or readMatch and placed in an otherwise
 * default Tournament. Those cases search the output for one compact object, so the text around it
 * does not matter.
 */
#include "core/model/record_json.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <fstream>
#include <sstream>

#include "core/model/validate.h"

namespace kovarra {
namespace {

namespace json = boost::json;

std::string readFixture(const char* name) {
  // Binary mode keeps line ends as stored, which the byte-for-byte comparison depends on.
  std::ifstream in(std::string(KOVARRA_SOURCE_DIR "/core/model/testdata/") + name,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RecordJson, UnknownFieldsAtEveryLevelSurviveReadValidateWriteByteForByte) {
  const std::string text = readFixture("unknown_fields.json");
  // A file that could not be opened reads as empty text, so this stops the test before the parser
  // sees it.
  ASSERT_FALSE(text.empty());
  Result<Tournament> t = validateTournament(json::parse(text));
  ASSERT_TRUE(t.ok()) << t.error();
  // Key order and spacing are compared too, so the fixture itself has to be in the form the writer
  // gives at indent 2.
  EXPECT_EQ(tournamentToJson(t.value(), 2), text);
}

TEST(RecordJson, CompactAndIndentedFormsHoldTheSameRecord) {
  const std::string text = readFixture("unknown_fields.json");
  Result<Tournament> t = validateTournament(json::parse(text));
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(json::parse(tournamentToJson(t.value(), 0)), json::parse(text));
  EXPECT_EQ(tournamentToJson(t.value(), 0).find('\n'), std::string::npos);
}

TEST(RecordJson, MistypedKnownFieldIsKeptAndTypedValueWinsOnceSet) {
  Team team = readTeam(json::parse(R"({"id":"x","name":42,"divisionId":"d"})"));
  EXPECT_FALSE(team.name.has_value());
  Tournament t;
  t.teams.push_back(team);
  // The number 42 is held among the extras, so name comes out after divisionId although it was
  // stored before it.
  EXPECT_NE(tournamentToJson(t).find(R"({"id":"x","divisionId":"d","name":42})"),
            std::string::npos);
  t.teams[0].name = "Ana";
  const std::string out = tournamentToJson(t);
  EXPECT_NE(out.find(R"({"id":"x","divisionId":"d","name":"Ana"})"), std::string::npos) << out;
}

TEST(RecordJson, FieldsAreWrittenInRecordOrderWhateverTheStoredOrder) {
  Match m = readMatch(json::parse(R"({"scoreB":3,"extra":1,"id":"m","scoreA":11})"));
  Tournament t;
  t.matches.push_back(m);
  EXPECT_NE(tournamentToJson(t).find(R"({"id":"m","scoreA":11,"scoreB":3,"extra":1})"),
            std::string::npos);
}

// A number beyond double range used to be written as null in its field's
// place, then read back as a mistyped value and moved after the named
// fields: the second write differed from the first.
TEST(RecordJson, OverflowingNumberIsWrittenTheSameOnEveryRoundTrip) {
  Match m = readMatch(json::parse(R"({"id":"m","courtNumber":1e400,"scoreA":11})"));
  EXPECT_FALSE(m.courtNumber.has_value());
  Tournament t;
  // The second pass goes through validateTournament, which refuses blank settings; the default
  // location and court count already pass.
  t.id = t.name = t.date = t.createdAt = t.updatedAt = "x";
  t.matches.push_back(m);
  const std::string once = tournamentToJson(t);
  EXPECT_NE(once.find(R"({"id":"m","scoreA":11,"courtNumber":null})"), std::string::npos) << once;
  Result<Tournament> again = validateTournament(json::parse(once));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(tournamentToJson(again.value()), once);
}

TEST(RecordJson, NewTournamentListsItsFieldsInRecordOrder) {
  Tournament t;
  t.id = "t";
  t.name = "N";
  t.date = "2025-05-03";
  t.createdAt = t.updatedAt = "2025-05-03T14:00:00.000Z";
  // The schedule inside stays unset and has no member in the expected text, while the empty pools
  // object is written.
  t.generation = GenerationBaseline{};
  t.generation->pools = DivisionKeyed<PoolGenerationBaseline>{};
  EXPECT_EQ(tournamentToJson(t),
            R"({"id":"t","name":"N","date":"2025-05-03","location":"","courtCount":4,)"
            R"("createdAt":"2025-05-03T14:00:00.000Z","updatedAt":"2025-05-03T14:00:00.000Z",)"
            R"("divisions":[],"teams":[],"pools":[],"poolMemberships":[],"matches":[],)"
            R"("playoffMatches":[],"standingsDraws":{},"generation":{"pools":{}}})");
}

}  // namespace
}  // namespace kovarra
