// JsonWriter builds the one canonical JSON text of the system, the form a
// browser's JSON.stringify gives: numbers in their shortest round-trip form
// ("4", "0.1", "1e+21", "1e-7"; non-finite numbers as null), strings with only
// the escapes JSON.stringify uses and every other character written as
// itself, and either no white space at all (indent 0) or a line per member
// indented by `indent` spaces a level, with "{}" and "[]" for empty
// containers. Backup files, stored payloads and every snapshot handed to the
// interface are written with it.
#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kovarra {

class JsonWriter {
 public:
  // indent 0 writes compact text; 2 writes the indented backup form.
  explicit JsonWriter(int indent = 0);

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

  // Writes any parsed JSON value canonically (integers beyond 2^53 are written
  // as the nearest double, as a browser would read them).
  void value(const boost::json::value& v);

  // The text written so far; the writer is left empty.
  std::string take();

 private:
  // Writes the separator and line break due before a value or a key.
  void beforeValue();
  void newline();
  void endContainer(char close);

  std::string out_;
  int indent_;
  // One entry per open container: whether it has a member yet.
  std::vector<bool> hasMember_;
  bool afterKey_ = false;
};

// The shortest round-trip decimal text of a number, as a browser writes it
// (Number.prototype.toString): "4", "-0.5", "1e+21", "1.5e-7", "0" for -0.
// NaN and the infinities give "NaN", "Infinity" and "-Infinity".
std::string formatJsNumber(double value);

}  // namespace kovarra
