#include "core/text/json_writer.h"

#include <array>
#include <boost/json/detail/config.hpp>
#include <boost/json/detail/format.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/text/utf8.h"

namespace kovarra {
namespace {

// Every integer of at most this size is a double exactly, and its shortest
// round-trip form is the integer itself.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// The number writers serve both the writer's buffer and a plain string.
void append(std::string& out, std::string_view text) { out.append(text); }
void append(std::string& out, std::size_t count, char c) { out.append(count, c); }
void append(TextBuffer& out, std::string_view text) { out.put(text); }
void append(TextBuffer& out, std::size_t count, char c) { out.put(count, c); }

template <class Out>
void appendInteger(Out& out, std::int64_t value) {
  char buffer[24];
  // Most integers written are small counts and scores: their digits come
  // from 32-bit arithmetic, which the WebAssembly build divides far faster
  // than 64-bit.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  auto result =
      -kLimit < value && value < kLimit
          ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(value))
          : std::to_chars(buffer, buffer + sizeof buffer, value);
  append(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Places the shortest digits of a number as Number.prototype.toString does.
// `digits` has no leading or trailing zeros; the number is
// 0.digits × 10^point.
template <class Out>
void appendDecimal(Out& out, std::string_view digits, int point) {
  const int k = static_cast<int>(digits.size());
  if (k <= point && point <= 21) {
    append(out, digits);
    append(out, static_cast<std::size_t>(point - k), '0');
  } else if (0 < point && point <= 21) {
    append(out, digits.substr(0, static_cast<std::size_t>(point)));
    append(out, ".");
    append(out, digits.substr(static_cast<std::size_t>(point)));
  } else if (-6 < point && point <= 0) {
    append(out, "0.");
    append(out, static_cast<std::size_t>(-point), '0');
    append(out, digits);
  } else {
    append(out, digits.substr(0, 1));
    if (k > 1) {
      append(out, ".");
      append(out, digits.substr(1));
    }
    const int exponent = point - 1;
    append(out, exponent < 0 ? "e-" : "e+");
    appendInteger(out, exponent < 0 ? -exponent : exponent);
  }
}

template <class Out>
void appendJsNumber(Out& out, double value) {
  if (std::isnan(value)) {
    append(out, "NaN");
    return;
  }
  if (std::isinf(value)) {
    append(out, value < 0 ? "-Infinity" : "Infinity");
    return;
  }
  if (value == 0) {  // and -0
    append(out, "0");
    return;
  }
  if (std::fabs(value) <= kMaxExactInteger && value == std::trunc(value)) {
    appendInteger(out, static_cast<std::int64_t>(value));
    return;
  }
  // Boost.JSON's shortest round-trip form: "-1.2345E-7", "4E0", "1E21".
  char buffer[boost::json::detail::max_number_chars + 8];
  const unsigned length = boost::json::detail::format_double(buffer, value);
  std::string_view scientific(buffer, length);
  if (scientific.front() == '-') {
    append(out, "-");
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('E');
  char digits[24];
  std::size_t count = 0;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits[count++] = c;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  std::string_view exponentText = scientific.substr(e + 1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  appendDecimal(out, std::string_view(digits, count), exponent + 1);
}

// Which bytes a JSON string must escape: the control characters, '"' and '\\'
// (one table look-up a byte).
constexpr auto kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();
bool needsEscape(unsigned char c) { return kNeedsEscape[c]; }

// True when one of the eight bytes of `w` must be escaped: a byte below 0x20,
// '"' or '\\', and with kAscii any byte beyond ASCII (each test is exact for
// "some byte", which is all it is asked).
template <bool kAscii>
bool wordNeedsEscape(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const std::uint64_t quote = w ^ (kOnes * '"');
  const std::uint64_t backslash = w ^ (kOnes * '\\');
  const std::uint64_t below = (w - kOnes * 0x20) & ~w;
  const std::uint64_t isQuote = (quote - kOnes) & ~quote;
  const std::uint64_t isBackslash = (backslash - kOnes) & ~backslash;
  const std::uint64_t beyond = kAscii ? w : 0;
  return ((below | isQuote | isBackslash | beyond) & kHighs) != 0;
}

// The index of the first word at or after `i` that holds a byte to escape
// (or of the last, partial word): the bytes before it are written as they
// are, eight at a time.
template <bool kAscii>
std::size_t skipPlain(std::string_view text, std::size_t i) {
  while (i + 8 <= text.size()) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, sizeof w);
    if (wordNeedsEscape<kAscii>(w)) break;
    i += 8;
  }
  return i;
}

constexpr char kHex[] = "0123456789abcdef";

// Writes the character beyond ASCII that starts at byte `i` of `text` as its
// \u escapes (an ill-formed sequence as U+FFFD, as TextDecoder reads it);
// answers the index just past it.
std::size_t appendCharacterEscape(TextBuffer& out, std::string_view text, std::size_t i) {
  const char32_t cp = nextCodePoint(text, i);
  const auto unit = [&out](char32_t u) {
    const char escape[] = {
        '\\',         'u', kHex[(u >> 12) & 0xF], kHex[(u >> 8) & 0xF], kHex[(u >> 4) & 0xF],
        kHex[u & 0xF]};
    out.put(std::string_view(escape, sizeof escape));
  };
  if (cp >= 0x10000) {
    unit(0xD800 + ((cp - 0x10000) >> 10));
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    unit(cp);
  }
  return i;
}

// Writes JSON text with its characters beyond ASCII escaped. Outside strings
// JSON text is ASCII, so every such character stands inside a string.
void appendAsciiJson(TextBuffer& out, std::string_view json) {
  std::size_t kept = 0;
  std::size_t i = skipPlain<true>(json, 0);
  while (i < json.size()) {
    if (static_cast<unsigned char>(json[i]) < 0x80) {
      ++i;
      if (i % 8 == 0) i = skipPlain<true>(json, i);
      continue;
    }
    out.put(json.substr(kept, i - kept));
    i = kept = appendCharacterEscape(out, json, i);
  }
  out.put(json.substr(kept));
}

template <bool kAscii>
void appendEscaped(TextBuffer& out, std::string_view text) {
  out.put('"');
  std::size_t runStart = 0;
  for (std::size_t i = skipPlain<kAscii>(text, 0); i < text.size(); ++i) {
    if (i % 8 == 0) {
      i = skipPlain<kAscii>(text, i);
      if (i == text.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (kAscii && c >= 0x80) {
      out.put(text.substr(runStart, i - runStart));
      runStart = appendCharacterEscape(out, text, i);
      i = runStart - 1;
      continue;
    }
    if (!needsEscape(c)) continue;
    out.put(text.substr(runStart, i - runStart));
    runStart = i + 1;
    switch (c) {
      case '"':
        out.put("\\\"");
        break;
      case '\\':
        out.put("\\\\");
        break;
      case '\b':
        out.put("\\b");
        break;
      case '\f':
        out.put("\\f");
        break;
      case '\n':
        out.put("\\n");
        break;
      case '\r':
        out.put("\\r");
        break;
      case '\t':
        out.put("\\t");
        break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.put(std::string_view(escape, sizeof escape));
      }
    }
  }
  out.put(text.substr(runStart));
  out.put('"');
}

void appendEscaped(TextBuffer& out, std::string_view text, bool ascii) {
  if (ascii) {
    appendEscaped<true>(out, text);
  } else {
    appendEscaped<false>(out, text);
  }
}

}  // namespace

void TextBuffer::grow(std::size_t more) {
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_ * 2;
  while (capacity - size_ < more) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

JsonWriter::JsonWriter(int indent, JsonCharacters characters)
    : indent_(indent), ascii_(characters == JsonCharacters::kAsciiEscapes) {}

void JsonWriter::beforeValue() {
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
  if (hadMember) newline();
  out_.put(close);
}

void JsonWriter::key(std::string_view name) {
  beforeValue();
  appendEscaped(out_, name, ascii_);
  out_.put(indent_ > 0 ? std::string_view(": ") : std::string_view(":"));
  afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
  beforeValue();
  appendEscaped(out_, text, ascii_);
}

void JsonWriter::number(double value) {
  if (!std::isfinite(value)) {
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
      if (i >= -kMaxExact && i <= kMaxExact) {
        beforeValue();
        appendInteger(out_, i);
      } else {
        number(static_cast<double>(i));
      }
      break;
    }
    case boost::json::kind::uint64: {
      const std::uint64_t u = v.get_uint64();
      if (u <= static_cast<std::uint64_t>(kMaxExact)) {
        beforeValue();
        appendInteger(out_, static_cast<std::int64_t>(u));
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
  std::string text(out_.view());
  clear();
  return text;
}

void JsonWriter::clear() {
  out_.clear();
  hasMember_.clear();
  afterKey_ = false;
}

std::string formatJsNumber(double value) {
  std::string out;
  appendJsNumber(out, value);
  return out;
}

}  // namespace kovarra
