// A command's answer written into a caller's writer, as the WebAssembly
// module writes it (one writer for every answer, characters beyond ASCII
// escaped): each answer is ASCII alone and the same JSON value as the
// answer's canonical text.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <string_view>

#include "core/engine/bracket_test_support.h"
#include "core/operations/session_commands.h"

namespace kovarra {
namespace {

namespace json = boost::json;

DeskEnvironment environment() { return {testing::sequentialIds(), testing::seededRandom(11)}; }

// Names with two-, three- and four-byte characters beside quotes,
// backslashes and control characters.
constexpr const char* kOpen = R"({"tournament": {
  "id": "t", "name": "C\u00f4te \u2014 Open", "date": "2025-05-03", "location": "\u0141\u00f3d\u017a",
  "courtCount": 2, "createdAt": "2025-05-01T10:00:00.000Z", "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "d", "tournamentId": "t", "name": "Mixed \u2014 3.5", "startTime": "2025-05-03T09:00",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 2}],
  "teams": [
    {"id": "a", "divisionId": "d", "name": "Nguy\u1ec5n / Dvo\u0159\u00e1k"},
    {"id": "b", "divisionId": "d", "name": "\ud83c\udfd3 \"Ace\" \u00e9\\"},
    {"id": "c", "divisionId": "d", "name": "Tab\t\u00c9\u0001\u00f1"},
    {"id": "e", "divisionId": "d", "name": "Plain Team"}],
  "pools": [], "poolMemberships": [], "matches": [], "playoffMatches": [], "standingsDraws": {}
}})";

bool allAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

TEST(RunSessionCommand, AnswersIntoAnAsciiWriterTheValueOfItsCanonicalText) {
  struct Step {
    std::string_view name;
    std::string_view args;
    bool fails = false;
  };
  const Step steps[] = {
      {"open", kOpen},
      {"navigateTo", R"({"section": "pools"})"},
      {"generatePools", "{}"},
      {"navigateTo", R"({"section": "standings"})"},
      {"standingsView", "{}"},
      {"renameTeam", R"({"teamId": "e", "name": "Zo\u00eb \ud83c\udfd3"})"},
      {"standingsView", "{}"},
      {"backupFile", "{}"},
      {"standingsView", "[]", true},  // malformed arguments: the answer carries the sentence
  };
  // Two sessions drawing the same values: one answers texts, the other
  // writes into one ASCII writer, reused from answer to answer.
  DeskSession canonical(environment());
  DeskSession escaped(environment());
  JsonWriter out(0, JsonCharacters::kAsciiEscapes);
  for (const Step& step : steps) {
    const std::string text = runSessionCommand(canonical, step.name, step.args);
    runSessionCommand(escaped, step.name, step.args, out);
    const std::string_view ascii = out.view();
    EXPECT_TRUE(allAscii(ascii)) << step.name << ": " << ascii;
    const json::value answer = json::parse(text);
    EXPECT_EQ(json::parse(ascii), answer) << step.name;
    EXPECT_EQ(answer.at("error").as_string().empty(), !step.fails) << step.name << ": " << text;
  }
  EXPECT_FALSE(allAscii(runSessionCommand(canonical, "standingsView", "{}")));
}

}  // namespace
}  // namespace kovarra
