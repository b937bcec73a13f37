// A pull reader over JSON text: the caller walks objects, arrays and values
// in order and reads each straight into its own types, with no tree built in
// between. It reads a strict, common subset of JSON; anything beyond it (a
// lone surrogate escape, a number too large for a double, nesting deeper than
// kMaxPullDepth, any syntax fault) makes the reader fail, and the caller then
// reads the text through parseJson, which decides what the text holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kovarra {

// Nesting the pull reader follows; deeper text is left to parseJson.
inline constexpr std::size_t kMaxPullDepth = 64;

class JsonPull {
 public:
  // A place in the text to come back to.
  struct Mark {
    std::size_t pos;
    std::size_t depth;
  };

  explicit JsonPull(std::string_view text) : text_(text) {}

  bool failed() const { return failed_; }
  // Marks the text as outside the reader's form; every later step fails.
  bool fail() {
    failed_ = true;
    return false;
  }

  // The next byte after white space, or '\0' at the end (or after a failure).
  char peek();

  Mark mark() const { return {pos_, depth_}; }
  void rewind(Mark m) {
    pos_ = m.pos;
    depth_ = m.depth;
  }

  // Consumes '{' (or '['); false (failing) when something else comes.
  bool beginObject();
  bool beginArray();

  // Steps to the object's next member and reads its name into `key`; false
  // at the closing '}' (consumed) or on a fault. `first` is true before the
  // first member and is updated.
  bool member(bool& first, std::string& key);
  // Steps to the array's next element; false at the closing ']' (consumed)
  // or on a fault.
  bool element(bool& first);

  // Reads a string, a number or a literal at the position. REQUIRES: the
  // next byte starts one (see peek). False, failing, on a fault.
  bool string(std::string& out);
  bool number(double& out);
  bool boolean(bool& out);

  // Steps over one value, answering its text, checked only for its extent:
  // the caller parses the text to know whether it is JSON.
  std::optional<std::string_view> skip();

  // True when only white space is left.
  bool atEnd();

 private:
  void skipSpace();
  bool expect(char c);
  bool enter();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  bool failed_ = false;
};

}  // namespace kovarra
