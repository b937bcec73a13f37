// The operation tests' fixture kit: "Spring Open", the tournament of
// 2025-05-03 that the session tests play, put together from its parts
// (divisions with the day's usual timings, teams, pools and their planned
// matches), the two-division day most of them start from, and a command run
// as the interface sends it.
#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/model/records.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"

namespace kovarra::operations_test {

namespace json = boost::json;

// "Spring Open" on 2025-05-03 with `courtCount` courts, every list empty.
inline json::object springOpen(std::int64_t courtCount = 4) {
  return {{"id", "t"},
          {"name", "Spring Open"},
          {"date", "2025-05-03"},
          {"location", ""},
          {"courtCount", courtCount},
          {"createdAt", "2025-05-01T10:00:00.000Z"},
          {"updatedAt", "2025-05-01T10:00:00.000Z"},
          {"divisions", json::array{}},
          {"teams", json::array{}},
          {"pools", json::array{}},
          {"poolMemberships", json::array{}},
          {"matches", json::array{}},
          {"playoffMatches", json::array{}},
          {"standingsDraws", json::object{}}};
}

// A division starting at `startTime` (local) with one pool playing three
// rounds: 2-minute warm-ups, 13-minute games, 15 minutes' rest.
inline json::object division(std::string_view id, std::string_view name, std::string_view startTime,
                             std::int64_t playoffTeamCount) {
  return {{"id", id},
          {"tournamentId", "t"},
          {"name", name},
          {"startTime", startTime},
          {"poolCount", 1},
          {"poolRoundCount", 3},
          {"warmupMinutes", 2},
          {"gameMinutes", 13},
          {"minimumRestMinutes", 15},
          {"playoffTeamCount", playoffTeamCount}};
}

inline json::object team(std::string_view id, std::string_view divisionId, std::string_view name) {
  return {{"id", id}, {"divisionId", divisionId}, {"name", name}};
}

// Adds `item` to the list `list` of `day`.
inline void add(json::object& day, std::string_view list, json::object item) {
  day.at(list).as_array().push_back(std::move(item));
}

// The pool `poolId` of `divisionId`, holding `teamIds`.
inline void addPool(json::object& day, std::string_view poolId, std::string_view divisionId,
                    std::string_view name, std::initializer_list<std::string_view> teamIds) {
  add(day, "pools", {{"id", poolId}, {"divisionId", divisionId}, {"name", name}, {"sortOrder", 0}});
  for (std::string_view teamId : teamIds) {
    add(day, "poolMemberships", {{"poolId", poolId}, {"teamId", teamId}});
  }
}

// A pool match planned at the instant `start` on `court`, not played yet.
struct PlannedMatch {
  std::string_view id;
  std::int64_t round;
  std::string_view teamA, teamB;
  std::string_view start;
  std::int64_t court;
};

inline void addPlannedMatch(json::object& day, std::string_view divisionId, std::string_view poolId,
                            const PlannedMatch& m) {
  add(day, "matches",
      {{"id", m.id},
       {"divisionId", divisionId},
       {"matchType", "pool"},
       {"poolId", poolId},
       {"roundNumber", m.round},
       {"teamAId", m.teamA},
       {"teamBId", m.teamB},
       {"status", "scheduled"},
       {"scheduledStartTime", m.start},
       {"courtNumber", m.court}});
}

// The day most session tests start from: Open (o1 Aces, o2 Birdies, o3
// Cobras, o4 Dinks; four to the playoffs) and Senior (s1 Eagles, s2 Falcons,
// s3 Gulls, an odd count; two to the playoffs), both starting at 9:00 local
// time; nothing generated yet.
inline json::object openAndSenior() {
  json::object day = springOpen();
  add(day, "divisions", division("open", "Open", "2025-05-03T09:00", 4));
  add(day, "divisions", division("senior", "Senior", "2025-05-03T09:00", 2));
  for (const auto& [id, name] : {std::pair{"o1", "Aces"}, std::pair{"o2", "Birdies"},
                                 std::pair{"o3", "Cobras"}, std::pair{"o4", "Dinks"}}) {
    add(day, "teams", team(id, "open", name));
  }
  for (const auto& [id, name] :
       {std::pair{"s1", "Eagles"}, std::pair{"s2", "Falcons"}, std::pair{"s3", "Gulls"}}) {
    add(day, "teams", team(id, "senior", name));
  }
  return day;
}

// The element of `list` in `day` whose "id" is `id`.
inline json::object& byId(json::object& day, std::string_view list, std::string_view id) {
  for (json::value& v : day.at(list).as_array()) {
    if (v.as_object().at("id").as_string() == id) return v.as_object();
  }
  throw std::out_of_range(std::string(list) + " holds no " + std::string(id));
}

// The record `day` describes; a day that does not validate fails the test
// with its sentence.
inline Tournament record(const json::object& day) {
  Result<Tournament> t = validateTournament(day);
  if (!t.ok()) throw std::invalid_argument(t.error());
  return std::move(t).value();
}

// Runs the command `name` as the interface sends it and answers its JSON.
inline json::object run(DeskSession& s, std::string_view name, const json::object& args = {}) {
  return json::parse(runSessionCommand(s, name, json::serialize(args))).as_object();
}

inline std::string text(const json::value& v) { return std::string(v.as_string()); }

}  // namespace kovarra::operations_test
