// Text keys for the core's look-up tables: identifiers and the keys built
// from them (a standings draw's key is a pool and its teams' identifiers).
// They are compared and hashed eight bytes at a time, which is what keeps a
// table of them cheap in the WebAssembly build, whose memcmp and string hash
// walk a byte or four at a time. Equality is byte equality; the hash is a
// full hash of every byte, so keys that share long runs still spread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kovarra {

namespace text_key_detail {

inline std::uint64_t word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The last 1 to 7 bytes of a key, as a word whose other bytes are zero.
inline std::uint64_t tail(const char* p, std::size_t n) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, n);
  return w;
}

}  // namespace text_key_detail

// True when both keys hold the same bytes.
inline bool sameText(std::string_view a, std::string_view b) {
  using text_key_detail::word;
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    if (word(x + i) != word(y + i)) return false;
  }
  for (; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

// A 64-bit hash of every byte of the key and of its length.
inline std::uint64_t textHash(std::string_view key) {
  using text_key_detail::tail;
  using text_key_detail::word;
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = key.size() * kMultiplier;
  const char* p = key.data();
  std::size_t n = key.size();
  for (; n >= 8; n -= 8, p += 8) {
    h = (h ^ word(p)) * kMultiplier;
    h ^= h >> 29;
  }
  if (n > 0) {
    h = (h ^ tail(p, n)) * kMultiplier;
    h ^= h >> 29;
  }
  h ^= h >> 32;
  return h;
}

// The hash and equality of text keys for a standard unordered container.
struct TextKeyHash {
  std::size_t operator()(std::string_view key) const {
    return static_cast<std::size_t>(textHash(key));
  }
};
struct TextKeyEqual {
  bool operator()(std::string_view a, std::string_view b) const { return sameText(a, b); }
};

}  // namespace kovarra
