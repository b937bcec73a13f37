#include "core/text/unicode.h"

#include <algorithm>
#include <span>

#include "core/text/unicode_tables.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

using unicode_tables::CodeRange;

bool inRanges(std::span<const CodeRange> ranges, char32_t cp) {
  // The first range ending at or after cp is the only one that can hold it.
  auto it = std::lower_bound(ranges.begin(), ranges.end(), cp,
                             [](const CodeRange& r, char32_t c) { return r.last < c; });
  return it != ranges.end() && it->first <= cp;
}

bool isCased(char32_t cp) { return inRanges(unicode_tables::kCased, cp); }

bool isCaseIgnorable(char32_t cp) { return inRanges(unicode_tables::kCaseIgnorable, cp); }

// The simple (single code point) lower case of cp; cp itself when it has none.
char32_t simpleLower(char32_t cp) {
  const auto& runs = unicode_tables::kLowerRuns;
  auto it =
      std::upper_bound(runs.begin(), runs.end(), cp,
                       [](char32_t c, const unicode_tables::LowerRun& r) { return c < r.first; });
  if (it == runs.begin()) return cp;
  --it;
  if (cp > it->last || (cp - it->first) % it->step != 0) return cp;
  return static_cast<char32_t>(static_cast<std::int32_t>(cp) + it->delta);
}

// The lower case of cp when it is several code points (U+0130), else null.
const char* stringLower(char32_t cp) {
  for (const auto& entry : unicode_tables::kLowerStrings) {
    if (entry.cp == cp) return entry.lower;
  }
  return nullptr;
}

// Whether the text from `pos` on starts with zero or more case-ignorable
// characters and then a cased letter. Like the browsers' case mapping, a
// character that is both case-ignorable and cased is skipped as ignorable.
bool followedByCasedLetter(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    char32_t cp = nextCodePoint(text, pos);
    if (isCaseIgnorable(cp)) continue;
    return isCased(cp);
  }
  return false;
}

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kFinalSigma = 0x03C2;

}  // namespace

bool isWhiteSpace(char32_t cp) {
  // ASCII, the usual case, without the table.
  if (cp < 0x80) return cp == U' ' || (cp >= U'\t' && cp <= U'\r');
  return inRanges(unicode_tables::kWhiteSpace, cp);
}

bool isLetter(char32_t cp) {
  if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
  return inRanges(unicode_tables::kLetters, cp);
}

bool isNumber(char32_t cp) {
  if (cp < 0x80) return cp >= '0' && cp <= '9';
  return inRanges(unicode_tables::kNumbers, cp);
}

std::string toLowerCase(std::string_view text) {
  // ASCII, the usual case, in one pass over a copy.
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::string lower(text);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return lower;
  }
  std::string out;
  out.reserve(text.size());
  // Final_Sigma, before the sigma: the nearest character that is not
  // case-ignorable is a cased letter.
  bool afterCased = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') {
        afterCased = true;
      } else if (!isCaseIgnorable(byte)) {
        afterCased = false;
      }
      ++pos;
      continue;
    }
    char32_t cp = nextCodePoint(text, pos);
    if (cp == kCapitalSigma) {
      bool isFinal = afterCased && !followedByCasedLetter(text, pos);
      appendUtf8(out, isFinal ? kFinalSigma : kSmallSigma);
    } else if (const char* several = stringLower(cp)) {
      out += several;
    } else {
      appendUtf8(out, simpleLower(cp));
    }
    if (!isCaseIgnorable(cp)) afterCased = isCased(cp);
  }
  return out;
}

}  // namespace kovarra
