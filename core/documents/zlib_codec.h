// Reading the zlib streams (RFC 1950) the documents carry: inflating the font
// streams that come already compressed, with stb's decoder, built once in
// zlib_codec.cc. Deflating is zlib_deflate.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kovarra {

// The bytes a zlib stream holds, or none when it is not a well-formed stream
// or does not inflate to exactly `expectedSize` bytes.
std::optional<std::string> zlibInflate(std::string_view stream, std::size_t expectedSize);

}  // namespace kovarra
