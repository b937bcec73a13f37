/*
 * Turns a series of calls into JSON text appended to one buffer. Keys and values pass through
 * beforeValue, which works out the comma and line break from two pieces of shared state: a stack
 * with one flag per open container, and whether a key has just been written. Begin and end calls
 * must therefore pair up. A parsed value is written by walking its tree through these same calls.
 */
#include "core/text/json_writer.h"

#include <cmath>
#include <cstdint>

#include "core/text/json_escape.h"

namespace kovarra {

JsonWriter::JsonWriter(int indent, JsonCharacters characters)
    : indent_(indent), ascii_(characters == JsonCharacters::kAsciiEscapes) {}

void JsonWriter::beforeValue() {
  // The key already wrote the comma and line break for this member, so its value follows on the
  // same line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasMember_.empty()) return;
  if (hasMember_.back()) out_.put(',');
  hasMember_.back() = 1;
  newline();
}

void JsonWriter::newline() {
  if (indent_ <= 0) return;
  out_.put('\n');
  out_.put(hasMember_.size() * static_cast<std::size_t>(indent_), ' ');
}

void JsonWriter::beginObject() {
  beforeValue();
  out_.put('{');
  hasMember_.push_back(0);
}

void JsonWriter::endObject() { endContainer('}'); }

void JsonWriter::beginArray() {
  beforeValue();
  out_.put('[');
  hasMember_.push_back(0);
}

void JsonWriter::endArray() { endContainer(']'); }

void JsonWriter::endContainer(char close) {
  const bool hadMember = hasMember_.back() != 0;
  hasMember_.pop_back();
  // The container is popped first, so the closing bracket lines up with the line that opened it;
  // an empty one stays "{}" or "[]".
  if (hadMember) newline();
  out_.put(close);
}

void JsonWriter::key(std::string_view name) {
  beforeValue();
  appendJsonString(out_, name, ascii_);
  out_.put(indent_ > 0 ? std::string_view(": ") : std::string_view(":"));
  afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
  beforeValue();
  appendJsonString(out_, text, ascii_);
}

void JsonWriter::number(double value) {
  if (!std::isfinite(value)) {
    // null() calls beforeValue itself, so this must come before the call below, or an array would
    // get a second comma.
    null();
    return;
  }
  beforeValue();
  appendJsNumber(out_, value);
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_.put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::raw(std::string_view text) {
  beforeValue();
  if (ascii_) {
    appendAsciiJson(out_, text);
  } else {
    out_.put(text);
  }
}

void JsonWriter::null() {
  beforeValue();
  out_.put("null");
}

void JsonWriter::value(const boost::json::value& v) {
  constexpr std::int64_t kMaxExact = std::int64_t{1} << 53;
  switch (v.kind()) {
    case boost::json::kind::null:
      null();
      break;
    case boost::json::kind::bool_:
      boolean(v.get_bool());
      break;
    case boost::json::kind::int64: {
      const std::int64_t i = v.get_int64();
      // Up to 2^53 either way a double holds each integer exactly, so the digits are written
      // directly. Beyond it, 9007199254740993 goes through double and comes out as
      // 9007199254740992.
      if (i >= -kMaxExact && i <= kMaxExact) {
        beforeValue();
        appendJsInteger(out_, i);
      } else {
        number(static_cast<double>(i));
      }
      break;
    }
    case boost::json::kind::uint64: {
      const std::uint64_t u = v.get_uint64();
      if (u <= static_cast<std::uint64_t>(kMaxExact)) {
        beforeValue();
        appendJsInteger(out_, static_cast<std::int64_t>(u));
      } else {
        number(static_cast<double>(u));
      }
      break;
    }
    case boost::json::kind::double_:
      number(v.get_double());
      break;
    case boost::json::kind::string:
      string(v.get_string());
      break;
    case boost::json::kind::array:
      beginArray();
      for (const auto& element : v.get_array()) value(element);
      endArray();
      break;
    case boost::json::kind::object:
      beginObject();
      for (const auto& member : v.get_object()) {
        key(member.key());
        value(member.value());
      }
      endObject();
      break;
  }
}

std::string JsonWriter::take() {
  // Copies the text out, so the buffer keeps its room for the next one.
  std::string text(out_.view());
  clear();
  return text;
}

void JsonWriter::clear() {
  out_.clear();
  hasMember_.clear();
  afterKey_ = false;
}

}  // namespace kovarra
