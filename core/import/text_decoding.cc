/*
 * Turns the bytes of a text file into UTF-8 and judges whether bytes are text at all.
 * decodeTextBytes goes from the surest sign to the catch-all: byte-order marks, the NUL pattern of
 * unmarked UTF-16, well-formed UTF-8, then Windows-1252, which accepts any byte. The NUL pattern
 * must be tested before UTF-8, because NUL is itself valid UTF-8.
 */
#include "core/import/text_decoding.h"

#include <algorithm>
#include <optional>

#include "core/text/utf8.h"

namespace kovarra {
namespace {

// Windows-1252 at 0x80 to 0x9F; the five unassigned bytes stay U+FFFD.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

std::string fromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (byte < 0xA0) {
      appendUtf8(out, kCp1252High[byte - 0x80]);
    } else {
      // From 0xA0 up the code page and Unicode share their numbers: 0xE9 is U+00E9.
      appendUtf8(out, byte);
    }
  }
  return out;
}

// UTF-16 code units from byte pairs; unpaired surrogates and a lone last
// byte become U+FFFD.
std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    char32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
      const char32_t low = unit(i);
      // The second unit is consumed only when it completes the pair; otherwise the next round
      // reads it on its own. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (i < bytes.size()) appendUtf8(out, 0xFFFD);
  return out;
}

bool startsWithBytes(std::string_view bytes, std::string_view prefix) {
  return bytes.starts_with(prefix);
}

// UTF-16 without a mark: text of Latin letters has a NUL in every other
// byte; which half holds them tells the byte order.
std::optional<bool> unmarkedUtf16(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  // An even number of bytes, at most 512, so that the loop can read whole pairs.
  const std::size_t n = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 512);
  std::size_t evenNul = 0, oddNul = 0;
  for (std::size_t i = 0; i < n; i += 2) {
    evenNul += bytes[i] == '\0';
    oddNul += bytes[i + 1] == '\0';
  }
  const std::size_t pairs = n / 2;
  // One half needs NULs in nine of ten pairs and the other half none. Little-endian "A" is 41 00,
  // so NULs at odd positions mean little endian. Bytes that are all NUL fit neither case.
  if (oddNul * 10 >= pairs * 9 && evenNul == 0) return false;
  if (evenNul * 10 >= pairs * 9 && oddNul == 0) return true;
  return std::nullopt;
}

}  // namespace

std::string decodeTextBytes(std::string_view bytes) {
  if (startsWithBytes(bytes, "\xEF\xBB\xBF")) return decodeUtf8(bytes.substr(3));
  if (startsWithBytes(bytes, "\xFF\xFE")) return fromUtf16(bytes.substr(2), false);
  if (startsWithBytes(bytes, "\xFE\xFF")) return fromUtf16(bytes.substr(2), true);
  if (std::optional<bool> bigEndian = unmarkedUtf16(bytes)) return fromUtf16(bytes, *bigEndian);
  if (isValidUtf8(bytes)) return std::string(bytes);
  return fromWindows1252(bytes);
}

bool looksLikeText(std::string_view bytes) {
  // UTF-16 has to be recognised before the loop, which rejects the first NUL it meets.
  if (startsWithBytes(bytes, "\xFF\xFE") || startsWithBytes(bytes, "\xFE\xFF")) return true;
  if (unmarkedUtf16(bytes)) return true;
  std::size_t controls = 0;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return false;
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r') || byte == 0x7F)
      ++controls;
  }
  // Empty input passes. One control character in 100 bytes passes, one in 99 does not.
  return controls * 100 <= bytes.size();
}

}  // namespace kovarra
