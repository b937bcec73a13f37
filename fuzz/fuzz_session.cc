// Drives the desk session with arbitrary commands on an open tournament. The
// input is a list of lines; each line's first byte picks a command from the
// desk's tables (an unknown name is the caller's fault and throws, so names
// come only from the tables) and the rest is its arguments' text (often not an object, or
// an object of the wrong shapes). Every answer must be a JSON object whose
// error, when there is one, is a sentence for the operator; nothing may
// crash or abort, whatever the order of the commands; and after each
// command the snapshot is the writer's text of the open record.
#include <boost/json/parse.hpp>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/record_json.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_answer.h"
#include "core/operations/session_commands.h"

namespace {

namespace json = boost::json;

// Two divisions, seven teams, no pools yet: every command has something to
// work on, and generation commands build the rest.
constexpr std::string_view kFixture = R"({"tournament": {
  "id": "t", "name": "Spring Open", "date": "2025-05-03", "location": "Park", "courtCount": 2,
  "createdAt": "2025-05-01T10:00:00.000Z", "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "open", "tournamentId": "t", "name": "Open", "startTime": "2025-05-03T09:00",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 4},
    {"id": "senior", "tournamentId": "t", "name": "Senior", "startTime": "2025-05-03T08:30",
     "poolCount": 1, "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13,
     "minimumRestMinutes": 15, "playoffTeamCount": 2}],
  "teams": [
    {"id": "o1", "divisionId": "open", "name": "Aces"}, {"id": "o2", "divisionId": "open", "name": "Birdies"},
    {"id": "o3", "divisionId": "open", "name": "Cobras"}, {"id": "o4", "divisionId": "open", "name": "Dinks"},
    {"id": "s1", "divisionId": "senior", "name": "Ann Lee / Bo Park"},
    {"id": "s2", "divisionId": "senior", "name": "Falcons"},
    {"id": "s3", "divisionId": "senior", "name": "Gulls"}],
  "pools": [], "poolMemberships": [], "matches": [], "playoffMatches": [], "standingsDraws": {}
}})";

std::vector<std::string_view> commandNames() {
  std::vector<std::string_view> names;
  for (auto table :
       {kovarra::competitionCommands(), kovarra::setupCommands(), kovarra::playCommands(),
        kovarra::documentCommands(), kovarra::importCommands()}) {
    for (const kovarra::SessionCommand& c : table) names.push_back(c.name);
  }
  return names;
}

kovarra::DeskEnvironment environment() {
  auto counter = std::make_shared<int>(0);
  auto engine = std::make_shared<std::mt19937_64>(7);
  kovarra::DeskEnvironment env;
  env.ids.nowMillis = 1746280800000.0;
  env.ids.random = [counter] { return ++*counter / 1000.0; };
  env.ids.bytes = [counter](std::span<std::uint8_t> out) {
    ++*counter;
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<std::uint8_t>(*counter + i * 7);
    return true;
  };
  env.random = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
  return env;
}

// A sentence for the operator: it starts with a capital and ends with a stop.
bool isSentence(std::string_view s) {
  if (s.empty()) return false;
  const char first = s.front();
  const char last = s.back();
  return first >= 'A' && first <= 'Z' && (last == '.' || last == '?' || last == '!');
}

void check(const std::string& answer) {
  boost::system::error_code ec;
  const json::value v = json::parse(answer, ec);
  if (ec || !v.is_object()) std::abort();
  const json::value* error = v.get_object().if_contains("error");
  if (!error || !error->is_string()) std::abort();
  const std::string_view text = error->get_string();
  if (!text.empty() && !isSentence(text)) std::abort();
}

// The snapshot, written through the session's text cache, is the writer's
// text of the open record after every command.
void checkSnapshot(const kovarra::DeskSession& session) {
  const std::string snapshot = kovarra::sessionSnapshot(session);
  if (!session.isOpen()) {
    if (!snapshot.empty()) std::abort();
    return;
  }
  if (snapshot != kovarra::tournamentToJson(session.tournament())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string_view> names = commandNames();
  kovarra::DeskSession session(environment());
  check(kovarra::runSessionCommand(session, "open", kFixture));

  std::string_view input(reinterpret_cast<const char*>(data), size);
  int commands = 0;
  while (!input.empty() && commands++ < 64) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.empty()) continue;
    const std::string_view name = names[static_cast<std::uint8_t>(line.front()) % names.size()];
    const std::string_view args = line.substr(1);
    (void)kovarra::sessionQuestion(session, name, args);
    check(kovarra::runSessionCommand(session, name, args));
    checkSnapshot(session);
  }
  return 0;
}
