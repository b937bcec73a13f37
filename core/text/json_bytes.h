// Looking at JSON text eight bytes at a time: whether a word holds a byte
// that ends a plain run inside a string ('"', '\\' or a control character),
// or a byte beyond ASCII. Readers and writers skip plain runs a word at a
// time with these and look at single bytes only near the end of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kovarra {

inline constexpr std::uint64_t kWordOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kWordHighs = 0x8080808080808080ull;

// The eight bytes of `text` from `pos`. REQUIRES: pos + 8 <= text.size().
inline std::uint64_t wordAt(std::string_view text, std::size_t pos) {
  std::uint64_t w;
  std::memcpy(&w, text.data() + pos, sizeof w);
  return w;
}

// True when one of the eight bytes of `w` is '"', '\\' or below 0x20 (exact
// for "some byte", which is all it is asked).
inline bool wordHasStringStop(std::uint64_t w) {
  const std::uint64_t quote = w ^ (kWordOnes * '"');
  const std::uint64_t backslash = w ^ (kWordOnes * '\\');
  const std::uint64_t below = (w - kWordOnes * 0x20) & ~w;
  const std::uint64_t isQuote = (quote - kWordOnes) & ~quote;
  const std::uint64_t isBackslash = (backslash - kWordOnes) & ~backslash;
  return ((below | isQuote | isBackslash) & kWordHighs) != 0;
}

// True when one of the eight bytes of `w` is beyond ASCII.
inline bool wordHasBeyondAscii(std::uint64_t w) { return (w & kWordHighs) != 0; }

}  // namespace kovarra
