// Deflating the documents' streams into zlib streams (RFC 1950): one block of
// fixed Huffman codes, matches found through three-byte hashes with lazy
// matching, and the stored form where that would come out larger. These are
// the bytes stb's zlib compressor writes at quality 32, so a document's bytes
// stay what they were; the buffers are kept from one stream to the next
// instead of allocated per hash bucket and per stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovarra {

class ZlibDeflater {
 public:
  // A zlib stream holding `bytes`.
  std::string deflate(std::string_view bytes);

 private:
  // Per hash bucket: the stream it was last used in (a bucket of an older
  // stream counts as empty), its newest position plus one and how many of
  // its latest positions it offers.
  struct Bucket {
    std::uint32_t stream = 0;
    std::uint32_t head = 0;
    std::uint32_t count = 0;
  };
  std::vector<Bucket> buckets_;
  // The position pushed before each position into the same bucket, plus one.
  std::vector<std::uint32_t> previous_;
  std::uint32_t stream_ = 0;
};

// A zlib stream holding `bytes` (ZlibDeflater's, with buffers of its own).
std::string zlibDeflate(std::string_view bytes);

}  // namespace kovarra
