// The setup screens' test fixture: a desk session over a small tournament
// of three divisions (Women stored first with three teams, two of them in
// Pool A; Mixed with one team, starting first; Juniors with no start time
// and no teams), and the commands run as the interface sends them.
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <string>
#include <string_view>

#include "core/engine/pools_test_support.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"

namespace kovarra::setup_fixture {

namespace json = boost::json;

constexpr double kNow = 1746280800000.0;  // 2025-05-03T14:00:00.000Z

inline DeskEnvironment environment() {
  DeskEnvironment env{countingIds(), seededSource(3)};
  env.ids.nowMillis = kNow;
  return env;
}

// Women (stored first, starting 10:00) has three teams, two of them in
// Pool A; Mixed (starting 8:00) has one team; Juniors has no start time and
// no teams.
constexpr const char* kDesk = R"({
  "id": "t", "name": "Spring Open!", "date": "2025-05-03", "location": "Riverside Courts",
  "courtCount": 4, "createdAt": "2025-05-01T10:00:00.000Z",
  "updatedAt": "2025-05-01T10:00:00.000Z",
  "divisions": [
    {"id": "d1", "name": "Women", "startTime": "2025-05-03T10:00:00", "poolCount": 1,
     "poolRoundCount": 3, "warmupMinutes": 2, "gameMinutes": 13, "minimumRestMinutes": 15,
     "playoffTeamCount": 2},
    {"id": "d2", "name": "Mixed", "startTime": "2025-05-03T08:00", "poolCount": 2},
    {"id": "d3", "name": "Juniors", "startTime": ""}],
  "teams": [{"id": "w1", "divisionId": "d1", "name": "Ann / Bo"},
            {"id": "m1", "divisionId": "d2", "name": "Marta / Lee"},
            {"id": "w2", "divisionId": "d1", "name": "Cat / Di"},
            {"id": "w3", "divisionId": "d1", "name": "Eve / Flo"}],
  "pools": [{"id": "pw", "divisionId": "d1", "name": "Pool A", "sortOrder": 0}],
  "poolMemberships": [{"poolId": "pw", "teamId": "w1"}, {"poolId": "pw", "teamId": "w2"}],
  "matches": [], "playoffMatches": [], "standingsDraws": {},
  "generation": {"pools": {"d1": {"poolCount": 1, "teamIds": ["w1", "w2"], "poolSizes": [2]}}}
})";

inline Tournament desk() { return validateTournament(json::parse(kDesk)).value(); }

inline json::object run(DeskSession& s, std::string_view name, const json::object& args = {}) {
  return json::parse(runSessionCommand(s, name, json::serialize(args))).as_object();
}

inline std::string text(const json::value& v) { return std::string(v.as_string()); }

// The session with the desk tournament open.
inline DeskSession opened(Tournament t = desk()) {
  DeskSession s(environment());
  s.open(std::move(t));
  return s;
}

}  // namespace kovarra::setup_fixture
