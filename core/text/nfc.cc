// Canonical composition (Normalization Form C) over the generated tables:
// full canonical decomposition (Hangul syllables by their formula), the
// canonical order of marks, then composition of each starter with the marks
// and starters that are not blocked from it.
#include <algorithm>
#include <optional>
#include <span>

#include "core/text/unicode.h"
#include "core/text/unicode_tables.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

namespace tables = unicode_tables;

constexpr char32_t kSyllableBase = 0xAC00, kLeadBase = 0x1100, kVowelBase = 0x1161;
// One below the first trailing consonant, U+11A8, so that a trail index of 0 can mean that the
// syllable has none.
constexpr char32_t kTrailBase = 0x11A7;
constexpr char32_t kLeadCount = 19, kVowelCount = 21, kTrailCount = 28;
// 19 * 21 * 28 = 11172 syllables, from U+AC00 to U+D7A3.
constexpr char32_t kSyllableCount = kLeadCount * kVowelCount * kTrailCount;

// Below U+0300 every character is a starter that stays as it is.
constexpr char32_t kFirstUnstable = 0x0300;

bool mayChange(char32_t cp) {
  if (cp < kFirstUnstable) return false;
  const auto& ranges = tables::kNfcUnstable;
  // Finds the first range that ends at or after cp. The ranges must be sorted and must not
  // overlap; cp may still fall in the gap before that range, hence the check of its start.
  auto it = std::lower_bound(ranges.begin(), ranges.end(), cp,
                             [](const tables::CodeRange& r, char32_t c) { return r.last < c; });
  return it != ranges.end() && it->first <= cp;
}

// The class that orders a mark among its neighbours; 0 means a starter, and is also the answer for
// a character in no run.
int combiningClass(char32_t cp) {
  if (cp < kFirstUnstable) return 0;
  const auto& runs = tables::kCombiningClasses;
  auto it =
      std::lower_bound(runs.begin(), runs.end(), cp,
                       [](const tables::CombiningClassRun& r, char32_t c) { return r.last < c; });
  return it != runs.end() && it->first <= cp ? it->ccc : 0;
}

void decompose(char32_t cp, std::u32string& out) {
  if (cp >= kSyllableBase && cp < kSyllableBase + kSyllableCount) {
    // For U+D55C, s is 10588. Each lead spans 21 * 28 = 588 syllables, so the lead index is 18,
    // the remainder 4 gives vowel 0 and trail 4, and the result is U+1112 U+1161 U+11AB.
    const char32_t s = cp - kSyllableBase;
    out.push_back(kLeadBase + s / (kVowelCount * kTrailCount));
    out.push_back(kVowelBase + (s % (kVowelCount * kTrailCount)) / kTrailCount);
    if (s % kTrailCount != 0) out.push_back(kTrailBase + s % kTrailCount);
    return;
  }
  const auto& all = tables::kDecompositions;
  auto it = std::lower_bound(all.begin(), all.end(), cp,
                             [](const tables::Decomposition& d, char32_t c) { return d.cp < c; });
  if (it == all.end() || it->cp != cp) {
    out.push_back(cp);
    return;
  }
  // The points are appended as they stand and not decomposed again, so the table must hold full
  // decompositions.
  const auto points = tables::kDecompositionPoints.subspan(it->offset, it->count);
  out.append(points.begin(), points.end());
}

std::optional<char32_t> compose(char32_t first, char32_t second) {
  if (first >= kLeadBase && first < kLeadBase + kLeadCount && second >= kVowelBase &&
      second < kVowelBase + kVowelCount)
    return kSyllableBase +
           ((first - kLeadBase) * kVowelCount + (second - kVowelBase)) * kTrailCount;
  // Only a syllable without a trail, one whose offset is a multiple of 28, can take one; U+11A7
  // itself is excluded because it stands for no trail.
  if (first >= kSyllableBase && first < kSyllableBase + kSyllableCount &&
      (first - kSyllableBase) % kTrailCount == 0 && second > kTrailBase &&
      second < kTrailBase + kTrailCount)
    return first + (second - kTrailBase);
  const auto& pairs = tables::kCompositions;
  // The table must be sorted by first and then second character for this search to work.
  auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair{first, second},
                             [](const tables::Composition& c, std::pair<char32_t, char32_t> p) {
                               return std::pair{c.first, c.second} < p;
                             });
  if (it == pairs.end() || it->first != first || it->second != second) return std::nullopt;
  return it->composite;
}

}  // namespace

std::string toNfc(std::string_view text) {
  // A quick pass first: text in which no character may change is returned as a copy, without
  // decoding it into a second buffer.
  bool composed = true;
  for (std::size_t pos = 0; pos < text.size() && composed;) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    // Two bytes from 0xC2 to 0xCB: a character below U+0300.
    if (lead >= 0xC2 && lead <= 0xCB && pos + 1 < text.size() &&
        (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
      pos += 2;
      continue;
    }
    const char32_t cp = nextCodePoint(text, pos);
    // U+FFFD also ends the quick pass, so such text is rebuilt from its decoded characters rather
    // than copied byte for byte.
    composed = cp != 0xFFFD && !mayChange(cp);
  }
  if (composed) return std::string(text);

  std::u32string points;
  points.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) decompose(nextCodePoint(text, pos), points);
  // Canonical order: each run of marks sorted by class, stably.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const int cc = combiningClass(points[i]);
    if (cc == 0) continue;
    // An insertion sort: classes 230, 220 become 220, 230. Equal classes are not swapped, and a
    // starter, being 0, is never greater than cc, so no mark moves across one.
    for (std::size_t j = i; j > 0 && combiningClass(points[j - 1]) > cc; --j)
      std::swap(points[j], points[j - 1]);
  }
  std::u32string out;
  out.reserve(points.size());
  std::optional<std::size_t> starter;
  int lastClass = 0;
  for (const char32_t cp : points) {
    const int cc = combiningClass(cp);
    // A character can join the starter if it directly follows it or if the last mark kept between
    // them has a lower class. After a kept mark of class 220 one of 230 still can, but a second
    // 230 after a kept 230 is blocked.
    const bool reachable =
        starter && (out.size() - 1 == *starter || (lastClass != 0 && lastClass < cc));
    if (reachable) {
      if (std::optional<char32_t> joined = compose(out[*starter], cp)) {
        // The joined character takes the starter's place and lastClass stays as it was, so the
        // next mark is compared with the last one kept, not with the one just absorbed.
        out[*starter] = *joined;
        continue;
      }
    }
    // Taken before the push, so it is the index this character is about to get.
    if (cc == 0) starter = out.size();
    lastClass = cc;
    out.push_back(cp);
  }
  std::string utf8;
  utf8.reserve(text.size());
  for (const char32_t cp : out) appendUtf8(utf8, cp);
  return utf8;
}

}  // namespace kovarra
