#include "core/model/record_json.h"

#include <array>
#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <cmath>
#include <string_view>

namespace kovarra {
namespace json = boost::json;

namespace {

// Each record type's named fields: readField stores one stored member when it
// is a named field of the right type; write writes the record's object.
bool readField(Division& r, std::string_view k, const json::value& v);
bool readField(Team& r, std::string_view k, const json::value& v);
bool readField(Pool& r, std::string_view k, const json::value& v);
bool readField(PoolMembership& r, std::string_view k, const json::value& v);
bool readField(Match& r, std::string_view k, const json::value& v);
bool readField(PlayoffMatch& r, std::string_view k, const json::value& v);
bool readField(PoolGenerationBaseline& r, std::string_view k, const json::value& v);
bool readField(PoolLayoutEntry& r, std::string_view k, const json::value& v);
bool readField(DivisionScheduleBaseline& r, std::string_view k, const json::value& v);
bool readField(ScheduleGenerationBaseline& r, std::string_view k, const json::value& v);
bool readField(GenerationBaseline& r, std::string_view k, const json::value& v);
void write(JsonWriter& w, const Division& r);
void write(JsonWriter& w, const Team& r);
void write(JsonWriter& w, const Pool& r);
void write(JsonWriter& w, const PoolMembership& r);
void write(JsonWriter& w, const Match& r);
void write(JsonWriter& w, const PlayoffMatch& r);
void write(JsonWriter& w, const PoolGenerationBaseline& r);
void write(JsonWriter& w, const PoolLayoutEntry& r);
void write(JsonWriter& w, const DivisionScheduleBaseline& r);
void write(JsonWriter& w, const ScheduleGenerationBaseline& r);
void write(JsonWriter& w, const GenerationBaseline& r);

// ---- Reading: each take() stores a value of its field's type, or says no.

bool take(const json::value& v, Text& out) {
  if (const json::string* s = v.if_string()) {
    out.emplace(s->data(), s->size());
    return true;
  }
  return false;
}

// A number too large for a double reads as infinity, which no record field
// holds: it stays with the extras (and is written as null, as a browser
// writes it), so a second reading finds it where the first left it.
bool take(const json::value& v, Number& out) {
  if (!v.is_number()) return false;
  if (const double* d = v.if_double()) {
    if (!std::isfinite(*d)) return false;
    out = *d;
  } else if (const std::int64_t* i = v.if_int64()) {
    out = static_cast<double>(*i);
  } else {
    out = static_cast<double>(v.get_uint64());
  }
  return true;
}

bool take(const json::value& v, std::optional<bool>& out) {
  if (const bool* b = v.if_bool()) {
    out = *b;
    return true;
  }
  return false;
}

bool take(const json::value& v, std::optional<std::vector<std::string>>& out) {
  const json::array* a = v.if_array();
  if (!a) return false;
  std::vector<std::string> items;
  items.reserve(a->size());
  for (const json::value& e : *a) {
    const json::string* s = e.if_string();
    if (!s) return false;
    items.emplace_back(s->data(), s->size());
  }
  out = std::move(items);
  return true;
}

bool take(const json::value& v, std::optional<std::vector<double>>& out) {
  const json::array* a = v.if_array();
  if (!a) return false;
  std::vector<double> items;
  items.reserve(a->size());
  for (const json::value& e : *a) {
    Number n;
    if (!take(e, n)) return false;
    items.push_back(*n);
  }
  out = std::move(items);
  return true;
}

// Reads one record of type R: fields through readField, the rest kept.
template <class R>
R readRecord(const json::value& v) {
  R r;
  const json::object* o = v.if_object();
  if (!o) {
    r.verbatim.emplace(v, json::storage_ptr());  // a copy of its own, off any arena
    return r;
  }
  for (const auto& kv : *o) {
    if (!readField(r, kv.key(), kv.value())) r.extra.emplace(kv.key(), kv.value());
  }
  return r;
}

template <class R>
bool take(const json::value& v, std::optional<std::vector<R>>& out) {
  const json::array* a = v.if_array();
  if (!a) return false;
  std::vector<R> items;
  items.reserve(a->size());
  for (const json::value& e : *a) items.push_back(readRecord<R>(e));
  out = std::move(items);
  return true;
}

template <class T>
bool take(const json::value& v, std::optional<DivisionKeyed<T>>& out) {
  const json::object* o = v.if_object();
  if (!o) return false;
  DivisionKeyed<T> keyed;
  for (const auto& kv : *o) {
    if (kv.value().is_object()) {
      keyed.entries.emplace_back(std::string(kv.key()), readRecord<T>(kv.value()));
    } else {
      keyed.extra.emplace(kv.key(), kv.value());
    }
  }
  out = std::move(keyed);
  return true;
}

template <class R>
bool takeRecord(const json::value& v, std::optional<R>& out) {
  if (!v.is_object()) return false;
  out = readRecord<R>(v);
  return true;
}

bool readField(Division& r, std::string_view k, const json::value& v) {
  if (k == "id") return take(v, r.id);
  if (k == "tournamentId") return take(v, r.tournamentId);
  if (k == "name") return take(v, r.name);
  if (k == "startTime") return take(v, r.startTime);
  if (k == "poolCount") return take(v, r.poolCount);
  if (k == "poolRoundCount") return take(v, r.poolRoundCount);
  if (k == "warmupMinutes") return take(v, r.warmupMinutes);
  if (k == "gameMinutes") return take(v, r.gameMinutes);
  if (k == "minimumRestMinutes") return take(v, r.minimumRestMinutes);
  if (k == "playoffTeamCount") return take(v, r.playoffTeamCount);
  return false;
}

bool readField(Team& r, std::string_view k, const json::value& v) {
  if (k == "id") return take(v, r.id);
  if (k == "divisionId") return take(v, r.divisionId);
  if (k == "name") return take(v, r.name);
  return false;
}

bool readField(Pool& r, std::string_view k, const json::value& v) {
  if (k == "id") return take(v, r.id);
  if (k == "divisionId") return take(v, r.divisionId);
  if (k == "name") return take(v, r.name);
  if (k == "sortOrder") return take(v, r.sortOrder);
  return false;
}

bool readField(PoolMembership& r, std::string_view k, const json::value& v) {
  if (k == "poolId") return take(v, r.poolId);
  if (k == "teamId") return take(v, r.teamId);
  return false;
}

bool readField(Match& r, std::string_view k, const json::value& v) {
  if (k == "id") return take(v, r.id);
  if (k == "divisionId") return take(v, r.divisionId);
  if (k == "matchType") return take(v, r.matchType);
  if (k == "poolId") return take(v, r.poolId);
  if (k == "roundNumber") return take(v, r.roundNumber);
  if (k == "teamAId") return take(v, r.teamAId);
  if (k == "teamBId") return take(v, r.teamBId);
  if (k == "status") return take(v, r.status);
  if (k == "scheduledStartTime") return take(v, r.scheduledStartTime);
  if (k == "courtNumber") return take(v, r.courtNumber);
  if (k == "scoreA") return take(v, r.scoreA);
  if (k == "scoreB") return take(v, r.scoreB);
  return false;
}

bool readField(PlayoffMatch& r, std::string_view k, const json::value& v) {
  if (k == "id") return take(v, r.id);
  if (k == "divisionId") return take(v, r.divisionId);
  if (k == "matchType") return take(v, r.matchType);
  if (k == "roundNumber") return take(v, r.roundNumber);
  if (k == "status") return take(v, r.status);
  if (k == "stage") return take(v, r.stage);
  if (k == "bracketPosition") return take(v, r.bracketPosition);
  if (k == "teamAId") return take(v, r.teamAId);
  if (k == "teamBId") return take(v, r.teamBId);
  if (k == "placeholderA") return take(v, r.placeholderA);
  if (k == "placeholderB") return take(v, r.placeholderB);
  if (k == "isBye") return take(v, r.isBye);
  if (k == "sourceMatchAId") return take(v, r.sourceMatchAId);
  if (k == "sourceMatchBId") return take(v, r.sourceMatchBId);
  if (k == "winnerAdvancesToId") return take(v, r.winnerAdvancesToId);
  if (k == "winnerSlot") return take(v, r.winnerSlot);
  if (k == "loserAdvancesToId") return take(v, r.loserAdvancesToId);
  if (k == "loserSlot") return take(v, r.loserSlot);
  if (k == "winnerId") return take(v, r.winnerId);
  if (k == "scoreA") return take(v, r.scoreA);
  if (k == "scoreB") return take(v, r.scoreB);
  return false;
}

bool readField(PoolGenerationBaseline& r, std::string_view k, const json::value& v) {
  if (k == "poolCount") return take(v, r.poolCount);
  if (k == "teamIds") return take(v, r.teamIds);
  if (k == "poolSizes") return take(v, r.poolSizes);
  return false;
}

bool readField(PoolLayoutEntry& r, std::string_view k, const json::value& v) {
  if (k == "id") return take(v, r.id);
  if (k == "sortOrder") return take(v, r.sortOrder);
  if (k == "teamIds") return take(v, r.teamIds);
  return false;
}

bool readField(DivisionScheduleBaseline& r, std::string_view k, const json::value& v) {
  if (k == "poolCount") return take(v, r.poolCount);
  if (k == "poolRoundCount") return take(v, r.poolRoundCount);
  if (k == "startTime") return take(v, r.startTime);
  if (k == "warmupMinutes") return take(v, r.warmupMinutes);
  if (k == "gameMinutes") return take(v, r.gameMinutes);
  if (k == "minimumRestMinutes") return take(v, r.minimumRestMinutes);
  if (k == "teamIds") return take(v, r.teamIds);
  if (k == "pools") return take(v, r.pools);
  return false;
}

bool readField(ScheduleGenerationBaseline& r, std::string_view k, const json::value& v) {
  if (k == "courtCount") return take(v, r.courtCount);
  if (k == "divisions") return take(v, r.divisions);
  return false;
}

bool readField(GenerationBaseline& r, std::string_view k, const json::value& v) {
  if (k == "pools") return take(v, r.pools);
  if (k == "schedule") return takeRecord(v, r.schedule);
  return false;
}

template <class R>
std::vector<R> readList(const json::value* v) {
  std::vector<R> items;
  if (!v) return items;
  const json::array* a = v->if_array();
  if (!a) return items;
  items.reserve(a->size());
  for (const json::value& e : *a) items.push_back(readRecord<R>(e));
  return items;
}

StandingsDraws readDraws(const json::object& o) {
  StandingsDraws d;
  for (const auto& kv : o) {
    Number n;
    if (take(kv.value(), n)) {
      d.draws.push_back({std::string(kv.key()), *n});
    } else {
      d.extra.emplace(kv.key(), kv.value());
    }
  }
  return d;
}

// ---- Writing.

// Writes one object's members, remembering the named ones so that a kept
// extra of the same name is not written twice.
class ObjectOut {
 public:
  explicit ObjectOut(JsonWriter& w) : w_(w) { w_.beginObject(); }

  void field(std::string_view k, const Text& v) {
    if (!v) return;
    name(k);
    w_.string(*v);
  }
  void field(std::string_view k, const std::string& v) {
    name(k);
    w_.string(v);
  }
  void field(std::string_view k, const Number& v) {
    if (!v) return;
    name(k);
    w_.number(*v);
  }
  void field(std::string_view k, double v) {
    name(k);
    w_.number(v);
  }
  void field(std::string_view k, const std::optional<bool>& v) {
    if (!v) return;
    name(k);
    w_.boolean(*v);
  }
  void field(std::string_view k, const std::optional<std::vector<std::string>>& v) {
    if (!v) return;
    name(k);
    w_.beginArray();
    for (const std::string& s : *v) w_.string(s);
    w_.endArray();
  }
  void field(std::string_view k, const std::optional<std::vector<double>>& v) {
    if (!v) return;
    name(k);
    w_.beginArray();
    for (double d : *v) w_.number(d);
    w_.endArray();
  }
  // Opens a member whose value the caller writes next.
  void name(std::string_view k) {
    if (count_ < written_.size()) written_[count_++] = k;
    w_.key(k);
  }
  // Writes the kept extras and closes the object.
  void finish(const json::object& extra) {
    for (const auto& kv : extra) {
      if (isWritten(kv.key())) continue;
      w_.key(kv.key());
      w_.value(kv.value());
    }
    w_.endObject();
  }

 private:
  bool isWritten(std::string_view k) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (written_[i] == k) return true;
    }
    return false;
  }

  JsonWriter& w_;
  std::array<std::string_view, 24> written_{};
  std::size_t count_ = 0;
};

void write(JsonWriter& w, const Division& r) {
  ObjectOut o(w);
  o.field("id", r.id);
  o.field("tournamentId", r.tournamentId);
  o.field("name", r.name);
  o.field("startTime", r.startTime);
  o.field("poolCount", r.poolCount);
  o.field("poolRoundCount", r.poolRoundCount);
  o.field("warmupMinutes", r.warmupMinutes);
  o.field("gameMinutes", r.gameMinutes);
  o.field("minimumRestMinutes", r.minimumRestMinutes);
  o.field("playoffTeamCount", r.playoffTeamCount);
  o.finish(r.extra);
}

void write(JsonWriter& w, const Team& r) {
  ObjectOut o(w);
  o.field("id", r.id);
  o.field("divisionId", r.divisionId);
  o.field("name", r.name);
  o.finish(r.extra);
}

void write(JsonWriter& w, const Pool& r) {
  ObjectOut o(w);
  o.field("id", r.id);
  o.field("divisionId", r.divisionId);
  o.field("name", r.name);
  o.field("sortOrder", r.sortOrder);
  o.finish(r.extra);
}

void write(JsonWriter& w, const PoolMembership& r) {
  ObjectOut o(w);
  o.field("poolId", r.poolId);
  o.field("teamId", r.teamId);
  o.finish(r.extra);
}

void write(JsonWriter& w, const Match& r) {
  ObjectOut o(w);
  o.field("id", r.id);
  o.field("divisionId", r.divisionId);
  o.field("matchType", r.matchType);
  o.field("poolId", r.poolId);
  o.field("roundNumber", r.roundNumber);
  o.field("teamAId", r.teamAId);
  o.field("teamBId", r.teamBId);
  o.field("status", r.status);
  o.field("scheduledStartTime", r.scheduledStartTime);
  o.field("courtNumber", r.courtNumber);
  o.field("scoreA", r.scoreA);
  o.field("scoreB", r.scoreB);
  o.finish(r.extra);
}

void write(JsonWriter& w, const PlayoffMatch& r) {
  ObjectOut o(w);
  o.field("id", r.id);
  o.field("divisionId", r.divisionId);
  o.field("matchType", r.matchType);
  o.field("roundNumber", r.roundNumber);
  o.field("status", r.status);
  o.field("stage", r.stage);
  o.field("bracketPosition", r.bracketPosition);
  o.field("teamAId", r.teamAId);
  o.field("teamBId", r.teamBId);
  o.field("placeholderA", r.placeholderA);
  o.field("placeholderB", r.placeholderB);
  o.field("isBye", r.isBye);
  o.field("sourceMatchAId", r.sourceMatchAId);
  o.field("sourceMatchBId", r.sourceMatchBId);
  o.field("winnerAdvancesToId", r.winnerAdvancesToId);
  o.field("winnerSlot", r.winnerSlot);
  o.field("loserAdvancesToId", r.loserAdvancesToId);
  o.field("loserSlot", r.loserSlot);
  o.field("winnerId", r.winnerId);
  o.field("scoreA", r.scoreA);
  o.field("scoreB", r.scoreB);
  o.finish(r.extra);
}

void write(JsonWriter& w, const PoolGenerationBaseline& r) {
  ObjectOut o(w);
  o.field("poolCount", r.poolCount);
  o.field("teamIds", r.teamIds);
  o.field("poolSizes", r.poolSizes);
  o.finish(r.extra);
}

void write(JsonWriter& w, const PoolLayoutEntry& r) {
  ObjectOut o(w);
  o.field("id", r.id);
  o.field("sortOrder", r.sortOrder);
  o.field("teamIds", r.teamIds);
  o.finish(r.extra);
}

template <class R>
void writeRecord(JsonWriter& w, const R& r) {
  if (r.verbatim) {
    w.value(*r.verbatim);
  } else {
    write(w, r);
  }
}

template <class R>
void writeList(JsonWriter& w, const std::vector<R>& items) {
  w.beginArray();
  for (const R& r : items) writeRecord(w, r);
  w.endArray();
}

template <class T>
void writeKeyed(JsonWriter& w, const DivisionKeyed<T>& keyed) {
  w.beginObject();
  for (const auto& [k, v] : keyed.entries) {
    w.key(k);
    writeRecord(w, v);
  }
  for (const auto& kv : keyed.extra) {
    if (keyed.find(kv.key())) continue;
    w.key(kv.key());
    w.value(kv.value());
  }
  w.endObject();
}

void write(JsonWriter& w, const DivisionScheduleBaseline& r) {
  ObjectOut o(w);
  o.field("poolCount", r.poolCount);
  o.field("poolRoundCount", r.poolRoundCount);
  o.field("startTime", r.startTime);
  o.field("warmupMinutes", r.warmupMinutes);
  o.field("gameMinutes", r.gameMinutes);
  o.field("minimumRestMinutes", r.minimumRestMinutes);
  o.field("teamIds", r.teamIds);
  if (r.pools) {
    o.name("pools");
    writeList(w, *r.pools);
  }
  o.finish(r.extra);
}

void write(JsonWriter& w, const ScheduleGenerationBaseline& r) {
  ObjectOut o(w);
  o.field("courtCount", r.courtCount);
  if (r.divisions) {
    o.name("divisions");
    writeKeyed(w, *r.divisions);
  }
  o.finish(r.extra);
}

void write(JsonWriter& w, const GenerationBaseline& r) {
  ObjectOut o(w);
  if (r.pools) {
    o.name("pools");
    writeKeyed(w, *r.pools);
  }
  if (r.schedule) {
    o.name("schedule");
    writeRecord(w, *r.schedule);
  }
  o.finish(r.extra);
}

void writeDraws(JsonWriter& w, const StandingsDraws& d) {
  w.beginObject();
  for (const Draw& draw : d.draws) {
    w.key(draw.key);
    w.number(draw.value);
  }
  for (const auto& kv : d.extra) {
    if (d.find(kv.key())) continue;
    w.key(kv.key());
    w.value(kv.value());
  }
  w.endObject();
}

}  // namespace

std::optional<double> StandingsDraws::find(std::string_view key) const {
  for (const Draw& d : draws) {
    if (d.key == key) return d.value;
  }
  return std::nullopt;
}

void StandingsDraws::add(std::string key, double value) {
  extra.erase(key);
  draws.push_back({std::move(key), value});
}

Division readDivision(const json::value& v) { return readRecord<Division>(v); }
Team readTeam(const json::value& v) { return readRecord<Team>(v); }
Match readMatch(const json::value& v) { return readRecord<Match>(v); }
PlayoffMatch readPlayoffMatch(const json::value& v) { return readRecord<PlayoffMatch>(v); }

Tournament readTournament(const json::object& root) {
  Tournament t;
  for (const auto& kv : root) {
    const std::string_view k = kv.key();
    const json::value& v = kv.value();
    const json::string* s = v.if_string();
    if (k == "id" && s) {
      t.id.assign(s->data(), s->size());
    } else if (k == "name" && s) {
      t.name.assign(s->data(), s->size());
    } else if (k == "date" && s) {
      t.date.assign(s->data(), s->size());
    } else if (k == "location" && s) {
      t.location.assign(s->data(), s->size());
    } else if (k == "courtCount" && v.is_number()) {
      Number n;
      take(v, n);
      t.courtCount = *n;
    } else if (k == "createdAt" && s) {
      t.createdAt.assign(s->data(), s->size());
    } else if (k == "updatedAt" && s) {
      t.updatedAt.assign(s->data(), s->size());
    } else if (k == "divisions" && v.is_array()) {
      t.divisions = readList<Division>(&v);
    } else if (k == "teams" && v.is_array()) {
      t.teams = readList<Team>(&v);
    } else if (k == "pools" && v.is_array()) {
      t.pools = readList<Pool>(&v);
    } else if (k == "poolMemberships" && v.is_array()) {
      t.poolMemberships = readList<PoolMembership>(&v);
    } else if (k == "matches" && v.is_array()) {
      t.matches = readList<Match>(&v);
    } else if (k == "playoffMatches" && v.is_array()) {
      t.playoffMatches = readList<PlayoffMatch>(&v);
    } else if (k == "standingsDraws" && v.is_object()) {
      t.standingsDraws = readDraws(v.get_object());
    } else if (!(k == "generation" && takeRecord(v, t.generation))) {
      t.extra.emplace(k, v);
    }
  }
  return t;
}

void writeDivision(JsonWriter& w, const Division& d) { writeRecord(w, d); }

void writeTournament(JsonWriter& w, const Tournament& t) {
  ObjectOut o(w);
  o.field("id", t.id);
  o.field("name", t.name);
  o.field("date", t.date);
  o.field("location", t.location);
  o.field("courtCount", t.courtCount);
  o.field("createdAt", t.createdAt);
  o.field("updatedAt", t.updatedAt);
  o.name("divisions");
  writeList(w, t.divisions);
  o.name("teams");
  writeList(w, t.teams);
  o.name("pools");
  writeList(w, t.pools);
  o.name("poolMemberships");
  writeList(w, t.poolMemberships);
  o.name("matches");
  writeList(w, t.matches);
  o.name("playoffMatches");
  writeList(w, t.playoffMatches);
  o.name("standingsDraws");
  writeDraws(w, t.standingsDraws);
  if (t.generation) {
    o.name("generation");
    writeRecord(w, *t.generation);
  }
  o.finish(t.extra);
}

std::string tournamentToJson(const Tournament& t, int indent) {
  JsonWriter w(indent);
  writeTournament(w, t);
  return w.take();
}

}  // namespace kovarra
