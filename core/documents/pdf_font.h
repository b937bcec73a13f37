// A TrueType face made ready for embedding whole in PDF documents as a Type 0
// font with Identity-H encoding: the face itself (for measuring) and its file
// as a zlib stream (carried compressed, embedded as it is). Prepared once per
// program run and shared by every document; what depends on the characters a
// document draws (widths, ToUnicode) is written by the document.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/documents/font_face.h"

namespace kovarra {

struct PdfFontProgram {
  FontFace face;
  // The face's file as a zlib stream, and the file's own length.
  std::string fileStream;
  std::size_t fileLength = 0;
};

// Prepares a face from its file carried as a zlib stream of `fileLength`
// bytes; fails with `sentence` when the stream or the face cannot be read.
Result<std::shared_ptr<const PdfFontProgram>> preparePdfFont(std::string fileStream,
                                                             std::size_t fileLength,
                                                             const std::string& sentence);

}  // namespace kovarra
