#include "core/import/zip_directory.h"

#include <limits>

namespace kovarra {
namespace {

// The little-endian number of `width` bytes at `at`. REQUIRES: they are in
// `bytes`.
std::uint64_t little(std::string_view bytes, std::uint64_t at, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at) + i]);
  return v;
}

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kZip64End = 0x06064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;

// The 64-bit unpacked size in an entry's zip64 extra field, when it has one.
std::optional<std::uint64_t> zip64Size(std::string_view extra) {
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    const auto id = little(extra, at, 2);
    const std::size_t size = static_cast<std::size_t>(little(extra, at + 2, 2));
    if (at + 4 + size > extra.size()) break;
    // The unpacked size comes first in the field when it overflowed.
    if (id == 0x0001 && size >= 8) return little(extra, at + 4, 8);
    at += 4 + size;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> zipUnpackedSize(std::string_view bytes) {
  if (bytes.size() < 22) return std::nullopt;
  // The end record stands in the last 64 KiB + 22 bytes (its comment may
  // run to 65535 bytes).
  std::size_t end = std::string_view::npos;
  const std::size_t lowest = bytes.size() > 65557 ? bytes.size() - 65557 : 0;
  for (std::size_t at = bytes.size() - 22 + 1; at-- > lowest;) {
    if (little(bytes, at, 4) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) return std::nullopt;
  std::uint64_t entries = little(bytes, end + 10, 2);
  std::uint64_t offset = little(bytes, end + 16, 4);
  if (end >= 20 && little(bytes, end - 20, 4) == kZip64Locator) {
    const std::uint64_t record = little(bytes, end - 20 + 8, 8);
    if (record <= bytes.size() && record + 56 <= bytes.size() &&
        little(bytes, record, 4) == kZip64End) {
      entries = little(bytes, record + 32, 8);
      offset = little(bytes, record + 48, 8);
    }
  }
  if (offset > bytes.size()) return std::nullopt;
  std::uint64_t total = 0;
  std::uint64_t at = offset;
  for (std::uint64_t i = 0; i < entries; ++i) {
    if (at + 46 > bytes.size() || little(bytes, at, 4) != kDirectoryEntry) return std::nullopt;
    std::uint64_t size = little(bytes, at + 24, 4);
    const std::uint64_t nameLength = little(bytes, at + 28, 2);
    const std::uint64_t extraLength = little(bytes, at + 30, 2);
    const std::uint64_t commentLength = little(bytes, at + 32, 2);
    if (at + 46 + nameLength + extraLength > bytes.size()) return std::nullopt;
    if (size == 0xFFFFFFFF) {
      if (std::optional<std::uint64_t> wide =
              zip64Size(bytes.substr(static_cast<std::size_t>(at + 46 + nameLength),
                                     static_cast<std::size_t>(extraLength))))
        size = *wide;
    }
    // A crafted directory may declare sizes whose sum wraps: it stays at the most.
    if (size > std::numeric_limits<std::uint64_t>::max() - total) {
      return std::numeric_limits<std::uint64_t>::max();
    }
    total += size;
    at += 46 + nameLength + extraLength + commentLength;
  }
  return total;
}

}  // namespace kovarra
