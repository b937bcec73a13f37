// The five faces every document embeds, addressed by role, read from the font
// pack the program carries (see make_font_pack.py): each face's TrueType file
// as a zlib stream, compressed once when the program is built.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/base/result.h"
#include "core/documents/pdf_font.h"

namespace kovarra {

// The faces' roles, in the order documents embed them.
enum class FontRole { body, display, displayBold, mono, monoBold };
inline constexpr std::size_t kFontRoleCount = 5;

struct DocumentFonts {
  std::array<std::shared_ptr<const PdfFontProgram>, kFontRoleCount> faces;
  const PdfFontProgram& operator[](FontRole role) const {
    return *faces[static_cast<std::size_t>(role)];
  }
};

// The sentence of a pack that cannot be read.
inline constexpr std::string_view kFontDecodeFailure = "Could not decode bundled PDF font.";

// Reads the pack: the magic "KVFONTS1", then for each of the five roles in
// order the file's length and the stream's length (32-bit little-endian) and
// the stream. Fails with kFontDecodeFailure.
Result<std::shared_ptr<const DocumentFonts>> loadDocumentFonts(std::string_view pack);

}  // namespace kovarra
