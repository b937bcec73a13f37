// The tournament record: one Tournament holds everything about one event —
// its settings, divisions, teams, pools, pool memberships, pool matches,
// playoff matches, the draws that settled standings ties, and the baselines
// that tell what regenerating would change. It is the unit of storage, of
// backup and of every change made at the desk.
//
// Every record keeps what it does not know. Fields the system does not name,
// and named fields whose stored value has another type than the one the
// system uses, are kept in `extra` in their stored order and written back
// after the named fields, so a record passes unchanged through reading,
// validation and writing. An element of a list that is not an object at all
// is kept whole in `verbatim`. Named fields are optional because a stored
// record may lack them; only the tournament's own settings are guaranteed by
// validation (see validate.h). Numbers are doubles, as they are in the
// browser that shares these records.
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovarra {

using Text = std::optional<std::string>;
using Number = std::optional<double>;

// Whether two JSON values are the same text: the same kinds, the same
// numbers, and objects with the same members in the same order (Boost.JSON's
// own == takes objects' members in any order).
bool sameJson(const boost::json::value& a, const boost::json::value& b);
bool sameJson(const boost::json::object& a, const boost::json::object& b);

// Members shared by every record: what the system does not know of it.
struct RecordExtras {
  // Unknown or mistyped fields, in stored order.
  boost::json::object extra;
  // Set when the stored list element was not an object; written back as is.
  std::optional<boost::json::value> verbatim;

  // Records compare equal only when they write the same text: every record
  // type's defaulted == ends here, with its kept extras compared in order.
  bool operator==(const RecordExtras& other) const;
};

struct Division : RecordExtras {
  Text id;
  Text tournamentId;
  Text name;
  Text startTime;  // local date-time "YYYY-MM-DDTHH:MM", may be empty
  Number poolCount;
  Number poolRoundCount;
  Number warmupMinutes;
  Number gameMinutes;
  Number minimumRestMinutes;
  Number playoffTeamCount;

  bool operator==(const Division&) const = default;
};

struct Team : RecordExtras {
  Text id;
  Text divisionId;
  Text name;
  // The instant the team was marked present at the desk; absent while it is
  // not (and in every tournament that never uses check-in).
  Text checkedInAt;

  bool operator==(const Team&) const = default;
};

struct Pool : RecordExtras {
  Text id;
  Text divisionId;
  Text name;
  Number sortOrder;

  bool operator==(const Pool&) const = default;
};

struct PoolMembership : RecordExtras {
  Text poolId;
  Text teamId;

  bool operator==(const PoolMembership&) const = default;
};

// A pool-play match.
struct Match : RecordExtras {
  Text id;
  Text divisionId;
  Text matchType;  // "pool"
  Text poolId;
  Number roundNumber;
  Text teamAId;
  Text teamBId;
  Text status;              // "scheduled" or "completed" (see match_state.h)
  Text scheduledStartTime;  // UTC instant, set with courtNumber
  Number courtNumber;
  Number scoreA;
  Number scoreB;
  // Live state beside the plan, all optional (see match_state.h): the court
  // the match was sent to, the instants it was called there (on deck), went
  // on court, and had its result entered.
  Number liveCourtNumber;
  Text calledAt;
  Text onCourtAt;
  Text resultAt;

  bool operator==(const Match&) const = default;
};

// A bracket match.
struct PlayoffMatch : RecordExtras {
  Text id;
  Text divisionId;
  Text matchType;  // "playoff"
  Number roundNumber;
  Text status;
  Text stage;
  Number bracketPosition;
  Text teamAId;
  Text teamBId;
  Text placeholderA;
  Text placeholderB;
  std::optional<bool> isBye;
  Text sourceMatchAId;
  Text sourceMatchBId;
  Text winnerAdvancesToId;
  Text winnerSlot;
  Text loserAdvancesToId;
  Text loserSlot;
  Text winnerId;
  Number scoreA;
  Number scoreB;
  // Live state beside the plan, all optional (see match_state.h): the court
  // the match was sent to, the instants it was called there (on deck), went
  // on court, and had its result entered.
  Number liveCourtNumber;
  Text calledAt;
  Text onCourtAt;
  Text resultAt;

  bool operator==(const PlayoffMatch&) const = default;
};

// One recorded draw: a tie-break key and the number drawn for it in [0, 1).
struct Draw {
  std::string key;
  double value = 0;

  bool operator==(const Draw&) const = default;
};

// The draws that settled standings ties, in the order they were recorded.
// Entries whose value is not a number are kept in `extra`.
struct StandingsDraws {
  std::vector<Draw> draws;
  boost::json::object extra;

  // The draw recorded under `key`, if any.
  std::optional<double> find(std::string_view key) const;
  // Records a draw under a new key. REQUIRES: !find(key).
  void add(std::string key, double value);
  bool empty() const { return draws.empty() && extra.empty(); }
  bool operator==(const StandingsDraws& other) const {
    return draws == other.draws && sameJson(extra, other.extra);
  }
};

// What a division's pools were generated from.
struct PoolGenerationBaseline : RecordExtras {
  Number poolCount;
  std::optional<std::vector<std::string>> teamIds;
  std::optional<std::vector<double>> poolSizes;

  bool operator==(const PoolGenerationBaseline&) const = default;
};

struct PoolLayoutEntry : RecordExtras {
  Text id;
  Number sortOrder;
  std::optional<std::vector<std::string>> teamIds;

  bool operator==(const PoolLayoutEntry&) const = default;
};

// A division as it stood when the schedule was generated.
struct DivisionScheduleBaseline : RecordExtras {
  Number poolCount;
  Number poolRoundCount;
  Text startTime;
  Number warmupMinutes;
  Number gameMinutes;
  Number minimumRestMinutes;
  std::optional<std::vector<std::string>> teamIds;
  std::optional<std::vector<PoolLayoutEntry>> pools;

  bool operator==(const DivisionScheduleBaseline&) const = default;
};

// An object keyed by division id, in stored key order.
template <class T>
struct DivisionKeyed {
  std::vector<std::pair<std::string, T>> entries;
  // Keys whose value is not an object.
  boost::json::object extra;

  const T* find(std::string_view key) const {
    for (const auto& [k, v] : entries) {
      if (k == key) return &v;
    }
    return nullptr;
  }
  // Sets the entry for `key`, replacing one that exists.
  void set(const std::string& key, T value) {
    for (auto& [k, v] : entries) {
      if (k == key) {
        v = std::move(value);
        return;
      }
    }
    extra.erase(key);
    entries.emplace_back(key, std::move(value));
  }
  bool operator==(const DivisionKeyed& other) const {
    return entries == other.entries && sameJson(extra, other.extra);
  }
};

struct ScheduleGenerationBaseline : RecordExtras {
  Number courtCount;
  std::optional<DivisionKeyed<DivisionScheduleBaseline>> divisions;

  bool operator==(const ScheduleGenerationBaseline&) const = default;
};

struct GenerationBaseline : RecordExtras {
  std::optional<DivisionKeyed<PoolGenerationBaseline>> pools;
  std::optional<ScheduleGenerationBaseline> schedule;

  bool operator==(const GenerationBaseline&) const = default;
};

// The root record. Its settings and lists are present in every validated
// record.
struct Tournament {
  std::string id;
  std::string name;
  std::string date;  // calendar date "YYYY-MM-DD"
  std::string location;
  double courtCount = 4;
  std::string createdAt;
  std::string updatedAt;
  std::vector<Division> divisions;
  std::vector<Team> teams;
  std::vector<Pool> pools;
  std::vector<PoolMembership> poolMemberships;
  std::vector<Match> matches;
  std::vector<PlayoffMatch> playoffMatches;
  StandingsDraws standingsDraws;
  std::optional<GenerationBaseline> generation;
  // The court numbers taken out of service at the desk, in the order they
  // were taken; absent while every court is in service.
  std::optional<std::vector<double>> courtsOutOfService;
  boost::json::object extra;
};

// The settings every new division starts with, typed or imported.
struct DivisionDefaults {
  double poolCount = 2;
  double poolRoundCount = 6;
  double warmupMinutes = 2;
  double gameMinutes = 13;
  double minimumRestMinutes = 15;
  double playoffTeamCount = 2;
};
inline constexpr DivisionDefaults DIVISION_DEFAULTS{};

}  // namespace kovarra
