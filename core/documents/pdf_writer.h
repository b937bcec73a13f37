// A small PDF writer: a document with a title and subject, pages of given
// sizes in points, whole embedded TrueType faces (Type 0, Identity-H),
// advance-width measurement, text, lines and closed paths from "M", "L", "C",
// "Z" path data, serialised with a cross-reference table. Coordinates are the
// page's own: points from the lower-left corner, y pointing up.
//
// Text is written in character codes the document hands out, one per
// character drawn with a face, each mapped to its glyph (CIDToGIDMap) and
// back to its character (ToUnicode): copying text out gives exactly the
// characters drawn, also where a face draws two characters with one glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/documents/pdf_font.h"

namespace kovarra {

// A colour as fractions 0 to 1.
struct PdfColor {
  double r = 0, g = 0, b = 0;
};

// A face embedded in one document, with the document's other faces that
// draw what it has no glyph for, in order of preference (none when null).
struct PdfFont {
  const PdfFontProgram* program = nullptr;
  int index = 0;
  const std::vector<PdfFont>* fallbacks = nullptr;
};

struct PdfPage {
  double width = 0;
  double height = 0;
  std::string content;
};

class PdfDocument {
 public:
  void setTitle(std::string title) { title_ = std::move(title); }
  void setSubject(std::string subject) { subject_ = std::move(subject); }

  // Adds a page after the others; the reference stays valid for the
  // document's life.
  PdfPage& addPage(double width, double height);

  // Embeds a face whole; the document keeps it alive.
  PdfFont embedFont(std::shared_ptr<const PdfFontProgram> program);

  // `font` with `fallbacks` (faces of this document), kept for the
  // document's life.
  PdfFont withFallbacks(PdfFont font, std::vector<PdfFont> fallbacks);

  // The advance width of `text` at `size` (no kerning). Fails when the face
  // has no glyph for one of its characters.
  static Result<double> measureText(PdfFont font, std::string_view text, double size);

  // Draws `text` with its baseline starting at (x, y). Fails, drawing
  // nothing, when the face has no glyph for one of its characters.
  Status drawText(PdfPage& page, std::string_view text, double x, double y, PdfFont font,
                  double size, PdfColor color);

  // A straight line of `thickness` from (x1, y1) to (x2, y2).
  void drawLine(PdfPage& page, double x1, double y1, double x2, double y2, double thickness,
                PdfColor color);

  // A closed path from SVG path data ("M", "L", "C", "Z" with absolute
  // coordinates) placed with its origin at (x, y) and its y axis pointing
  // down, filled with `fill` and stroked with `stroke` at `borderWidth`.
  // Fails on any other path data.
  Status drawPath(PdfPage& page, std::string_view pathData, double x, double y, PdfColor fill,
                  PdfColor stroke, double borderWidth);

  // Page content streams are compressed when true (the default).
  void setCompressContent(bool compress) { compressContent_ = compress; }

  // The document's bytes.
  std::string serialize() const;

 private:
  std::string title_;
  std::string subject_;
  std::deque<PdfPage> pages_;
  // The codes handed out for one embedded face: code c (from 1) draws
  // glyphs[c - 1] and copies out as texts[c - 1].
  struct FontCodes {
    std::vector<std::uint16_t> bmp;  // code of each BMP code point, 0 when none yet
    std::vector<std::pair<char32_t, std::uint16_t>> astral;
    std::vector<std::uint16_t> glyphs;
    std::vector<char32_t> texts;
  };
  std::uint16_t codeFor(FontCodes& codes, char32_t cp, std::uint16_t glyph);

  std::vector<std::shared_ptr<const PdfFontProgram>> fonts_;
  std::vector<FontCodes> codes_;
  std::deque<std::vector<PdfFont>> fallbackLists_;
  bool compressContent_ = true;
};

// Appends `value` rounded to four decimals in its shortest form ("12",
// "0.5", "-3.25").
void appendPdfNumber(std::string& out, double value);

}  // namespace kovarra
