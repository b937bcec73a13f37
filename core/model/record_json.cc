/*
 * Turns parsed JSON into tournament records and writes them back, both through the record types'
 * field tables. Reading looks up each member's name and lets the field's type pick a take()
 * overload; a member that is unknown or refused goes to the record's extras, and a list element
 * that is no object is kept whole as verbatim. Writing walks the same table and then adds the
 * extras whose names no written field took. Nested records recurse through readRecord and
 * writeRecord.
 */
#include "core/model/record_json.h"

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "core/model/record_fields.h"

namespace kovarra {
namespace json = boost::json;

namespace {

using record_fields::fieldsOf;

// ---- Reading: each take() stores a value of its field's type, or says no.

bool take(const json::value& v, Text& out) {
  // Like the other take() overloads, this one changes `out` only when it answers true, so a
  // refused value leaves the field at its default while the caller keeps the original.
  if (const json::string* s = v.if_string()) {
    out.emplace(s->data(), s->size());
    return true;
  }
  return false;
}

bool take(const json::value& v, std::string& out) {
  if (const json::string* s = v.if_string()) {
    out.assign(s->data(), s->size());
    return true;
  }
  return false;
}

// A number too large for a double reads as infinity, which no record field
// holds: it stays with the extras (and is written as null, as a browser
// writes it), so a second reading finds it where the first left it.
bool take(const json::value& v, Number& out) {
  if (!v.is_number()) return false;
  // The parser holds a number as a double, a signed or an unsigned 64-bit integer, and each
  // becomes a double. Integers beyond 2^53 can round: 9007199254740993 is stored as
  // 9007199254740992.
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

bool take(const json::value& v, double& out) {
  // Going through the optional overload applies the same rule against infinite values here.
  Number n;
  if (!take(v, n)) return false;
  out = *n;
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
  // Collected aside and moved in at the end, because one wrong element refuses the whole array:
  // ["a", 3] stores nothing, not a list with only "a".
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

bool take(const json::value& v, StandingsDraws& out) {
  const json::object* o = v.if_object();
  if (!o) return false;
  // Here a wrong member does not refuse the rest: {"a": 2, "b": "x"} gives the draw a = 2 and
  // keeps b in the extras.
  StandingsDraws d;
  for (const auto& kv : *o) {
    Number n;
    if (take(kv.value(), n)) {
      d.draws.push_back({std::string(kv.key()), *n});
    } else {
      d.extra.emplace(kv.key(), kv.value());
    }
  }
  out = std::move(d);
  return true;
}

// Declared ahead because reading is mutually recursive: readRecord reaches take() through
// readField, and the overloads for lists and nested records call readRecord again.
template <class R>
R readRecord(const json::value& v);
template <class R>
bool take(const json::value& v, std::vector<R>& out);
template <class R>
bool take(const json::value& v, std::optional<std::vector<R>>& out);
template <class T>
bool take(const json::value& v, std::optional<DivisionKeyed<T>>& out);
bool take(const json::value& v, std::optional<ScheduleGenerationBaseline>& out);
bool take(const json::value& v, std::optional<GenerationBaseline>& out);

// Stores the member named `k` when it is a named field of the right type.
template <class R>
bool readField(R& r, std::string_view k, const json::value& v) {
  // The walk ends at the matching name even when take() refuses the value, since a name occurs
  // once per table. Its own result would only say that the name is known, so `taken` records
  // whether the value was stored.
  bool taken = false;
  fieldsOf(r, [&](std::string_view name, auto& field) {
    if (name != k) return false;
    taken = take(v, field);
    return true;
  });
  return taken;
}

// Reads one record of type R: fields through its table, the rest kept.
template <class R>
R readRecord(const json::value& v) {
  R r;
  const json::object* o = v.if_object();
  if (!o) {
    r.verbatim.emplace(v, json::storage_ptr());  // a copy of its own, off any arena
    return r;
  }
  for (const auto& kv : *o) {
    // A known name with a value of the wrong type lands in the extras too: a team whose "name" is
    // 5 has no name, and the 5 is kept.
    if (!readField(r, kv.key(), kv.value())) r.extra.emplace(kv.key(), kv.value());
  }
  return r;
}

template <class R>
bool take(const json::value& v, std::vector<R>& out) {
  const json::array* a = v.if_array();
  if (!a) return false;
  std::vector<R> items;
  items.reserve(a->size());
  // No element is refused, so the list keeps its length and order; a null among the matches
  // becomes a record with only verbatim set.
  for (const json::value& e : *a) items.push_back(readRecord<R>(e));
  out = std::move(items);
  return true;
}

template <class R>
bool take(const json::value& v, std::optional<std::vector<R>>& out) {
  // An empty array sets the optional to an empty list, which is written back as [], while an unset
  // one is not written at all.
  std::vector<R> items;
  if (!take(v, items)) return false;
  out = std::move(items);
  return true;
}

template <class T>
bool take(const json::value& v, std::optional<DivisionKeyed<T>>& out) {
  const json::object* o = v.if_object();
  if (!o) return false;
  DivisionKeyed<T> keyed;
  for (const auto& kv : *o) {
    // Values that are no objects stay under their key in the extras, so every entry here was read
    // from an object and has no verbatim value.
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
  // Checked before readRecord, which would accept the value and store it as verbatim. Refused
  // here, it stays with the parent record's extras.
  if (!v.is_object()) return false;
  out = readRecord<R>(v);
  return true;
}

bool take(const json::value& v, std::optional<ScheduleGenerationBaseline>& out) {
  return takeRecord(v, out);
}

bool take(const json::value& v, std::optional<GenerationBaseline>& out) {
  return takeRecord(v, out);
}

// ---- Writing: each put() writes a present field's value after its name.

// Whether a field holds a value to write: an optional one only when set.
template <class T>
bool present(const std::optional<T>& v) {
  return v.has_value();
}
template <class T>
bool present(const T&) {
  return true;
}

template <class R>
void writeRecord(JsonWriter& w, const R& r);
template <class T>
void writeKeyed(JsonWriter& w, const DivisionKeyed<T>& keyed);

void put(JsonWriter& w, const std::string& v) { w.string(v); }
void put(JsonWriter& w, double v) { w.number(v); }
void put(JsonWriter& w, bool v) { w.boolean(v); }
void put(JsonWriter& w, const std::vector<std::string>& v) {
  w.beginArray();
  for (const std::string& s : v) w.string(s);
  w.endArray();
}
void put(JsonWriter& w, const std::vector<double>& v) {
  w.beginArray();
  for (double d : v) w.number(d);
  w.endArray();
}
void put(JsonWriter& w, const StandingsDraws& d) {
  w.beginObject();
  // Draws come before extras, so members that were mixed in the input change places: {"a": "x",
  // "b": 2} is written with b first.
  for (const Draw& draw : d.draws) {
    w.key(draw.key);
    w.number(draw.value);
  }
  for (const auto& kv : d.extra) {
    // A draw wins over an extra with the same key, so that no key is written twice.
    if (d.find(kv.key())) continue;
    w.key(kv.key());
    w.value(kv.value());
  }
  w.endObject();
}
template <class R>
void put(JsonWriter& w, const std::vector<R>& items) {
  w.beginArray();
  for (const R& r : items) writeRecord(w, r);
  w.endArray();
}
template <class T>
void put(JsonWriter& w, const DivisionKeyed<T>& keyed) {
  writeKeyed(w, keyed);
}
void put(JsonWriter& w, const ScheduleGenerationBaseline& r) { writeRecord(w, r); }
void put(JsonWriter& w, const GenerationBaseline& r) { writeRecord(w, r); }
template <class T>
void put(JsonWriter& w, const std::optional<T>& v) {
  // Requires a set optional. Callers test present() first, before the key is written, as a key
  // without a value would break the output.
  put(w, *v);
}

// Writes a record's object: its table's present fields in order, then its
// kept extras but those whose name a written field already took.
// `putField` writes each present field's value (by default, put()).
template <class R, class PutField>
void writeObject(JsonWriter& w, const R& r, const json::object& extra, PutField&& putField) {
  w.beginObject();
  fieldsOf(r, [&](std::string_view name, const auto& field) {
    if (present(field)) {
      w.key(name);
      putField(field);
    }
    // Answering false keeps the walk going to the end of the table.
    return false;
  });
  for (const auto& kv : extra) {
    const std::string_view key = kv.key();
    // With a team's "name" kept as 5 in the extras, the 5 is written as long as the name is unset.
    // Once a name is given, the field is present and the 5 is left out.
    const bool written = fieldsOf(
        r, [&](std::string_view name, const auto& field) { return name == key && present(field); });
    if (written) continue;
    w.key(key);
    w.value(kv.value());
  }
  w.endObject();
}

template <class R>
void writeObject(JsonWriter& w, const R& r, const json::object& extra) {
  writeObject(w, r, extra, [&](const auto& field) { put(w, field); });
}

template <class R>
void writeRecord(JsonWriter& w, const R& r) {
  // Verbatim takes precedence: values set in the fields of such a record are not written.
  if (r.verbatim) {
    w.value(*r.verbatim);
  } else {
    writeObject(w, r, r.extra);
  }
}

// Whether a tournament field's value is part of its bulk (its lists and
// draws; the baselines, being optional, are told apart where they are
// written).
template <class T>
constexpr bool kIsBulk = false;
// Only a plain vector matches; an optional holding a vector is a different type and stays false.
template <class R>
constexpr bool kIsBulk<std::vector<R>> = true;
template <>
constexpr bool kIsBulk<StandingsDraws> = true;

template <class T>
void writeKeyed(JsonWriter& w, const DivisionKeyed<T>& keyed) {
  w.beginObject();
  for (const auto& [k, v] : keyed.entries) {
    w.key(k);
    writeRecord(w, v);
  }
  for (const auto& kv : keyed.extra) {
    // As with draws, a key found in both places is written once, from the entries.
    if (keyed.find(kv.key())) continue;
    w.key(kv.key());
    w.value(kv.value());
  }
  w.endObject();
}

}  // namespace

bool sameJson(const json::object& a, const json::object& b) {
  if (a.size() != b.size()) return false;
  // Members are compared pairwise in order, so {"a":1,"b":2} and {"b":2,"a":1} differ here,
  // although the library's own == ignores member order. The equal sizes checked above let `j` go
  // without an end test.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->key() != j->key() || !sameJson(i->value(), j->value())) return false;
  }
  return true;
}

bool sameJson(const json::value& a, const json::value& b) {
  // Kinds must match before values are looked at, so 1 parsed as an integer and 1.0 parsed as a
  // double are different.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case json::kind::array: {
      const json::array& x = a.get_array();
      const json::array& y = b.get_array();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!sameJson(x[i], y[i])) return false;
      }
      return true;
    }
    case json::kind::object:
      return sameJson(a.get_object(), b.get_object());
    default:  // scalars and strings: equal kinds compare by value
      return a == b;
  }
}

bool RecordExtras::operator==(const RecordExtras& other) const {
  if (verbatim.has_value() != other.verbatim.has_value()) return false;
  if (verbatim && !sameJson(*verbatim, *other.verbatim)) return false;
  return sameJson(extra, other.extra);
}

std::optional<double> StandingsDraws::find(std::string_view key) const {
  for (const Draw& d : draws) {
    if (d.key == key) return d.value;
  }
  return std::nullopt;
}

void StandingsDraws::add(std::string key, double value) {
  // Drops a kept extra of that name, which the new draw replaces. This must precede the next line,
  // which moves the key away.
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
    // The root is already an object, so there is no verbatim case to handle; otherwise this is
    // readRecord's loop.
    if (!readField(t, kv.key(), kv.value())) t.extra.emplace(kv.key(), kv.value());
  }
  return t;
}

void writeDivision(JsonWriter& w, const Division& d) { writeRecord(w, d); }

void writeValue(JsonWriter& w, const Division& v) { writeRecord(w, v); }
void writeValue(JsonWriter& w, const Team& v) { writeRecord(w, v); }
void writeValue(JsonWriter& w, const Pool& v) { writeRecord(w, v); }
void writeValue(JsonWriter& w, const PoolMembership& v) { writeRecord(w, v); }
void writeValue(JsonWriter& w, const Match& v) { writeRecord(w, v); }
void writeValue(JsonWriter& w, const PlayoffMatch& v) { writeRecord(w, v); }
void writeValue(JsonWriter& w, const StandingsDraws& v) { put(w, v); }
void writeValue(JsonWriter& w, const GenerationBaseline& v) { writeRecord(w, v); }

void writeTournament(JsonWriter& w, const Tournament& t) { writeObject(w, t, t.extra); }

void writeTournamentWith(JsonWriter& w, const Tournament& t, TournamentBulkWriter& bulk) {
  // Order and extras are handled just as in writeTournament; only the values of bulk fields go to
  // `bulk`. Their key is already out by then, so each bulk.write() call owes exactly one value.
  writeObject(w, t, t.extra, [&](const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::optional<GenerationBaseline>>) {
      bulk.write(w, *field);
    } else if constexpr (kIsBulk<Field>) {
      bulk.write(w, field);
    } else {
      put(w, field);
    }
  });
}

std::string tournamentToJson(const Tournament& t, int indent) {
  JsonWriter w(indent);
  writeTournament(w, t);
  return w.take();
}

}  // namespace kovarra
