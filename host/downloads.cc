/*
 * Turns an offered file name into a new empty file in a folder. reserveDownload cleans the name
 * once with safeDownloadName, then tries numberedName with 0, 1, 2 and so on until an exclusive
 * create succeeds, so the file system itself decides which name is free.
 */
#include "host/downloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kovarra::host {
namespace {

// With the longest number, " (9999)", a name reaches 207 bytes, below the 255 that common file
// systems allow.
constexpr std::size_t kMaxNameBytes = 200;
constexpr int kMaxNumber = 9999;

// Where the extension starts (the last dot not at the front), or npos.
std::size_t extensionStart(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return dot == 0 || dot == std::string_view::npos ? std::string_view::npos : dot;
}

// `text` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, std::size_t bytes) {
  // Otherwise text[bytes] is the first byte left out. While that is a UTF-8 continuation byte the
  // cut moves left, dropping the whole character.
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

std::string safeDownloadName(std::string_view offered) {
  std::size_t slash = offered.find_last_of("/\\");
  if (slash != std::string_view::npos) offered.remove_prefix(slash + 1);
  std::string name;
  for (char c : offered) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    // Tests what has been kept so far, so a dot behind a dropped control character counts as
    // leading too.
    if (name.empty() && (c == '.' || c == ' ')) continue;
    name.push_back(c);
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.size() > kMaxNameBytes) {
    std::size_t dot = extensionStart(name);
    std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot);
    // An extension above 100 bytes is cut like the rest of the name, so it cannot crowd out the
    // stem.
    if (extension.size() > kMaxNameBytes / 2) extension = {};
    std::string stem(cutUtf8(name, kMaxNameBytes - extension.size()));
    name = stem + std::string(extension);
  }
  return name.empty() ? "download" : name;
}

std::string numberedName(std::string_view name, int n) {
  if (n == 0) return std::string(name);
  std::size_t dot = extensionStart(name);
  // Without an extension `dot` is npos, and substr takes the whole name.
  std::string_view stem = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);
  return std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
}

Result<std::filesystem::path> reserveDownload(const std::filesystem::path& folder,
                                              std::string_view offered) {
  std::string name = safeDownloadName(offered);
  for (int n = 0; n <= kMaxNumber; ++n) {
    std::filesystem::path path = folder / numberedName(name, n);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // A taken name leads to the next number; other errors, such as a missing folder, would recur
    // for each number, so they end the search.
    if (errno != EEXIST) {
      return Failure{"cannot save " + path.string() + ": " + std::strerror(errno)};
    }
  }
  return Failure{"cannot save " + name + ": too many files of that name in " + folder.string()};
}

}  // namespace kovarra::host
