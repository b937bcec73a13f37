// JsonWriter builds the one canonical JSON text of the system, the form a
// browser's JSON.stringify gives: numbers in their shortest round-trip form
// ("4", "0.1", "1e+21", "1e-7"; non-finite numbers as null), strings with only
// the escapes JSON.stringify uses and every other character written as
// itself, and either no white space at all (indent 0) or a line per member
// indented by `indent` spaces a level, with "{}" and "[]" for empty
// containers. Backup files, stored payloads and every snapshot handed to the
// interface are written with it.
//
// A writer may instead write every character beyond ASCII as its \uXXXX
// escape (a surrogate pair beyond U+FFFF), strings and raw texts alike: the
// text means the same value to any JSON reader and is ASCII alone, which a
// JavaScript engine decodes into a string faster than UTF-8 holding other
// characters (measured on a standings answer: about twice in Chromium, three
// times in node). The WebAssembly module answers desk commands this way.
#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/js_number.h"
#include "core/text/text_buffer.h"

namespace kovarra {

// How a writer writes the characters beyond ASCII.
enum class JsonCharacters {
  kAsThemselves,  // the canonical form
  kAsciiEscapes,  // each as its lower-case \u escape(s)
};

class JsonWriter {
 public:
  // indent 0 writes compact text; 2 writes the indented backup form.
  explicit JsonWriter(int indent = 0, JsonCharacters characters = JsonCharacters::kAsThemselves);

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();

  // The next member's name. REQUIRES: inside an object, before its value.
  void key(std::string_view name);

  void string(std::string_view text);  // REQUIRES: valid UTF-8.
  void number(double value);
  void boolean(bool value);
  void null();

  // Writes a value given as text another compact writer wrote canonically
  // (its characters beyond ASCII escaped when this writer escapes them).
  // REQUIRES: indent 0; `text` is one whole JSON value.
  void raw(std::string_view text);

  // Writes any parsed JSON value canonically (integers beyond 2^53 are written
  // as the nearest double, as a browser would read them).
  void value(const boost::json::value& v);

  // The text written so far; the writer is left empty.
  std::string take();

  // Empties the writer, keeping the room it has grown.
  void clear();

  // Makes room for at least `bytes` more bytes of text at once, for a
  // caller that knows about how long its text will be.
  void reserve(std::size_t bytes) { out_.reserve(bytes); }

  // The text written so far, valid until the next write or take().
  std::string_view view() const { return out_.view(); }

 private:
  // Writes the separator and line break due before a value or a key.
  void beforeValue();
  void newline();
  void endContainer(char close);

  TextBuffer out_;
  int indent_;
  bool ascii_;
  // One entry per open container: whether it has a member yet.
  std::vector<unsigned char> hasMember_;
  bool afterKey_ = false;
};

}  // namespace kovarra
