/*
 * Looks a path up in the sorted table of embedded files and unpacks the file it finds.
 */
#include "host/embedded_files.h"

#include <brotli/decode.h>

#include <algorithm>

namespace kovarra::host {

std::optional<std::string> EmbeddedFiles::read(std::string_view path) const {
  auto found =
      std::lower_bound(files_.begin(), files_.end(), path,
                       [](const EmbeddedFile& f, std::string_view p) { return f.path < p; });
  if (found == files_.end() || found->path != path) return std::nullopt;
  std::string contents(found->size, '\0');
  // Goes in as the room available and comes back as the bytes written, so data that unpacks to
  // less than the recorded size is refused too.
  std::size_t decoded = contents.size();
  if (BrotliDecoderDecompress(found->compressedSize, found->compressed, &decoded,
                              reinterpret_cast<std::uint8_t*>(contents.data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != found->size) {
    return std::nullopt;
  }
  return contents;
}

}  // namespace kovarra::host
