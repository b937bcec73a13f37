/*
 * Fills tournament records directly from JSON text in one forward pass. pullObject drives it: for
 * each member it looks up the name in the record's field table, and the overload of pull chosen by
 * the field's type reads the value, calling pullObject again for nested records. A value of
 * another type is rewound and stored among the extras instead. Two kinds of false must stay apart
 * throughout: with the reader not failed it means "keep this as an extra", with the reader failed
 * it ends the whole read.
 */
#include "core/model/record_pull.h"

#include <boost/json/value.hpp>
#include <set>
#include <string>

#include "core/model/record_fields.h"
#include "core/text/json_read.h"

namespace kovarra {
namespace json = boost::json;

namespace {

using record_fields::fieldsOf;

// Each pull() reads a value of its field's type at the reader's position and
// answers true, or answers false: either the value has another type (the
// reader may have moved; the caller goes back and keeps the value among the
// extras) or the reader failed.

// One whole value as a tree of its own, for the extras.
std::optional<json::value> pullValue(JsonPull& p) {
  std::optional<std::string_view> text = p.skip();
  if (!text) return std::nullopt;
  std::optional<json::value> value = parseJson(*text);
  if (!value) p.fail();
  return value;
}

// Keeps the member `key` among the extras; a repeated name fails.
bool keepExtra(JsonPull& p, const std::string& key, json::object& extra) {
  // Checked before the value is read, because emplace would silently keep the first value of a
  // repeated name.
  if (extra.contains(key)) return p.fail();
  std::optional<json::value> value = pullValue(p);
  if (!value) return false;
  extra.emplace(key, std::move(*value));
  return true;
}

// Peeking first lets a value of another type answer false without the reader being asked to read
// it as a string.
bool pull(JsonPull& p, std::string& out) { return p.peek() == '"' && p.string(out); }

bool pull(JsonPull& p, Text& out) {
  std::string s;
  if (!pull(p, s)) return false;
  // The field is assigned only after a complete read, so it stays unset when the value ends up
  // among the extras.
  out = std::move(s);
  return true;
}

bool isNumberStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }

bool pull(JsonPull& p, double& out) { return isNumberStart(p.peek()) && p.number(out); }

bool pull(JsonPull& p, Number& out) {
  double d;
  if (!pull(p, d)) return false;
  out = d;
  return true;
}

bool pull(JsonPull& p, std::optional<bool>& out) {
  const char c = p.peek();
  bool b;
  if ((c != 't' && c != 'f') || !p.boolean(b)) return false;
  out = b;
  return true;
}

bool pull(JsonPull& p, std::optional<std::vector<std::string>>& out) {
  if (p.peek() != '[' || !p.beginArray()) return false;
  std::vector<std::string> items;
  bool first = true;
  while (p.element(first)) {
    std::string s;
    // One element of another type turns down the whole list: for ["a",3] the field stays unset and
    // the caller keeps the complete array as an extra.
    if (!pull(p, s)) return false;
    items.push_back(std::move(s));
  }
  // The loop ends both at the closing bracket and on a reader failure; only this check tells them
  // apart.
  if (p.failed()) return false;
  out = std::move(items);
  return true;
}

bool pull(JsonPull& p, std::optional<std::vector<double>>& out) {
  if (p.peek() != '[' || !p.beginArray()) return false;
  std::vector<double> items;
  bool first = true;
  while (p.element(first)) {
    double d;
    if (!pull(p, d)) return false;
    items.push_back(d);
  }
  if (p.failed()) return false;
  out = std::move(items);
  return true;
}

bool pull(JsonPull& p, StandingsDraws& out) {
  if (p.peek() != '{' || !p.beginObject()) return false;
  StandingsDraws d;
  std::set<std::string> names;
  bool first = true;
  std::string key;
  while (p.member(first, key)) {
    // Draws and extras are stored apart, so one set of names covers both and catches a repeat
    // between them.
    if (!names.insert(key).second) return p.fail();
    const JsonPull::Mark at = p.mark();
    double n;
    if (pull(p, n)) {
      d.draws.push_back({key, n});
      continue;
    }
    if (p.failed()) return false;
    // The number attempt may have moved the reader. With {"k":0.1,"j":"x"}, k becomes a draw and j
    // is read again from here into the extras.
    p.rewind(at);
    if (!keepExtra(p, key, d.extra)) return false;
  }
  if (p.failed()) return false;
  out = std::move(d);
  return true;
}

template <class R>
bool pullObject(JsonPull& p, R& r, std::uint64_t* taken = nullptr);

// A list element: a record, or kept whole when it is not an object.
template <class R>
bool pullElement(JsonPull& p, R& r) {
  if (p.peek() == '{') return pullObject(p, r);
  std::optional<json::value> value = pullValue(p);
  if (!value) return false;
  r.verbatim.emplace(std::move(*value));
  return true;
}

template <class R>
bool pull(JsonPull& p, std::vector<R>& out) {
  if (p.peek() != '[' || !p.beginArray()) return false;
  std::vector<R> items;
  bool first = true;
  while (p.element(first)) {
    // Failing the reader here keeps the caller from taking a broken element for a mistyped list
    // and rewinding over it.
    if (!pullElement(p, items.emplace_back())) return p.fail();
  }
  if (p.failed()) return false;
  out = std::move(items);
  return true;
}

template <class R>
bool pull(JsonPull& p, std::optional<std::vector<R>>& out) {
  std::vector<R> items;
  if (!pull(p, items)) return false;
  out = std::move(items);
  return true;
}

template <class T>
bool pull(JsonPull& p, std::optional<DivisionKeyed<T>>& out) {
  if (p.peek() != '{' || !p.beginObject()) return false;
  DivisionKeyed<T> keyed;
  std::set<std::string> names;
  bool first = true;
  std::string key;
  while (p.member(first, key)) {
    if (!names.insert(key).second) return p.fail();
    // Only objects become entries; for {"d1":{},"d2":7}, d1 is an entry and d2 goes to the extras.
    if (p.peek() == '{') {
      T record;
      if (!pullObject(p, record)) return p.fail();
      keyed.entries.emplace_back(key, std::move(record));
    } else if (!keepExtra(p, key, keyed.extra)) {
      return false;
    }
  }
  if (p.failed()) return false;
  out = std::move(keyed);
  return true;
}

template <class R>
bool pullRecord(JsonPull& p, std::optional<R>& out) {
  if (p.peek() != '{') return false;
  R record;
  if (!pullObject(p, record)) return p.fail();
  out = std::move(record);
  return true;
}

bool pull(JsonPull& p, std::optional<ScheduleGenerationBaseline>& out) {
  return pullRecord(p, out);
}
bool pull(JsonPull& p, std::optional<GenerationBaseline>& out) { return pullRecord(p, out); }

// Reads one record's object: named fields through its table, the rest (and
// named fields of another type) kept among its extras, in stored order.
template <class R>
bool pullObject(JsonPull& p, R& r, std::uint64_t* taken) {
  if (!p.beginObject()) return false;
  std::uint64_t seen = 0;
  bool first = true;
  std::string key;
  while (p.member(first, key)) {
    const JsonPull::Mark at = p.mark();
    int index = 0;
    bool named = false;
    bool took = false;
    // index counts the names ahead of the match in table order, the same count
    // PulledTournament::has makes, so both arrive at the same bit.
    fieldsOf(r, [&](std::string_view name, auto& field) {
      if (name != key) {
        ++index;
        return false;
      }
      named = true;
      took = pull(p, field);
      return true;
    });
    if (p.failed()) return false;
    if (named) {
      // The third field of a table has index 2 and so bit 4. A table may hold at most 64 fields,
      // as a larger shift is undefined.
      const std::uint64_t bit = std::uint64_t{1} << index;
      if (seen & bit) return p.fail();
      // Marked even when the value was mistyped, so a second member of that name fails whichever
      // of the two had the right type.
      seen |= bit;
      if (took && taken) *taken |= bit;
    }
    if (!took) {
      // A mistyped value may be partly read; for an unknown name the reader has not moved and this
      // changes nothing.
      p.rewind(at);
      if (!keepExtra(p, key, r.extra)) return false;
    }
  }
  return !p.failed();
}

}  // namespace

bool PulledTournament::has(std::string_view field) const {
  int index = 0;
  bool found = false;
  fieldsOf(tournament, [&](std::string_view name, const auto&) {
    if (name == field) return found = true;
    ++index;
    return false;
  });
  // A name outside the table answers false. A mistyped field does too, since its bit was never
  // set.
  return found && (taken & (std::uint64_t{1} << index)) != 0;
}

std::optional<PulledTournament> pullTournament(JsonPull& pull) {
  PulledTournament read;
  // Reading stops after the closing brace; whether more text follows is left to the caller to ask.
  if (!pullObject(pull, read.tournament, &read.taken)) return std::nullopt;
  return read;
}

}  // namespace kovarra
