// Builds the stb zlib codecs (and nothing else of stb) into the core. This file
// is compiled without our warning flags: the code below is stb's.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "core/documents/zlib_codec.h"

namespace kovarra {

std::optional<std::string> zlibInflate(std::string_view stream, std::size_t expectedSize) {
  if (stream.size() > 0x7fffffff || expectedSize > 0x7fffffff) return std::nullopt;
  int length = 0;
  char* out = stbi_zlib_decode_malloc_guesssize(stream.data(), static_cast<int>(stream.size()),
                                                static_cast<int>(expectedSize), &length);
  if (out == nullptr) return std::nullopt;
  std::string bytes(out, static_cast<std::size_t>(length));
  STBI_FREE(out);
  if (bytes.size() != expectedSize) return std::nullopt;
  return bytes;
}

std::string zlibDeflate(std::string_view bytes) {
  int length = 0;
  unsigned char* out =
      stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                         static_cast<int>(bytes.size()), &length, 32);
  std::string stream(reinterpret_cast<char*>(out), static_cast<std::size_t>(length));
  STBIW_FREE(out);
  return stream;
}

}  // namespace kovarra
