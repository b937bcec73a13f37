/*
 * Builds a PDF in memory: the drawing calls append operators to a page's content, and serialize
 * writes the fonts, pages and cross-reference table into one string. Each font numbers its
 * characters from 1 as they are first drawn, and serialize makes the font's widths, glyph map and
 * ToUnicode map from those numbers, so it must run after the drawing. A font must be embedded
 * before it draws, because its index picks both its code table and its resource name. Positions
 * count upwards from the bottom of the page. A text or path that fails leaves the page's content
 * as it was.
 */
#include "core/documents/pdf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/documents/zlib_deflate.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr std::string_view kMissingGlyph = "This font has no glyph for a character of the text.";

// PDF operators come after their operands, so `op` is written last: "rg" sets the filling colour
// and "RG" the stroking colour.
void appendColor(std::string& out, PdfColor c, std::string_view op) {
  appendPdfNumber(out, c.r);
  out += ' ';
  appendPdfNumber(out, c.g);
  out += ' ';
  appendPdfNumber(out, c.b);
  out += ' ';
  out += op;
  out += '\n';
}

void appendPoint(std::string& out, double x, double y, std::string_view op) {
  appendPdfNumber(out, x);
  out += ' ';
  appendPdfNumber(out, y);
  out += ' ';
  out += op;
  out += '\n';
}

// A text string of the document information: UTF-16BE with its mark, in hex.
std::string infoText(std::string_view text) {
  // The mark tells a reader that the string is UTF-16 and not a single-byte encoding, and hex
  // digits need no escaping of brackets or backslashes.
  std::string out = "<FEFF";
  std::size_t pos = 0;
  auto unit = [&out](unsigned u) {
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(u >> shift) & 0xF]);
  };
  while (pos < text.size()) {
    const char32_t cp = nextCodePoint(text, pos);
    if (cp < 0x10000) {
      unit(static_cast<unsigned>(cp));
    } else {
      // Characters past U+FFFF become a surrogate pair: U+1F44D less 0x10000 is 0xF44D, which
      // gives D83D and DC4D.
      unit(static_cast<unsigned>(0xD800 + ((cp - 0x10000) >> 10)));
      unit(static_cast<unsigned>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  out += '>';
  return out;
}

// Objects of one embedded face: the Type 0 font, its CID font, the font
// descriptor, the face's file, the ToUnicode map and the code-to-glyph map.
constexpr std::size_t kFontObjects = 6;

// Writes the low 16 bits only, so a larger code point has to be split into surrogates before it
// comes here.
void appendHex4(std::string& out, unsigned value) {
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

// The CID font's /W array for codes 1 to n.
std::string codeWidths(const FontFace& face, const std::vector<std::uint16_t>& glyphs) {
  if (glyphs.empty()) return "[]";
  // The list starts at code 1 because code 0 is never given to a character.
  std::string w = "[1[";
  // PDF states glyph widths in thousandths of the em, whatever the face's own units: 1229 units of
  // 2048 become 600.
  const double scale = 1000.0 / face.unitsPerEm;
  for (std::size_t c = 0; c < glyphs.size(); ++c) {
    if (c > 0) w += ' ';
    w += std::to_string(std::lround(face.advanceOf(glyphs[c]) * scale));
  }
  w += "]]";
  return w;
}

// The glyph of every code from 0, two bytes each, as CIDToGIDMap wants it.
std::string codeGlyphMap(const std::vector<std::uint16_t>& glyphs) {
  // The two zero bytes are the entry of code 0. They put code c at byte 2c, so that glyphs[c - 1]
  // lands where a reader looks for it.
  std::string map(2, '\0');
  for (std::uint16_t g : glyphs) {
    map.push_back(static_cast<char>(g >> 8));
    map.push_back(static_cast<char>(g & 0xFF));
  }
  return map;
}

// The ToUnicode CMap: code c copies out as texts[c - 1].
std::string toUnicodeCMap(const std::vector<char32_t>& texts) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // A bfchar block may hold at most 100 entries and must state its own count, so 250 characters go
  // out as blocks of 100, 100 and 50.
  for (std::size_t i = 0; i < texts.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, texts.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t k = i; k < i + n; ++k) {
      const char32_t cp = texts[k];
      cmap += '<';
      appendHex4(cmap, static_cast<unsigned>(k + 1));
      cmap += "> <";
      if (cp < 0x10000) {
        appendHex4(cmap, static_cast<unsigned>(cp));
      } else {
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

// A number written as [-]digits[.digits] with at most 15 digits and nothing
// number-like after it, read as strtod reads it: the digits as a whole
// number and one division by a power of ten are both exact or rounded once,
// so the result is the nearest double. Anything else answers none.
std::optional<double> readPlainDecimal(std::string_view data, std::size_t& pos) {
  static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t at = pos;
  const bool negative = at < data.size() && data[at] == '-';
  if (negative) ++at;
  long long digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; at < data.size(); ++at) {
    const char c = data[at];
    if (c >= '0' && c <= '9') {
      // Fifteen digits stay below 2^53, so the whole number is exact as a double. Leading zeros
      // and decimals count towards the limit too.
      if (++count > 15) return std::nullopt;
      digits = digits * 10 + (c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point && count > 0) {
      point = true;
    } else {
      break;
    }
  }
  // "5." is left to strtod, as is ".5", where the loop stops before any digit.
  if (count == 0 || (point && decimals == 0)) return std::nullopt;
  if (at < data.size()) {
    const char c = data[at];
    if (c == '.' || c == 'e' || c == 'E' || c == 'x' || c == 'X' || c == 'p' || c == 'P')
      return std::nullopt;
  }
  // The position moves only on success, so after a refusal strtod starts at the same character.
  // "-12.50" gives digits 1250 with 2 decimals, hence -12.5.
  pos = at;
  const double value = static_cast<double>(digits) / kPowers[decimals];
  return negative ? -value : value;
}

// Reads the numbers of one path command.
bool readNumbers(std::string_view data, std::size_t& pos, double* out, int count) {
  for (int i = 0; i < count; ++i) {
    while (pos < data.size() && (data[pos] == ' ' || data[pos] == ',' || data[pos] == '\n')) ++pos;
    if (pos >= data.size()) return false;
    if (const std::optional<double> plain = readPlainDecimal(data, pos)) {
      out[i] = *plain;
      continue;
    }
    // strtod needs a terminated string, which a view does not promise. Copying a short piece, not
    // the rest of the path, keeps a long path from costing quadratic time.
    const std::string token(data.substr(pos, std::min<std::size_t>(32, data.size() - pos)));
    char* end = nullptr;
    out[i] = std::strtod(token.c_str(), &end);
    // strtod also accepts "inf" and "nan" and turns an overflow into infinity, none of which can
    // be written as a PDF number.
    if (end == token.c_str() || !std::isfinite(out[i])) return false;
    pos += static_cast<std::size_t>(end - token.c_str());
  }
  return true;
}

// A whole number in decimal digits.
void appendWhole(std::string& out, unsigned long long value) {
  // The largest 64-bit value has 20 digits, so the buffer holds any input.
  char buffer[20];
  char* end = buffer + sizeof buffer;
  char* at = end;
  // The body runs once even for 0, which therefore prints as "0" and not as nothing.
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  out.append(at, end);
}

// A cross-reference entry: the offset in ten digits, generation 0, in use.
void appendXrefEntry(std::string& out, std::size_t offset) {
  // An entry must be exactly 20 bytes, since readers find the n-th one by multiplication; the
  // space before the line break makes up the length.
  char entry[20] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                    ' ', '0', '0', '0', '0', '0', ' ', 'n', ' ', '\n'};
  for (int d = 9; d >= 0 && offset != 0; --d, offset /= 10)
    entry[d] = static_cast<char>('0' + offset % 10);
  out.append(entry, sizeof entry);
}

}  // namespace

void appendPdfNumber(std::string& out, double value) {
  // Rounds to four decimals and avoids exponents, which PDF numbers do not allow. The value must
  // be finite and small enough that 10000 times it fits a long long. A tiny negative value rounds
  // to 0 here and so prints without a minus sign.
  long long scaled = std::llround(value * 10000.0);
  if (scaled < 0) {
    out += '-';
    scaled = -scaled;
  }
  appendWhole(out, static_cast<unsigned long long>(scaled / 10000));
  auto fraction = static_cast<unsigned>(scaled % 10000);
  if (fraction == 0) return;
  int digits = 4;
  // Drops trailing zeros while `digits` keeps the place of the rest: 1.05 leaves fraction 500,
  // which becomes 5 with two digits and prints as ".05". The loop ends because the fraction is not
  // zero.
  while (fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  char buffer[5] = {'.'};
  for (int d = digits; d > 0; --d, fraction /= 10)
    buffer[d] = static_cast<char>('0' + fraction % 10);
  out.append(buffer, static_cast<std::size_t>(digits) + 1);
}

PdfPage& PdfDocument::addPage(double width, double height) {
  pages_.push_back(PdfPage{width, height, {}});
  return pages_.back();
}

PdfFont PdfDocument::embedFont(std::shared_ptr<const PdfFontProgram> program) {
  // The font holds a plain pointer, taken before the move empties `program`; the document's shared
  // pointer keeps the face alive, so the font must not be used after the document has gone unless
  // another owner holds the program.
  PdfFont font{program.get(), static_cast<int>(fonts_.size())};
  fonts_.push_back(std::move(program));
  // Grows together with fonts_, so that one index finds both a font and its codes.
  codes_.emplace_back();
  return font;
}

// Answers a copy of the font that points to a list held by the document. measureText and drawText
// below look only at the font's own face, so a caller has to split a text by face before passing
// it to them.
PdfFont PdfDocument::withFallbacks(PdfFont font, std::vector<PdfFont> fallbacks) {
  fallbackLists_.push_back(std::move(fallbacks));
  font.fallbacks = &fallbackLists_.back();
  return font;
}

// Answers the character's code in this font, giving it the next free one at first use, or 0 when
// the codes have run out. Codes belong to characters and not to glyphs, so two characters that
// share a glyph still copy out as themselves.
std::uint16_t PdfDocument::codeFor(FontCodes& codes, char32_t cp, std::uint16_t glyph) {
  std::uint16_t* slot = nullptr;
  if (cp < 0x10000) {
    // The table takes 128 KiB, so it is made only once the font draws a character of this range.
    if (codes.bmp.empty()) codes.bmp.assign(0x10000, 0);
    slot = &codes.bmp[cp];
  } else {
    // Characters past U+FFFF are searched one by one, so the cost of each grows with the number of
    // different ones drawn.
    auto it = std::find_if(codes.astral.begin(), codes.astral.end(),
                           [cp](const auto& entry) { return entry.first == cp; });
    if (it == codes.astral.end()) it = codes.astral.insert(codes.astral.end(), {cp, 0});
    slot = &it->second;
  }
  if (*slot == 0) {
    // Codes are two bytes and 0 means none, which leaves 65,535 of them.
    if (codes.glyphs.size() >= 0xFFFF) return 0;
    // Both lists grow before the code is read from their size, so code c always belongs to
    // glyphs[c - 1] and texts[c - 1].
    codes.glyphs.push_back(glyph);
    codes.texts.push_back(cp);
    *slot = static_cast<std::uint16_t>(codes.glyphs.size());
  }
  return *slot;
}

Result<double> PdfDocument::measureText(PdfFont font, std::string_view text, double size) {
  const FontFace& face = font.program->face;
  double units = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::uint16_t glyph = face.glyphOf(nextCodePoint(text, pos));
    if (glyph == 0) return Failure{std::string(kMissingGlyph)};
    units += face.advanceOf(glyph);
  }
  // Advances are summed in font units and scaled once: 600 units in an em of 1000 make 6 pt at
  // size 10. An empty text measures 0.
  return units * size / face.unitsPerEm;
}

Status PdfDocument::drawText(PdfPage& page, std::string_view text, double x, double y, PdfFont font,
                             double size, PdfColor color) {
  const FontFace& face = font.program->face;
  FontCodes& codes = codes_[static_cast<std::size_t>(font.index)];
  // Written straight into the page; taken back when a character fails.
  std::string& out = page.content;
  const std::size_t start = out.size();
  out += "BT\n/F";
  // The number must match the /F names that serialize lists in the shared resources.
  appendWhole(out, static_cast<unsigned long long>(font.index) + 1);
  out += ' ';
  appendPdfNumber(out, size);
  out += " Tf\n";
  appendColor(out, color, "rg");
  appendPoint(out, x, y, "Td");
  out += '<';
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = nextCodePoint(text, pos);
    const std::uint16_t glyph = face.glyphOf(cp);
    // 0 covers both a glyph the face lacks and a full code table; either one fails the whole text.
    const std::uint16_t code = glyph == 0 ? 0 : codeFor(codes, cp, glyph);
    if (code == 0) {
      // Only the page is put back: codes given to earlier characters of this text stay and are
      // used again if those characters are drawn later.
      out.resize(start);
      return Failure{std::string(kMissingGlyph)};
    }
    const char hex[4] = {kHex[code >> 12], kHex[(code >> 8) & 0xF], kHex[(code >> 4) & 0xF],
                         kHex[code & 0xF]};
    out.append(hex, 4);
  }
  out += "> Tj\nET\n";
  return {};
}

void PdfDocument::drawLine(PdfPage& page, double x1, double y1, double x2, double y2,
                           double thickness, PdfColor color) {
  std::string& out = page.content;
  // Saving and restoring the graphics state keeps this colour and line width from reaching later
  // drawing.
  out += "q\n";
  appendColor(out, color, "RG");
  appendPdfNumber(out, thickness);
  out += " w\n";
  appendPoint(out, x1, y1, "m");
  appendPoint(out, x2, y2, "l");
  out += "S\nQ\n";
}

Status PdfDocument::drawPath(PdfPage& page, std::string_view pathData, double x, double y,
                             PdfColor fill, PdfColor stroke, double borderWidth) {
  // The operators gather here first, so a path that fails halfway adds nothing to the page.
  std::string ops;
  std::size_t pos = 0;
  double v[6];
  while (pos < pathData.size()) {
    const char command = pathData[pos++];
    switch (command) {
      case ' ':
      case ',':
      case '\n':
        continue;
      case 'M':
      case 'L':
        if (!readNumbers(pathData, pos, v, 2))
          return Failure{"The drawing has a path it cannot read."};
        // Path data counts y downwards and PDF upwards, hence the subtraction: the point (3, 4) of
        // a path placed at (10, 770) becomes (13, 766).
        appendPoint(ops, x + v[0], y - v[1], command == 'M' ? "m" : "l");
        break;
      case 'C':
        if (!readNumbers(pathData, pos, v, 6))
          return Failure{"The drawing has a path it cannot read."};
        // Two control points and the end point, each moved and flipped as above.
        for (int i = 0; i < 6; i += 2) {
          appendPdfNumber(ops, x + v[i]);
          ops += ' ';
          appendPdfNumber(ops, y - v[i + 1]);
          ops += ' ';
        }
        ops += "c\n";
        break;
      case 'Z':
        ops += "h\n";
        break;
      default:
        // Relative (lower-case) commands end here, and so do further coordinates without a new
        // letter: "L 1 2 3 4" fails at the 3.
        return Failure{"The drawing has a path it cannot read."};
    }
  }
  std::string& out = page.content;
  out += "q\n";
  appendColor(out, fill, "rg");
  appendColor(out, stroke, "RG");
  appendPdfNumber(out, borderWidth);
  out += " w\n";
  out += ops;
  // Fills the path first and then strokes it, so the border lies over the edge of the filling.
  out += "B\nQ\n";
  return {};
}

std::string PdfDocument::serialize() const {
  // Objects: 1 catalog, 2 page tree, 3 information, 4 shared resources, six
  // per font, then two per page (the page and its contents).
  const std::size_t firstFont = 5;
  // Numbers are fixed before anything is written, so an object can refer to a later one. Five
  // fonts and two pages put the first page at 35 and make the count 39, object 0 included.
  const std::size_t firstPage = firstFont + fonts_.size() * kFontObjects;
  const std::size_t objectCount = firstPage + pages_.size() * 2;
  std::vector<std::size_t> offsets(objectCount, 0);
  ZlibDeflater deflater;
  // The bytes above 127 in the second line tell transfer tools that the file is binary.
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  out.reserve(64 * 1024);
  auto begin = [&](std::size_t id) {
    // The offset is taken just before the object's number is written, which is where the
    // cross-reference entry has to point.
    offsets[id] = out.size();
    out += std::to_string(id);
    out += " 0 obj\n";
  };
  auto ref = [](std::size_t id) { return std::to_string(id) + " 0 R"; };
  auto stream = [&](std::size_t id, std::string_view dict, std::string_view bytes) {
    begin(id);
    out += "<<";
    out += dict;
    out += " /Length ";
    // The length covers the bytes alone, not the line break put before "endstream".
    out += std::to_string(bytes.size());
    out += ">>\nstream\n";
    out += bytes;
    out += "\nendstream\nendobj\n";
  };

  begin(1);
  out += "<</Type /Catalog /Pages 2 0 R>>\nendobj\n";
  begin(2);
  out += "<</Type /Pages /Count " + std::to_string(pages_.size()) + " /Kids [";
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (p > 0) out += ' ';
    out += ref(firstPage + p * 2);
  }
  out += "]>>\nendobj\n";
  begin(3);
  out += "<</Title " + infoText(title_) + " /Subject " + infoText(subject_) + " /Producer " +
         infoText("Kovarra") + " /Creator " + infoText("Kovarra") + ">>\nendobj\n";
  begin(4);
  out += "<</ProcSet [/PDF /Text] /Font <<";
  // Every page shares this one list, so a page can use any embedded font without naming it in an
  // object of its own.
  for (std::size_t f = 0; f < fonts_.size(); ++f)
    out += " /F" + std::to_string(f + 1) + ' ' + ref(firstFont + f * kFontObjects);
  out += ">>>>\nendobj\n";

  for (std::size_t f = 0; f < fonts_.size(); ++f) {
    const PdfFontProgram& font = *fonts_[f];
    const FontFace& face = font.face;
    const FontCodes& codes = codes_[f];
    const std::size_t id = firstFont + f * kFontObjects;
    const double scale = 1000.0 / face.unitsPerEm;
    // Descriptor measures are in thousandths of the em, like the widths.
    auto scaled = [&](int v) { return std::to_string(std::lround(v * scale)); };
    begin(id);
    out += "<</Type /Font /Subtype /Type0 /BaseFont /" + face.postScriptName +
           " /Encoding /Identity-H /DescendantFonts [" + ref(id + 1) + "] /ToUnicode " +
           ref(id + 4) + ">>\nendobj\n";
    begin(id + 1);
    out += "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + face.postScriptName +
           " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>>"
           " /FontDescriptor " +
           ref(id + 2) + " /CIDToGIDMap " + ref(id + 5) + " /W " + codeWidths(face, codes.glyphs) +
           ">>\nendobj\n";
    begin(id + 2);
    const int flags = (face.fixedPitch ? 1 : 0) | 32;
    std::string italic;
    appendPdfNumber(italic, face.italicAngle);
    out += "<</Type /FontDescriptor /FontName /" + face.postScriptName + " /Flags " +
           std::to_string(flags) + " /FontBBox [" + scaled(face.xMin) + ' ' + scaled(face.yMin) +
           ' ' + scaled(face.xMax) + ' ' + scaled(face.yMax) + "] /ItalicAngle " + italic +
           " /Ascent " + scaled(face.ascent) + " /Descent " + scaled(face.descent) +
           " /CapHeight " + scaled(face.capHeight) + " /StemV 80 /FontFile2 " + ref(id + 3) +
           ">>\nendobj\n";
    // The face's file is already held compressed, so it is written as it stands; Length1 gives its
    // size once unpacked.
    stream(id + 3, "/Filter /FlateDecode /Length1 " + std::to_string(font.fileLength),
           font.fileStream);
    stream(id + 4, "/Filter /FlateDecode", deflater.deflate(toUnicodeCMap(codes.texts)));
    stream(id + 5, "/Filter /FlateDecode", deflater.deflate(codeGlyphMap(codes.glyphs)));
  }

  for (std::size_t p = 0; p < pages_.size(); ++p) {
    const PdfPage& page = pages_[p];
    const std::size_t id = firstPage + p * 2;
    begin(id);
    out += "<</Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    appendPdfNumber(out, page.width);
    out += ' ';
    appendPdfNumber(out, page.height);
    out += "] /Resources 4 0 R /Contents " + ref(id + 1) + ">>\nendobj\n";
    if (compressContent_) {
      stream(id + 1, "/Filter /FlateDecode", deflater.deflate(page.content));
    } else {
      stream(id + 1, "", page.content);
    }
  }

  // Taken before the table is written, since startxref must give the position of the word "xref".
  const std::size_t xref = out.size();
  // Object 0 is the head of the free list and is written by hand, so the loop starts at 1.
  out += "xref\n0 " + std::to_string(objectCount) + "\n0000000000 65535 f \n";
  for (std::size_t id = 1; id < objectCount; ++id) appendXrefEntry(out, offsets[id]);
  out += "trailer\n<</Size " + std::to_string(objectCount) + " /Root 1 0 R /Info 3 0 R>>\n";
  out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace kovarra
