/*
 * Prepares what a PDF needs to embed a face: the compressed file as given, a widths array and a
 * compressed map from glyphs back to text. preparePdfFont inflates the file only to read its
 * metrics and character map, then builds both derived parts from the resulting face. Glyph ids
 * serve as the character codes throughout, so widths and text map are both indexed by glyph.
 */
#include "core/documents/pdf_font.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/documents/zlib_codec.h"

namespace kovarra {
namespace {

void appendHex4(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

// The code point each glyph copies out as: the smallest one that maps to it.
std::vector<char32_t> glyphTexts(const FontFace& face) {
  std::vector<char32_t> text(face.advances.size(), 0);
  // Going upwards and keeping the first hit gives the smallest code point: if U+0020 and U+00A0
  // share a glyph, it copies out as U+0020. A 0 means no text.
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    const std::uint16_t g = face.bmp[cp];
    if (g != 0 && text[g] == 0) text[g] = cp;
  }
  for (const auto& [cp, g] : face.astral)
    if (text[g] == 0) text[g] = cp;
  return text;
}

std::string widthsArray(const FontFace& face) {
  std::string w = "[0[";
  // PDF widths are in thousandths of the em: an advance of 1229 at 2048 units per em is written as
  // 600.
  const double scale = 1000.0 / face.unitsPerEm;
  char buffer[32];
  for (std::size_t g = 0; g < face.advances.size(); ++g) {
    const long width = std::lround(face.advances[g] * scale);
    const int n = std::snprintf(buffer, sizeof buffer, g == 0 ? "%ld" : " %ld", width);
    w.append(buffer, static_cast<std::size_t>(n));
  }
  w += "]]";
  return w;
}

std::string toUnicodeCMap(const FontFace& face) {
  const std::vector<char32_t> text = glyphTexts(face);
  std::vector<std::size_t> mapped;
  for (std::size_t g = 0; g < text.size(); ++g)
    if (text[g] != 0) mapped.push_back(g);
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // The CMap format allows at most 100 entries in a block, so 250 glyphs make blocks of 100, 100
  // and 50.
  for (std::size_t i = 0; i < mapped.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t k = i; k < i + n; ++k) {
      const char32_t cp = text[mapped[k]];
      cmap += '<';
      appendHex4(cmap, static_cast<unsigned>(mapped[k]));
      cmap += "> <";
      if (cp < 0x10000) {
        appendHex4(cmap, static_cast<unsigned>(cp));
      } else {
        // Beyond the BMP the text is a UTF-16 surrogate pair: U+1F600 leaves 0xF600, written as
        // D83D DE00.
        const char32_t v = cp - 0x10000;
        appendHex4(cmap, static_cast<unsigned>(0xD800 + (v >> 10)));
        appendHex4(cmap, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
      }
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

}  // namespace

Result<std::shared_ptr<const PdfFontProgram>> preparePdfFont(std::string fileStream,
                                                             std::size_t fileLength,
                                                             const std::string& sentence) {
  std::optional<std::string> file = zlibInflate(fileStream, fileLength);
  if (!file) return Failure{sentence};
  Result<FontFace> face = readFontFace(*file, sentence);
  if (!face.ok()) return face.failure();
  auto program = std::make_shared<PdfFontProgram>();
  program->face = std::move(face).value();
  // The stream can be moved now because inflating is done and the face keeps no view into it.
  program->fileStream = std::move(fileStream);
  program->fileLength = fileLength;
  program->widths = widthsArray(program->face);
  program->toUnicodeStream = zlibDeflate(toUnicodeCMap(program->face));
  return std::shared_ptr<const PdfFontProgram>(std::move(program));
}

}  // namespace kovarra
