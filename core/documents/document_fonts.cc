/*
 * Splits the font pack into one compressed stream per role and has preparePdfFont turn each into a
 * face, stored at the role's index. One bad face fails the whole pack, so callers never get a
 * partly filled set.
 */
#include "core/documents/document_fonts.h"

#include <string>

namespace kovarra {
namespace {

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

Result<std::shared_ptr<const DocumentFonts>> loadDocumentFonts(std::string_view pack) {
  const std::string sentence(kFontDecodeFailure);
  if (pack.substr(0, 8) != "KVFONTS1") return Failure{sentence};
  auto fonts = std::make_shared<DocumentFonts>();
  std::size_t at = 8;
  for (std::size_t role = 0; role < kFontRoleCount; ++role) {
    // `at` never passes the pack's end, so this subtraction cannot wrap; the lengths are compared
    // with what remains.
    if (pack.size() - at < 8) return Failure{sentence};
    const std::size_t fileLength = readU32(pack, at), streamLength = readU32(pack, at + 4);
    at += 8;
    if (pack.size() - at < streamLength) return Failure{sentence};
    Result<std::shared_ptr<const PdfFontProgram>> program =
        preparePdfFont(std::string(pack.substr(at, streamLength)), fileLength, sentence);
    if (!program.ok()) return program.failure();
    fonts->faces[role] = std::move(program).value();
    at += streamLength;
  }
  // Bytes left over after the last role also count as a malformed pack.
  if (at != pack.size()) return Failure{sentence};
  return std::shared_ptr<const DocumentFonts>(std::move(fonts));
}

}  // namespace kovarra
