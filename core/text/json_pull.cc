/*
 * Walks JSON text with one cursor and hands each value straight to the caller, keeping only the
 * position, the count of open containers and a failure flag. The caller opens a container, then
 * alternates member or element with exactly one value read or skip until the step answers false,
 * and finally asks atEnd. That false means either a closed container or a fault, so failed() has
 * to tell them apart. Rewinding restores position and depth but leaves the failure flag set.
 */
#include "core/text/json_pull.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/text/json_bytes.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// The bytes that end a plain run inside a string: '"', '\\' and the control
// characters (one table look-up a byte).
constexpr auto kStringStop = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

// JSON's four white-space characters only; std::isspace would also let vertical tab and form feed
// through.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of four hex digits at `pos`, or -1.
long hexUnit(std::string_view text, std::size_t pos) {
  // Fewer than four characters left gives -1, so the loop below never indexes past the text.
  if (pos + 4 > text.size()) return -1;
  long unit = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    const char c = text[i];
    int digit;
    if (isDigit(c)) {
      digit = c - '0';
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      // Or-ing 0x20 folds 'A'-'F' onto 'a'-'f'. "00E9" runs 0, 0, 14, then 14 * 16 + 9 = 233.
      digit = (c | 0x20) - 'a' + 10;
    } else {
      return -1;
    }
    unit = unit * 16 + digit;
  }
  return unit;
}

}  // namespace

void JsonPull::skipSpace() {
  while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

char JsonPull::peek() {
  // Answering '\0' after a failure makes every expect() fail too, as no caller asks it for that
  // byte.
  if (failed_) return '\0';
  skipSpace();
  return pos_ < text_.size() ? text_[pos_] : '\0';
}

bool JsonPull::expect(char c) {
  if (peek() != c) return fail();
  ++pos_;
  return true;
}

bool JsonPull::enter() {
  // The 64th open container is still accepted and the 65th fails; member and element give the
  // level back at the closing bracket.
  if (++depth_ > kMaxPullDepth) return fail();
  return true;
}

bool JsonPull::beginObject() { return expect('{') && enter(); }
bool JsonPull::beginArray() { return expect('[') && enter(); }

bool JsonPull::member(bool& first, std::string& key) {
  const char c = peek();
  if (c == '}') {
    ++pos_;
    --depth_;
    return false;
  }
  // The comma is demanded before every member but the first. A closing brace is looked for only
  // before the comma, so {"a":1,} fails at the quote check below.
  if (!first && !expect(',')) return false;
  first = false;
  if (peek() != '"') return fail();
  return string(key) && expect(':');
}

bool JsonPull::element(bool& first) {
  const char c = peek();
  if (c == ']') {
    ++pos_;
    --depth_;
    return false;
  }
  if (!first && !expect(',')) return false;
  first = false;
  // After a comma the next byte is not examined here: for [1,] this answers true, and the value
  // read that follows fails on ']'.
  return !failed_;
}

bool JsonPull::string(std::string& out) {
  if (!expect('"')) return false;
  out.clear();
  // Every plain byte or'ed: a high bit set when one was beyond ASCII.
  std::uint64_t seenWords = 0;
  unsigned char seen = 0;
  // Start of the plain bytes not yet copied; they go to `out` in one append at each escape and at
  // the closing quote.
  std::size_t run = pos_;
  const std::size_t size = text_.size();
  while (true) {
    // Plain runs go by a word at a time, then byte by byte to the stop.
    while (pos_ + 8 <= size) {
      const std::uint64_t w = wordAt(text_, pos_);
      if (wordHasStringStop(w)) break;
      seenWords |= w;
      pos_ += 8;
    }
    // Finishes the word that held a stop, or the last bytes when fewer than eight remain.
    while (pos_ < size && !kStringStop[static_cast<unsigned char>(text_[pos_])]) {
      seen |= static_cast<unsigned char>(text_[pos_]);
      ++pos_;
    }
    if (pos_ >= size) break;
    const unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      out.append(text_.substr(run, pos_ - run));
      ++pos_;
      // Only raw bytes need the UTF-8 check, since the escapes accepted below append well-formed
      // characters; pure ASCII input skips the second pass over `out`.
      const bool ascii = (seen & 0x80) == 0 && !wordHasBeyondAscii(seenWords);
      return ascii || isValidUtf8(out) || fail();
    }
    if (c < 0x20) return fail();
    // The stop can only be a backslash by now: the quote has returned and control characters have
    // failed.
    out.append(text_.substr(run, pos_ - run));
    if (pos_ + 1 >= text_.size()) return fail();
    const char e = text_[pos_ + 1];
    pos_ += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        const long unit = hexUnit(text_, pos_);
        if (unit < 0) return fail();
        pos_ += 4;
        char32_t cp = static_cast<char32_t>(unit);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail();  // a lone low surrogate
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          // Only a pair is read here; a lone high surrogate is left to parseJson.
          if (text_.substr(pos_, 2) != "\\u") return fail();
          const long low = hexUnit(text_, pos_ + 2);
          if (low < 0xDC00 || low > 0xDFFF) return fail();
          pos_ += 6;
          cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char32_t>(low) - 0xDC00);
        }
        appendUtf8(out, cp);
        break;
      }
      default:
        return fail();
    }
    run = pos_;
  }
  return fail();
}

bool JsonPull::number(double& out) {
  if (failed_) return false;
  skipSpace();
  const std::size_t start = pos_;
  const auto digits = [&] {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    return pos_ - from;
  };
  const bool negative = pos_ < text_.size() && text_[pos_] == '-';
  if (negative) ++pos_;
  if (pos_ >= text_.size() || !isDigit(text_[pos_])) return fail();
  // A leading zero stands alone: "012" reads as 0 and leaves "12", which the next separator or end
  // check refuses.
  const std::size_t integerDigits = text_[pos_] == '0' ? (++pos_, 1) : digits();
  bool whole = true;
  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    if (digits() == 0) return fail();
    whole = false;
  }
  if (pos_ < text_.size() && (text_[pos_] | 0x20) == 'e') {
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (digits() == 0) return fail();
    whole = false;
  }
  const std::string_view written = text_.substr(start, pos_ - start);
  // Fifteen digits reach at most 999999999999999, below 2^53, so neither the integer nor its
  // conversion to double can lose anything. A fraction or exponent, even in "1e2", takes the
  // slower path.
  if (whole && integerDigits <= 15) {
    // Exact as a double; "-0" reads as 0, as an integer does.
    std::int64_t value = 0;
    for (char c : written.substr(negative ? 1 : 0)) value = value * 10 + (c - '0');
    out = static_cast<double>(negative ? -value : value);
    return true;
  }
  // A correctly rounded conversion, as parseJson makes it.
  const std::string copy(written);
  out = std::strtod(copy.c_str(), nullptr);
  // Overflow such as 1e400 comes back infinite and is turned into a failure.
  return std::isfinite(out) || fail();
}

bool JsonPull::boolean(bool& out) {
  const char c = peek();
  // Any first byte other than 't' is compared with "false", so null or a number fails here.
  const std::string_view word = c == 't' ? "true" : "false";
  if (text_.substr(pos_, word.size()) != word) return fail();
  pos_ += word.size();
  out = c == 't';
  return true;
}

std::optional<std::string_view> JsonPull::skip() {
  const char first = peek();
  if (first == '\0') {
    fail();
    return std::nullopt;
  }
  const std::size_t start = pos_;
  // Counts brackets opened within the skipped value only; depth_ stays as it was. Bracket kinds
  // are not matched, so [} passes as an extent.
  std::size_t nesting = 0;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '"') {
      // An escape is passed as two bytes so that \" does not close the string. A backslash at the
      // very end can carry pos_ one past the text, hence the bounds checks after the loop and
      // below.
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
      if (pos_ >= text_.size()) break;
      ++pos_;
    } else if (c == '{' || c == '[') {
      // Levels inside the value add to those already open, so skipping obeys the same limit as
      // walking.
      if (depth_ + ++nesting > kMaxPullDepth) break;
      ++pos_;
    } else if (c == '}' || c == ']') {
      if (nesting == 0) break;  // the end of the container holding the value
      --nesting;
      ++pos_;
    } else if (nesting == 0 && (c == ',' || c == ':')) {
      break;
    } else {
      ++pos_;
    }
    // A string or container is complete once its last byte brings nesting to 0. In {"a":[1,2]},5
    // nesting goes 1, 2, 1, 0, and the view ends before the comma.
    if (nesting == 0 && c != '{' && c != '[' && (c == '"' || c == '}' || c == ']')) {
      return text_.substr(start, pos_ - start);
    }
  }
  if (nesting == 0 && pos_ > start && pos_ <= text_.size()) {
    // A number or literal, ended by a separator, a closing bracket or the end.
    std::string_view value = text_.substr(start, pos_ - start);
    while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
    // An opening quote or bracket here means the value was never closed; a bare 12 ended by ']' is
    // accepted.
    if (!value.empty() && value.front() != '"' && value.front() != '{' && value.front() != '[')
      return value;
  }
  fail();
  return std::nullopt;
}

bool JsonPull::atEnd() {
  // Callers need this after the outermost value, because no read looks at what follows it.
  if (failed_) return false;
  skipSpace();
  return pos_ == text_.size();
}

}  // namespace kovarra
