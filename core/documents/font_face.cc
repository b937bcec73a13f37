/*
 * Turns the bytes of a TrueType file into a FontFace that owns all its data. readFontFace finds
 * each table through the file's directory, takes the metrics, fills the character map and then
 * adds the optional details. Reads go through Reader, whose number functions do not check bounds
 * themselves, so a has() check or a table length check has to come before them. The order matters:
 * the advances and the BMP table must have their full size before the character map is read, and
 * the code points beyond the BMP are sorted before anyone looks them up.
 */
#include "core/documents/font_face.h"

#include <algorithm>
#include <optional>

namespace kovarra {
namespace {

// Big-endian reads that report running past the end instead of reading it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // Compares `n` with the bytes that remain instead of computing at + n, which could wrap for a
  // huge length taken from the file.
  bool has(std::size_t at, std::size_t n) const {
    return at <= bytes_.size() && n <= bytes_.size() - at;
  }
  std::uint16_t u16(std::size_t at) const {
    return static_cast<std::uint16_t>((byte(at) << 8) | byte(at + 1));
  }
  std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    return (static_cast<std::uint32_t>(u16(at)) << 16) | u16(at + 2);
  }

 private:
  unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

struct Table {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// The directory starts at byte 12 with 16 bytes per table: tag, checksum, offset, length. A table
// that reaches past the end of the file is reported as absent, so a returned Table lies wholly
// inside the file.
std::optional<Table> findTable(const Reader& r, std::string_view tag) {
  if (!r.has(0, 12)) return std::nullopt;
  const std::uint16_t count = r.u16(4);
  if (!r.has(12, std::size_t{count} * 16)) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 12 + i * 16;
    const std::uint32_t name = r.u32(entry);
    const std::uint32_t want =
        (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) << 24) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 16) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 8) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3]));
    if (name != want) continue;
    Table t{r.u32(entry + 8), r.u32(entry + 12)};
    if (!r.has(t.offset, t.length)) return std::nullopt;
    return t;
  }
  return std::nullopt;
}

// Drops glyph 0 and ids the face does not have, so every stored id is a valid index into
// `advances`. This needs `advances` and `bmp` to be sized already.
void mapCodePoint(FontFace& face, char32_t cp, std::uint16_t glyph) {
  if (glyph == 0 || glyph >= face.advances.size()) return;
  if (cp < 0x10000) {
    face.bmp[cp] = glyph;
  } else if (cp <= 0x10FFFF) {
    face.astral.emplace_back(cp, glyph);
  }
}

bool readFormat4(const Reader& r, std::size_t at, FontFace& face) {
  if (!r.has(at, 14)) return false;
  // The file stores twice the segment count. Four arrays of 16-bit values follow (ends, starts,
  // deltas, range offsets), with two padding bytes after the ends, hence segCount * 8 + 2 below.
  const std::size_t segCount = r.u16(at + 6) / 2;
  const std::size_t ends = at + 14, starts = ends + segCount * 2 + 2;
  const std::size_t deltas = starts + segCount * 2, offsets = deltas + segCount * 2;
  if (!r.has(ends, segCount * 8 + 2)) return false;
  for (std::size_t s = 0; s < segCount; ++s) {
    const std::uint32_t end = r.u16(ends + s * 2), start = r.u16(starts + s * 2);
    const std::uint16_t delta = r.u16(deltas + s * 2);
    const std::size_t rangeAt = offsets + s * 2;
    const std::uint16_t range = r.u16(rangeAt);
    // `c` is 32 bits wide so that it cannot wrap when a segment ends at 0xFFFF, the code of the
    // closing segment, which is never mapped.
    for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
      std::uint16_t glyph = 0;
      if (range == 0) {
        // The sum is taken modulo 65536: code 0x41 with delta 0xFFE3 gives 0x10024, which is cut
        // to glyph 0x24.
        glyph = static_cast<std::uint16_t>(c + delta);
      } else {
        // The range offset counts from the position of its own entry in the file, not from the
        // start of the array.
        const std::size_t g = rangeAt + range + (c - start) * 2;
        if (!r.has(g, 2)) return false;
        glyph = r.u16(g);
        if (glyph != 0) glyph = static_cast<std::uint16_t>(glyph + delta);
      }
      mapCodePoint(face, c, glyph);
    }
  }
  return true;
}

bool readFormat12(const Reader& r, std::size_t at, FontFace& face) {
  if (!r.has(at, 16)) return false;
  const std::uint32_t groups = r.u32(at + 12);
  if (!r.has(at + 16, std::size_t{groups} * 12)) return false;
  for (std::size_t i = 0; i < groups; ++i) {
    const std::size_t g = at + 16 + i * 12;
    // Capping the end at the last Unicode code point bounds the loop; a group that starts beyond
    // it maps nothing.
    const std::uint32_t start = r.u32(g), end = std::min<std::uint32_t>(r.u32(g + 4), 0x10FFFF);
    const std::uint32_t glyph = r.u32(g + 8);
    for (std::uint32_t c = start; c <= end; ++c) {
      if (glyph + (c - start) > 0xFFFF) break;
      mapCodePoint(face, c, static_cast<std::uint16_t>(glyph + (c - start)));
    }
  }
  return true;
}

// The Unicode subtable: full repertoire (format 12) before the BMP (format 4).
bool readCmap(const Reader& r, Table cmap, FontFace& face) {
  if (!r.has(cmap.offset, 4)) return false;
  const std::uint16_t count = r.u16(cmap.offset + 2);
  if (!r.has(cmap.offset + 4, std::size_t{count} * 8)) return false;
  std::optional<std::size_t> format4, format12;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t rec = cmap.offset + 4 + i * 8;
    const std::uint16_t platform = r.u16(rec), encoding = r.u16(rec + 2);
    const std::size_t at = cmap.offset + r.u32(rec + 4);
    // Checked before the platform is looked at, so a record pointing outside the file fails the
    // face even if its subtable would not be used.
    if (!r.has(at, 2)) return false;
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode) continue;
    if (r.u16(at) == 12 && !format12) format12 = at;
    if (r.u16(at) == 4 && !format4) format4 = at;
  }
  if (format12) return readFormat12(r, *format12, face);
  if (format4) return readFormat4(r, *format4, face);
  return false;
}

// The PostScript name (name id 6), from the Windows or the Macintosh record.
std::string readPostScriptName(const Reader& r, std::optional<Table> name) {
  if (!name || !r.has(name->offset, 6)) return {};
  const std::uint16_t count = r.u16(name->offset + 2);
  const std::size_t strings = name->offset + r.u16(name->offset + 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t rec = name->offset + 6 + i * 12;
    if (!r.has(rec, 12) || r.u16(rec + 6) != 6) continue;
    const std::uint16_t platform = r.u16(rec);
    const std::size_t length = r.u16(rec + 8), at = strings + r.u16(rec + 10);
    if (!r.has(at, length)) continue;
    std::string out;
    const std::size_t step = platform == 3 ? 2 : 1;
    for (std::size_t k = 0; k + step <= length; k += step) {
      const unsigned c = step == 2 ? r.u16(at + k) : (r.u16(at + k) >> 8);
      // Keeps printable ASCII without spaces or the characters PDF treats as delimiters, so "My
      // Face/Bold" becomes "MyFaceBold". If nothing is left, the next record is tried.
      if (c > 0x20 && c < 0x7F && c != '/' && c != '(' && c != ')' && c != '[' && c != ']' &&
          c != '<' && c != '>' && c != '{' && c != '}' && c != '%')
        out.push_back(static_cast<char>(c));
    }
    if (!out.empty()) return out;
  }
  return {};
}

}  // namespace

std::uint16_t FontFace::glyphOf(char32_t cp) const {
  if (cp < 0x10000) return bmp[cp];
  // Stored glyphs are never 0, so the pair (cp, 0) sorts just before any entry for `cp`, and the
  // search lands on that entry if there is one.
  auto it = std::lower_bound(astral.begin(), astral.end(), std::make_pair(cp, std::uint16_t{0}));
  return it != astral.end() && it->first == cp ? it->second : 0;
}

std::uint16_t FontFace::advanceOf(std::uint16_t glyph) const {
  // The repeated last advance is already written into `advances` by readFontFace; 0 is only for
  // ids beyond the face's glyph count.
  return glyph < advances.size() ? advances[glyph] : 0;
}

Result<FontFace> readFontFace(std::string_view file, const std::string& sentence) {
  const Reader r(file);
  const auto head = findTable(r, "head"), hhea = findTable(r, "hhea"), maxp = findTable(r, "maxp");
  const auto hmtx = findTable(r, "hmtx"), cmap = findTable(r, "cmap");
  if (!head || !hhea || !maxp || !hmtx || !cmap) return Failure{sentence};
  // These lengths cover the fixed offsets read from the three tables below.
  if (head->length < 54 || hhea->length < 36 || maxp->length < 6) return Failure{sentence};
  FontFace face;
  face.unitsPerEm = r.u16(head->offset + 18);
  // The lower limit also keeps later scaling by 1000 / unitsPerEm from dividing by zero.
  if (face.unitsPerEm < 16) return Failure{sentence};
  face.xMin = r.s16(head->offset + 36);
  face.yMin = r.s16(head->offset + 38);
  face.xMax = r.s16(head->offset + 40);
  face.yMax = r.s16(head->offset + 42);
  face.ascent = r.s16(hhea->offset + 4);
  face.descent = r.s16(hhea->offset + 6);
  // The ascent stands in until an OS/2 table of version 2 or later supplies a cap height.
  face.capHeight = face.ascent;
  const std::size_t glyphs = r.u16(maxp->offset + 4);
  const std::size_t metrics = r.u16(hhea->offset + 34);
  if (glyphs == 0 || metrics == 0 || metrics > glyphs || hmtx->length < metrics * 4)
    return Failure{sentence};
  face.advances.resize(glyphs);
  // Glyphs past the last metric reuse its advance: with 5 glyphs and 3 metrics, glyphs 3 and 4
  // read the entry at byte 8.
  for (std::size_t g = 0; g < glyphs; ++g)
    face.advances[g] = r.u16(hmtx->offset + std::min(g, metrics - 1) * 4);
  face.bmp.assign(0x10000, 0);
  if (!readCmap(r, *cmap, face)) return Failure{sentence};
  std::sort(face.astral.begin(), face.astral.end());
  if (auto os2 = findTable(r, "OS/2"); os2 && os2->length >= 90 && r.u16(os2->offset) >= 2)
    face.capHeight = r.s16(os2->offset + 88);
  if (auto post = findTable(r, "post"); post && post->length >= 16) {
    // A signed 16.16 fixed-point number: 0xFFF40000 is -786432, and divided by 65536 gives -12
    // degrees.
    face.italicAngle = static_cast<std::int32_t>(r.u32(post->offset + 4)) / 65536.0;
    face.fixedPitch = r.u32(post->offset + 12) != 0;
  }
  face.postScriptName = readPostScriptName(r, findTable(r, "name"));
  if (face.postScriptName.empty()) face.postScriptName = "Face";
  return face;
}

}  // namespace kovarra
