// The Unicode property tables behind unicode.h, written at build time by
// gen_unicode_tables.py into the build folder. Private to core/text: every
// table is sorted by code point so it can be searched by binary search.
#pragma once

#include <cstdint>
#include <span>

namespace kovarra::unicode_tables {

// The code points first..last, inclusive.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// Every `step`-th code point from `first` to `last` lower-cases to itself
// plus `delta` (step 2 covers the alternating upper/lower pairs of Latin
// Extended and Cyrillic).
struct LowerRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint32_t step;
};

// A code point whose lower case is several code points, as UTF-8.
struct LowerString {
  char32_t cp;
  const char* lower;
};

// The code points first..last, inclusive, all of canonical combining class
// `ccc` (never 0: starters are not listed).
struct CombiningClassRun {
  char32_t first;
  char32_t last;
  std::uint8_t ccc;
};

// The full canonical decomposition of `cp`: `count` code points of
// kDecompositionPoints from `offset`.
struct Decomposition {
  char32_t cp;
  std::uint32_t offset;
  std::uint32_t count;
};

// Canonical composition joins `first` and `second` into `composite`.
struct Composition {
  char32_t first;
  char32_t second;
  char32_t composite;
};

extern const std::span<const CodeRange> kWhiteSpace;
extern const std::span<const CodeRange> kLetters;
extern const std::span<const CodeRange> kNumbers;
extern const std::span<const CodeRange> kCased;
extern const std::span<const CodeRange> kCaseIgnorable;
extern const std::span<const LowerRun> kLowerRuns;
extern const std::span<const LowerString> kLowerStrings;
extern const std::span<const CombiningClassRun> kCombiningClasses;
extern const std::span<const Decomposition> kDecompositions;
extern const std::span<const char32_t> kDecompositionPoints;
extern const std::span<const Composition> kCompositions;  // sorted by (first, second)
extern const std::span<const CodeRange> kNfcUnstable;

}  // namespace kovarra::unicode_tables
