// Builds stb's zlib decoder (and nothing else of stb) into the core. This file
// is compiled without our warning flags: the code below is stb's.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "core/documents/zlib_codec.h"

#include <stb_image.h>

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

}  // namespace kovarra
