// The drawing kit under both printed documents: the five faces by role, the
// normalisation of text for printing (composed to NFC, plain dashes and
// quotes) and its ASCII fallback, measurement with letter spacing, fitting a
// text into a width with an ellipsis, and drawing texts, rules and rounded
// boxes in a top-down system (x from the left edge, top from the top edge of
// the page, in points).
//
// Each character is drawn, and measured, with the first face that has it:
// the chosen face, then the faces embedded beside it (embedDocumentFonts
// gives each role the others as fallbacks). Only a character no face has
// prints as "?". Measuring and fitting cost time in proportion to the text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/documents/document_fonts.h"
#include "core/documents/pdf_writer.h"

namespace kovarra {

// A colour as whole numbers 0 to 255.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The five faces embedded in one document, by role.
struct KitFonts {
  std::array<PdfFont, kFontRoleCount> faces;
  PdfFont operator[](FontRole role) const { return faces[static_cast<std::size_t>(role)]; }
};

// Embeds all five faces whole, in role order; each role's face falls back
// on the other four for characters it lacks.
KitFonts embedDocumentFonts(PdfDocument& document, const DocumentFonts& fonts);

// The text composed to NFC, with no-break spaces, dashes, minus signs, curly
// quotes and the ellipsis character replaced by their plain forms.
std::string normalizePdfText(std::string_view text);

// The normalised text with every character outside U+0020 to U+007E
// replaced by "?".
std::string asciiFallbackText(std::string_view text);

// The characters of a text as printed units: a character with the marks,
// joiners and selectors that belong to it. A cut between units never splits
// what reads as one character.
std::vector<std::string_view> printedCharacters(std::string_view text);

// The width in points of the normalised text at `size`, with `spacing` added
// after every character but the last.
double measurePdfText(PdfFont font, std::string_view text, double size, double spacing = 0);

// One text measured once for any size and letter spacing: at(size, spacing)
// is measurePdfText(font, text, size, spacing).
class PdfTextWidth {
 public:
  PdfTextWidth(PdfFont font, std::string_view text);
  // The text measured, or none as soon as it is found wider than `maxWidth`
  // at `size` without spacing (a long text is then read no further).
  static std::optional<PdfTextWidth> within(PdfFont font, std::string_view text, double size,
                                            double maxWidth);
  double at(double size, double spacing = 0) const;
  // The text as measured: normalised (normalizePdfText).
  const std::string& text() const { return text_; }

 private:
  struct Unmeasured {};
  PdfTextWidth(PdfFont font, std::string_view text, Unmeasured);
  // Measures the text; false when it stopped past the limit (size, width).
  bool measure(const std::pair<double, double>* limit);

  PdfFont font_;
  std::string text_;
  // In font units, by face (the chosen face first; faces past the first
  // eight, in a list of fallbacks that long, in moreAdvances_).
  double& advance(std::size_t face);
  std::array<double, 8> advances_{};
  std::vector<double> moreAdvances_;
  std::size_t codePoints_ = 0;
};

// The text to print within `maxWidth`: normalised, whitespace runs collapsed
// and trimmed ("TBD" when empty), characters no face has as "?", and cut
// with "..." when too wide (never fewer than one character before the
// ellipsis).
std::string fitPdfText(PdfFont font, std::string_view text, double size, double maxWidth,
                       double spacing = 0);

// Where and how a text is drawn: its face, size, colour, optional maximum
// width and letter spacing.
struct TextStyle {
  PdfFont font;
  double size = 0;
  Rgb color;
  std::optional<double> maxWidth;
  double spacing = 0;
};

// Draws a text with its top at `top`; answers the text it set out to print.
std::string drawPdfText(PdfDocument& document, PdfPage& page, std::string_view text, double x,
                        double top, const TextStyle& style);

// Draws a text so that it ends at `right`.
void drawPdfTextRight(PdfDocument& document, PdfPage& page, std::string_view text, double right,
                      double top, const TextStyle& style);

// A rule from (x, top) to (x + width, top), centred on that top.
void drawPdfRule(PdfDocument& document, PdfPage& page, double top, double x, double width,
                 double thickness, Rgb color);

// A box with rounded corners, filled and bordered at 0.75 pt.
Status drawRoundedBox(PdfDocument& document, PdfPage& page, double x, double top, double width,
                      double height, double radius, Rgb fill, Rgb border);

}  // namespace kovarra
