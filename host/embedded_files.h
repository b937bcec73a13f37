// EmbeddedFiles are the web edition's files built into the program, each
// stored compressed with Brotli and keyed by its absolute path ("/index.html",
// "/assets/..."). The table is generated at build time (embed_files.py) from
// the interface's build output; nothing is read from the file system.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kovarra::host {

struct EmbeddedFile {
  std::string_view path;
  const unsigned char* compressed;
  std::size_t compressedSize;
  std::size_t size;  // once decompressed
};

class EmbeddedFiles {
 public:
  // REQUIRES: `files` sorted by path, without duplicates, and alive as long
  // as this object (generated tables are static).
  explicit EmbeddedFiles(std::span<const EmbeddedFile> files) : files_(files) {}

  // The decompressed contents of the file at exactly `path`, or none.
  std::optional<std::string> read(std::string_view path) const;

  std::span<const EmbeddedFile> files() const { return files_; }

 private:
  std::span<const EmbeddedFile> files_;
};

// The interface's files, generated from its build output.
std::span<const EmbeddedFile> deskFiles();

}  // namespace kovarra::host
