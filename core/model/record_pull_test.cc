#include "core/model/record_pull.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/text/json_read.h"

namespace kovarra {
namespace {

std::string readFixture(const char* name) {
  std::ifstream in(std::string(KOVARRA_SOURCE_DIR "/core/model/testdata/") + name,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The canonical text of a check's answer, or its sentence.
std::string outcome(const Result<Tournament>& t) {
  return t.ok() ? tournamentToJson(t.value(), 2) : "refused: " + t.error();
}

std::string throughTree(std::string_view text) {
  std::optional<boost::json::value> v = parseJson(text);
  return v ? outcome(validateTournament(*v)) : "not JSON";
}

// The pulled answer, or "left to the tree" when the pull reader failed.
std::string throughPull(std::string_view text) {
  JsonPull pull(text);
  std::optional<PulledTournament> read = pullTournament(pull);
  if (!read || !pull.atEnd()) return "left to the tree";
  return outcome(validateTournament(std::move(*read)));
}

const char* const kBase =
    R"({"id":"t1","name":"Open","date":"2025-05-03","location":"","courtCount":4,)"
    R"("createdAt":"a","updatedAt":"b","divisions":[],"teams":[],"pools":[],)"
    R"("poolMemberships":[],"matches":[],"playoffMatches":[],"standingsDraws":{})";

std::string with(const std::string& members) { return std::string(kBase) + members + "}"; }

// The base with `from` replaced by `to`.
std::string changed(std::string_view from, std::string_view to) {
  std::string text = with("");
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(RecordPull, ReadsTheSameRecordsAsTheTree) {
  const std::string fixture = readFixture("unknown_fields.json");
  ASSERT_FALSE(fixture.empty());
  const std::string cases[] = {
      fixture,
      with(""),
      // Extras and mistyped named fields at every level, in stored order.
      with(R"(,"z":[1,{"a":null}],"generation":{"pools":{"d1":{"poolCount":"2","teamIds":["a",3],)"
           R"("poolSizes":[2,2.5e0]},"d2":7},"schedule":{"courtCount":4,"divisions":{"d1":)"
           R"({"pools":[{"id":"p","teamIds":[]}],"startTime":1}}},"x":true})"),
      // List elements that are not objects, and legacy fields upgraded.
      R"({"id":"t","name":"n","date":"d","location":"l","courtCount":2,"createdAt":"c",)"
      R"("updatedAt":"u","divisions":[3,{"id":"d","poolCount":2,"playoffQualifiersPerPool":2}],)"
      R"("teams":["x",null],"pools":[],"poolMemberships":[[]],"matches":[{"scoreA":-0,)"
      R"("scoreB":1.25e2,"courtNumber":12345678901234567890}],"playoffMatches":[{"stage":)"
      R"("Championship","isBye":false}],"standingsDraws":{"k":0.1,"j":"x","l":1e-7}})",
      // Escapes, non-ASCII text and pairs of surrogates.
      with(R"(,"note":"a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00 é 😀")"),
      // Each refusal in its order.
      R"({"name":"n"})",
      R"({"id":" ","name":"n"})",
      R"({"id":"t","name":"n","date":"d","location":3})",
      R"({"id":"t","name":"n","date":"d","location":"","courtCount":1.5})",
      R"({"id":"t","name":"n","date":"d","location":"","courtCount":"4"})",
      R"({"id":"t","name":"n","date":"d","location":"","courtCount":4,"createdAt":"c",)"
      R"("updatedAt":"u","divisions":{}})",
      changed(R"("standingsDraws":{})", R"("standingsDraws":[])"),
      // A lone surrogate among the extras reads as U+FFFD, as the tree reads it.
      with(R"(,"note":"\ud800")"),
  };
  for (const std::string& text : cases) {
    const std::string pulled = throughPull(text);
    EXPECT_NE(pulled, "left to the tree") << text;
    EXPECT_EQ(pulled, throughTree(text)) << text;
  }
}

TEST(RecordPull, LeavesToTheTreeWhatItDoesNotRead) {
  const std::string cases[] = {
      with(R"(,"id":"again")"),                    // a repeated named field
      with(R"(,"z":1,"z":2)"),                     // a repeated extra
      with(R"(,"standingsDraws":{"k":1,"k":2})"),  // a repeated draw
      changed("Open", R"(\ud800)"),                // a lone surrogate in a named field
      with(R"(,"courtCount":1e400)"),              // beyond a double
      with(
          R"(,"z":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])"),
      with(",").substr(0, std::string(kBase).size() + 1) + "}",  // a trailing comma
      R"({"id":"t","teams":[1,]})",
      R"({"id":01})",
      R"({"id":"a)"
      "\x01"
      R"("})",
      R"({"id":"\xff"})",
      R"({"id":"t" "name":"n"})",
      R"({"id":"t",})",
      R"({"z":tru})",
  };
  for (const std::string& text : cases) EXPECT_EQ(throughPull(text), "left to the tree") << text;
}

}  // namespace
}  // namespace kovarra
