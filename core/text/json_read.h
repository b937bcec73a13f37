// Reading JSON text into a value, safely: any text at all (empty, binary,
// huge, nested without end, invalid UTF-8) gives either a value or a plain
// "not JSON" answer, never a crash, a hang or an exception. The caller turns
// that answer into its own sentence.
#pragma once

#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string_view>

namespace kovarra {

// Nesting deeper than this is refused as not JSON. Real records nest about
// six levels; the limit leaves ample room for unknown fields.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Parses `text` as one JSON value (surrounding white space allowed). Numbers
// too large for a double read as infinity, as in a browser. A \u escape of a
// lone surrogate reads as U+FFFD, as a browser's well-formed text would show
// it. Returns no value for anything that is not JSON. The value's memory
// comes from `storage` (the default heap when none): a value read only to be
// turned into records can live in a monotonic arena that is dropped at once.
std::optional<boost::json::value> parseJson(std::string_view text,
                                            boost::json::storage_ptr storage = {});

}  // namespace kovarra
