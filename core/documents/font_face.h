// A TrueType face read from its file: the few tables a PDF writer needs to
// measure text and describe the face (head, hhea, maxp, hmtx, cmap, OS/2,
// post, name). Glyphs are addressed by glyph id; a character the face has no
// glyph for maps to glyph 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/result.h"

namespace kovarra {

struct FontFace {
  std::string postScriptName;
  double unitsPerEm = 1000;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int ascent = 0, descent = 0, capHeight = 0;
  double italicAngle = 0;
  bool fixedPitch = false;
  // Advance width of every glyph, in font units.
  std::vector<std::uint16_t> advances;
  // Glyph of every code point of the Basic Multilingual Plane, then the
  // mapped code points beyond it in ascending order.
  std::vector<std::uint16_t> bmp;
  std::vector<std::pair<char32_t, std::uint16_t>> astral;

  // The glyph `cp` maps to, 0 when the face has none.
  std::uint16_t glyphOf(char32_t cp) const;
  // The advance of `glyph` in font units (the last advance for glyphs past
  // the metrics, as the format says).
  std::uint16_t advanceOf(std::uint16_t glyph) const;
};

// Reads a face from the bytes of its file; fails with `sentence` when a table
// it needs is missing or malformed.
Result<FontFace> readFontFace(std::string_view file, const std::string& sentence);

}  // namespace kovarra
