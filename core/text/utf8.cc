#include "core/text/utf8.h"

#include <algorithm>
#include <cstring>

#include "core/text/unicode.h"

namespace kovarra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t cp;
  std::size_t length;  // bytes consumed; at least 1
  bool valid;
};

// Decodes one code point at `pos` (< text.size()) as the WHATWG UTF-8 decoder
// does: an ill-formed sequence is its maximal subpart, read as one U+FFFD,
// and the byte that broke it starts the next step.
Decoded decodeAt(std::string_view text, std::size_t pos) {
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byteAt(pos);
  if (lead < 0x80) return {lead, 1, true};

  std::size_t needed = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    cp = lead & 0x07u;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    return {kReplacement, 1, false};
  }

  std::size_t length = 1;
  for (; needed > 0; --needed, ++length) {
    if (pos + length >= text.size()) return {kReplacement, length, false};
    unsigned char next = byteAt(pos + length);
    if (next < lower || next > upper) return {kReplacement, length, false};
    lower = 0x80;
    upper = 0xBF;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  return {cp, length, true};
}

// A key that orders code points as their UTF-16 code units order: U+E000 to
// U+FFFF sort after the surrogate pairs of U+10000 and above.
char32_t utf16Key(char32_t cp) { return cp >= 0xE000 && cp <= 0xFFFF ? cp + 0x110000 : cp; }

bool hasBom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The next eight bytes of `text` from `pos`, in any order (only their high
// bits are looked at).
std::uint64_t eightBytes(std::string_view text, std::size_t pos) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + pos, sizeof word);
  return word;
}

}  // namespace

std::optional<std::string_view> utf8View(std::string_view bytes) {
  if (hasBom(bytes)) bytes.remove_prefix(3);
  if (!isValidUtf8(bytes)) return std::nullopt;
  return bytes;
}

std::string decodeUtf8(std::string_view bytes) {
  if (hasBom(bytes)) bytes.remove_prefix(3);
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    Decoded d = decodeAt(bytes, pos);
    if (d.valid) {
      out.append(bytes.substr(pos, d.length));
    } else {
      appendUtf8(out, kReplacement);
    }
    pos += d.length;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Runs of ASCII are checked eight bytes at a time.
    if (pos + 8 <= text.size() && (eightBytes(text, pos) & kHighBits) == 0) {
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    Decoded d = decodeAt(text, pos);
    if (!d.valid) return false;
    pos += d.length;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  char buffer[4];
  std::size_t n;
  if (cp < 0x800) {
    buffer[0] = static_cast<char>(0xC0 | (cp >> 6));
    n = 2;
  } else if (cp < 0x10000) {
    buffer[0] = static_cast<char>(0xE0 | (cp >> 12));
    buffer[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    n = 3;
  } else {
    buffer[0] = static_cast<char>(0xF0 | (cp >> 18));
    buffer[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    buffer[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    n = 4;
  }
  buffer[n - 1] = static_cast<char>(0x80 | (cp & 0x3F));
  out.append(buffer, n);
}

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  Decoded d = decodeAt(text, pos);
  pos += d.length;
  return d.cp;
}

int compareUtf16(std::string_view a, std::string_view b) {
  // Byte order agrees with code point order, so skip the common prefix and
  // decode from the start of the code point where the texts part.
  std::size_t pos = 0;
  std::size_t common = std::min(a.size(), b.size());
  while (pos < common && a[pos] == b[pos]) ++pos;
  while (pos > 0 && pos < common && (static_cast<unsigned char>(a[pos]) & 0xC0) == 0x80) --pos;
  std::size_t i = pos;
  std::size_t j = pos;
  while (i < a.size() && j < b.size()) {
    char32_t x = utf16Key(nextCodePoint(a, i));
    char32_t y = utf16Key(nextCodePoint(b, j));
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string_view trim(std::string_view text) {
  // Text that starts and ends with ASCII other than white space, as most
  // does, has nothing to trim.
  const auto plain = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && byte != ' ' && !(byte >= '\t' && byte <= '\r');
  };
  if (text.empty() || (plain(text.front()) && plain(text.back()))) return text;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!isWhiteSpace(nextCodePoint(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // The last code point starts at most three continuation bytes back.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    std::size_t next = start;
    if (!isWhiteSpace(nextCodePoint(text, next)) || next != end) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool isBlank(std::string_view text) { return trim(text).empty(); }

std::size_t utf16Length(std::string_view text) {
  std::size_t length = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Runs of ASCII take one unit a byte; they are counted eight at a time.
    if (pos + 8 <= text.size() && (eightBytes(text, pos) & kHighBits) == 0) {
      length += 8;
      pos += 8;
      continue;
    }
    length += nextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
  }
  return length;
}

std::string_view firstUtf16Units(std::string_view text, std::size_t units) {
  std::size_t pos = 0;
  std::size_t taken = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    taken += nextCodePoint(text, next) > 0xFFFF ? 2 : 1;
    if (taken > units) break;
    pos = next;
  }
  return text.substr(0, pos);
}

}  // namespace kovarra
