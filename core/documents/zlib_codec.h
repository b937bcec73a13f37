// The zlib stream format (RFC 1950) the documents use: inflating the font
// streams that are carried already compressed, and deflating page contents.
// Both wrap the header-only stb codecs, built once in zlib_codec.cc.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kovarra {

// The bytes a zlib stream holds, or none when it is not a well-formed stream
// or does not inflate to exactly `expectedSize` bytes.
std::optional<std::string> zlibInflate(std::string_view stream, std::size_t expectedSize);

// A zlib stream holding `bytes`.
std::string zlibDeflate(std::string_view bytes);

}  // namespace kovarra
