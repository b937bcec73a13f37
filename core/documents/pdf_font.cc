/*
 * Inflates a font file just long enough to read its measurements, then keeps those beside the
 * still compressed stream; either step failing gives the caller's sentence.
 */
#include "core/documents/pdf_font.h"

#include "core/documents/zlib_codec.h"

namespace kovarra {

Result<std::shared_ptr<const PdfFontProgram>> preparePdfFont(std::string fileStream,
                                                             std::size_t fileLength,
                                                             const std::string& sentence) {
  std::optional<std::string> file = zlibInflate(fileStream, fileLength);
  if (!file) return Failure{sentence};
  Result<FontFace> face = readFontFace(*file, sentence);
  if (!face.ok()) return face.failure();
  auto program = std::make_shared<PdfFontProgram>();
  program->face = std::move(face).value();
  // Moved only now, since inflating needed it; the inflated copy is dropped on return.
  program->fileStream = std::move(fileStream);
  program->fileLength = fileLength;
  return std::shared_ptr<const PdfFontProgram>(std::move(program));
}

}  // namespace kovarra
