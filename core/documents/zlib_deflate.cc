#include "core/documents/zlib_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace kovarra {
namespace {

constexpr std::uint32_t kHashSize = 16384;
// A bucket offers at most twice this many positions; when full it keeps the
// newest half.
constexpr std::uint32_t kQuality = 32;
constexpr int kLongestMatch = 258;
constexpr int kWindow = 32768;
constexpr int kStoredBlock = 32767;

constexpr std::array<std::uint16_t, 30> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11,  13,
                                                    15, 17, 19, 23,  27,  31,  35,  43,  51,  59,
                                                    67, 83, 99, 115, 131, 163, 195, 227, 258, 259};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 31> kDistanceBase{
    1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,    65,    97,    129,  193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32768};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                      4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                      9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr std::uint32_t reversed(std::uint32_t code, int bits) {
  std::uint32_t out = 0;
  for (int b = 0; b < bits; ++b, code >>= 1) out = (out << 1) | (code & 1);
  return out;
}

// A code as written: its bits in the order they go out, and how many.
struct Code {
  std::uint32_t bits = 0;
  int length = 0;
};

// The fixed Huffman code of every literal/length symbol.
constexpr std::array<Code, 288> kFixedCodes = [] {
  std::array<Code, 288> codes{};
  for (std::uint32_t n = 0; n < 288; ++n) {
    if (n <= 143)
      codes[n] = {reversed(0x30 + n, 8), 8};
    else if (n <= 255)
      codes[n] = {reversed(0x190 + n - 144, 9), 9};
    else if (n <= 279)
      codes[n] = {reversed(n - 256, 7), 7};
    else
      codes[n] = {reversed(0xC0 + n - 280, 8), 8};
  }
  return codes;
}();

// Every match length 3 to 258 as written: its symbol's code and extra bits.
constexpr std::array<Code, kLongestMatch + 1> kLengthCodes = [] {
  std::array<Code, kLongestMatch + 1> codes{};
  for (int length = 3; length <= kLongestMatch; ++length) {
    std::size_t j = 0;
    while (length > kLengthBase[j + 1] - 1) ++j;
    const Code symbol = kFixedCodes[257 + j];
    const std::uint32_t extra = static_cast<std::uint32_t>(length - kLengthBase[j]);
    codes[static_cast<std::size_t>(length)] = {symbol.bits | (extra << symbol.length),
                                               symbol.length + kLengthExtra[j]};
  }
  return codes;
}();

// A match distance 1 to 32767 as written: five bits of code, then extra bits.
Code distanceCode(int distance) {
  std::size_t j = 0;
  if (distance <= 4) {
    j = static_cast<std::size_t>(distance - 1);
  } else {
    const auto d = static_cast<std::uint32_t>(distance - 1);
    const int top = std::bit_width(d) - 1;
    j = static_cast<std::size_t>(2 * top) + ((d >> (top - 1)) & 1);
  }
  const std::uint32_t extra = static_cast<std::uint32_t>(distance - kDistanceBase[j]);
  return {reversed(static_cast<std::uint32_t>(j), 5) | (extra << 5), 5 + kDistanceExtra[j]};
}

std::uint32_t bucketOf(const unsigned char* p) {
  std::uint32_t hash = p[0] + (p[1] << 8) + (p[2] << 16);
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash & (kHashSize - 1);
}

// How many bytes from a and b agree, at most `limit`.
int matchLength(const unsigned char* a, const unsigned char* b, int limit) {
  int k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; k + 8 <= limit; k += 8) {
      std::uint64_t x = 0, y = 0;
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      if (x != y) return k + std::countr_zero(x ^ y) / 8;
    }
  }
  while (k < limit && a[k] == b[k]) ++k;
  return k;
}

// Bits out in order, four whole bytes at a time, into room made beforehand
// (`at` never passes the end the caller sized for).
class BitWriter {
 public:
  explicit BitWriter(char* at) : at_(at) {}
  [[gnu::always_inline]] void add(Code code) {
    bits_ |= static_cast<std::uint64_t>(code.bits) << count_;
    count_ += code.length;
    if (count_ >= 32) {
      for (int b = 0; b < 4; ++b, bits_ >>= 8) *at_++ = static_cast<char>(bits_ & 0xFF);
      count_ -= 32;
    }
  }
  // Pads the last byte with zero bits; answers the end of what was written.
  char* finish() {
    for (; count_ > 0; count_ -= 8, bits_ >>= 8) *at_++ = static_cast<char>(bits_ & 0xFF);
    count_ = 0;
    return at_;
  }

 private:
  char* at_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

void appendAdler32(std::string& out, const unsigned char* data, std::size_t size) {
  std::uint32_t s1 = 1, s2 = 0;
  for (std::size_t at = 0; at < size;) {
    const std::size_t end = std::min(size, at + 5552);
    for (; at < end; ++at) {
      s1 += data[at];
      s2 += s1;
    }
    s1 %= 65521;
    s2 %= 65521;
  }
  for (const std::uint32_t byte : {s2 >> 8, s2, s1 >> 8, s1})
    out.push_back(static_cast<char>(byte & 0xFF));
}

}  // namespace

std::string ZlibDeflater::deflate(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const int n = static_cast<int>(bytes.size());
  if (buckets_.empty()) buckets_.resize(kHashSize);
  if (++stream_ == 0) {
    std::fill(buckets_.begin(), buckets_.end(), Bucket{});
    stream_ = 1;
  }
  if (previous_.size() < bytes.size()) previous_.resize(bytes.size());
  auto bucket = [this](std::uint32_t h) -> Bucket& {
    Bucket& b = buckets_[h];
    if (b.stream != stream_) b = Bucket{stream_, 0, 0};
    return b;
  };

  // No code is longer than nine bits, the block's start and end take ten.
  std::string out(2 + (bytes.size() * 9 + 10) / 8 + 8, '\0');
  out[0] = 0x78;  // a 32K window
  out[1] = 0x5E;
  BitWriter bits(out.data() + 2);
  bits.add({1, 1});  // the last block
  bits.add({1, 2});  // of fixed codes
  int i = 0;
  while (i < n - 3) {
    // The longest match within the window among the bucket's positions,
    // newest first, so that of equal lengths the nearest wins.
    Bucket& here = bucket(bucketOf(data + i));
    const int limit = std::min(n - i, kLongestMatch);
    int best = 2;
    int from = -1;
    std::uint32_t next = here.head;
    for (std::uint32_t k = 0; k < here.count && best < limit; ++k) {
      const int pos = static_cast<int>(next) - 1;
      if (pos <= i - kWindow) break;
      if (data[pos + best] == data[i + best]) {
        const int length = matchLength(data + pos, data + i, limit);
        if (length > best) {
          best = length;
          from = pos;
        }
      }
      next = previous_[static_cast<std::size_t>(pos)];
    }
    if (here.count == 2 * kQuality) here.count = kQuality;
    previous_[static_cast<std::size_t>(i)] = here.head;
    here.head = static_cast<std::uint32_t>(i) + 1;
    ++here.count;

    // Lazy matching: a longer match from the next byte on makes this byte a
    // literal.
    if (from >= 0) {
      const Bucket& after = bucket(bucketOf(data + i + 1));
      const int afterLimit = std::min(n - i - 1, kLongestMatch);
      next = after.head;
      for (std::uint32_t k = 0; k < after.count && best < afterLimit; ++k) {
        const int pos = static_cast<int>(next) - 1;
        if (pos <= i - (kWindow - 1)) break;
        if (data[pos + best] == data[i + 1 + best] &&
            matchLength(data + pos, data + i + 1, afterLimit) > best) {
          from = -1;
          break;
        }
        next = previous_[static_cast<std::size_t>(pos)];
      }
    }

    if (from >= 0) {
      bits.add(kLengthCodes[static_cast<std::size_t>(best)]);
      bits.add(distanceCode(i - from));
      i += best;
    } else {
      bits.add(kFixedCodes[data[i]]);
      ++i;
    }
  }
  for (; i < n; ++i) bits.add(kFixedCodes[data[i]]);
  bits.add(kFixedCodes[256]);  // the end of the block
  out.resize(static_cast<std::size_t>(bits.finish() - out.data()));

  // Stored blocks instead where the codes came out larger.
  const std::size_t storedSize =
      bytes.size() + 2 + ((bytes.size() + kStoredBlock - 1) / kStoredBlock) * 5;
  if (out.size() > storedSize) {
    out.resize(2);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t length = std::min<std::size_t>(kStoredBlock, bytes.size() - at);
      out.push_back(at + length == bytes.size() ? 1 : 0);
      out.push_back(static_cast<char>(length & 0xFF));
      out.push_back(static_cast<char>(length >> 8));
      out.push_back(static_cast<char>(~length & 0xFF));
      out.push_back(static_cast<char>((~length >> 8) & 0xFF));
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  appendAdler32(out, data, bytes.size());
  return out;
}

std::string zlibDeflate(std::string_view bytes) { return ZlibDeflater().deflate(bytes); }

}  // namespace kovarra
