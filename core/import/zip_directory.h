// What a zip archive (an .xlsx or .ods workbook) says it unpacks to: the sum
// of the sizes its central directory gives its entries, read before any
// entry is inflated, so that a small file that would inflate to hundreds of
// megabytes is refused before the spreadsheet reader starts on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kovarra {

// The unpacked size of all entries, or none when the bytes hold no readable
// central directory (the reader then decides).
std::optional<std::uint64_t> zipUnpackedSize(std::string_view bytes);

}  // namespace kovarra
