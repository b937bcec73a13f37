#include "core/text/json_escape.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/text/json_bytes.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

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
// '"' or '\\', and with kAscii any byte beyond ASCII.
template <bool kAscii>
bool wordNeedsEscape(std::uint64_t w) {
  return wordHasStringStop(w) || (kAscii && wordHasBeyondAscii(w));
}

// The index of the first word at or after `i` that holds a byte to escape
// (or of the last, partial word): the bytes before it are written as they
// are, eight at a time.
template <bool kAscii>
std::size_t skipPlain(std::string_view text, std::size_t i) {
  while (i + 8 <= text.size()) {
    if (wordNeedsEscape<kAscii>(wordAt(text, i))) break;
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

}  // namespace

void appendJsonString(TextBuffer& out, std::string_view text, bool ascii) {
  if (ascii) {
    appendEscaped<true>(out, text);
  } else {
    appendEscaped<false>(out, text);
  }
}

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

}  // namespace kovarra
