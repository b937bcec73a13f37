#include "core/text/json_ascii.h"

#include <cstdint>
#include <cstring>

#include "core/text/utf8.h"

namespace kovarra {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The position of the first byte at or after `pos` beyond ASCII, or the
// text's size. Runs of ASCII, most of any answer, are passed eight bytes at
// a time.
std::size_t nextNonAscii(std::string_view text, std::size_t pos) {
  while (pos + 8 <= text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) break;
    pos += 8;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

void appendUnit(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char escape[6] = {'\\',
                          'u',
                          kHex[(unit >> 12) & 0xF],
                          kHex[(unit >> 8) & 0xF],
                          kHex[(unit >> 4) & 0xF],
                          kHex[unit & 0xF]};
  out.append(escape, sizeof escape);
}

}  // namespace

std::string asciiJson(std::string_view json) {
  std::size_t pos = nextNonAscii(json, 0);
  if (pos == json.size()) return std::string(json);
  std::string out;
  // A two-byte character grows to six bytes; names hold few of them.
  out.reserve(json.size() + json.size() / 16);
  std::size_t kept = 0;
  while (pos < json.size()) {
    out.append(json, kept, pos - kept);
    const char32_t cp = nextCodePoint(json, pos);
    if (cp >= 0x10000) {
      appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
      appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      appendUnit(out, cp);
    }
    kept = pos;
    pos = nextNonAscii(json, pos);
  }
  out.append(json, kept);
  return out;
}

}  // namespace kovarra
