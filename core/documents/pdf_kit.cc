/*
 * Turns UTF-8 text and top-down coordinates into calls on PdfDocument, whose own y axis points up.
 * Text is normalised first, or also collapsed and cut when the style carries a maximum width, and
 * the result is then measured and drawn glyph by glyph. A face lacking a glyph makes the writer's
 * call fail, and that failure is what switches the text to its ASCII form. Nothing is kept between
 * calls; the page and document passed in hold all the output.
 */
#include "core/documents/pdf_kit.h"

#include <algorithm>

#include "core/text/unicode.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// The divisor is a double because whole-number division would give 0 for every component below
// 255.
PdfColor toPdf(Rgb c) { return PdfColor{c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

std::size_t codePointCount(std::string_view text) {
  std::size_t n = 0;
  // Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so "é", two bytes, counts
  // once.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Marks, joiners and selectors that attach to the character before them.
bool attaches(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0489) ||
         (cp >= 0x0591 && cp <= 0x05BD) || (cp >= 0x0610 && cp <= 0x061A) ||
         (cp >= 0x064B && cp <= 0x065F) || (cp >= 0x0900 && cp <= 0x0903) ||
         (cp >= 0x093A && cp <= 0x094F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || cp == 0x200C || cp == 0x200D ||
         (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0x302A && cp <= 0x302F) ||
         (cp >= 0x3099 && cp <= 0x309A) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xFE20 && cp <= 0xFE2F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0020 && cp <= 0xE007F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool isRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// The writer's width, or none when the face cannot measure the text.
std::optional<double> writerWidth(PdfFont font, std::string_view text, double size,
                                  double spacing) {
  // Spacing goes between characters, so n characters take n - 1 gaps. The lower bound of 0 keeps
  // an empty text at width 0 instead of minus one gap.
  Result<double> width = PdfDocument::measureText(font, text, size);
  if (!width.ok()) return std::nullopt;
  const double n = static_cast<double>(codePointCount(text));
  return width.value() + std::max(0.0, n - 1) * spacing;
}

// Expects normalised text. The fallback normalises it once more, which changes nothing, and a face
// without even the ASCII glyphs gives 0.
double measureNormalized(PdfFont font, std::string_view text, double size, double spacing) {
  if (auto width = writerWidth(font, text, size, spacing)) return *width;
  return writerWidth(font, asciiFallbackText(text), size, spacing).value_or(0);
}

std::string collapseWhitespace(std::string_view text) {
  std::string out;
  bool pendingSpace = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = nextCodePoint(text, pos);
    if (isWhiteSpace(cp)) {
      // A run of whitespace is only remembered here and written as one space before the next
      // visible character. Leading runs are forgotten because the output is still empty, and
      // trailing runs because nothing follows: " a  b " becomes "a b".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out.append(text.substr(start, pos - start));
  }
  return out;
}

// The normalised text or its fit, as drawPdfText prints it.
std::string textToPrint(std::string_view text, const TextStyle& style) {
  if (style.maxWidth)
    return fitPdfText(style.font, text, style.size, *style.maxWidth, style.spacing);
  return normalizePdfText(text);
}

}  // namespace

KitFonts embedDocumentFonts(PdfDocument& document, const DocumentFonts& fonts) {
  KitFonts kit;
  for (std::size_t role = 0; role < kFontRoleCount; ++role)
    kit.faces[role] = document.embedFont(fonts.faces[role]);
  return kit;
}

std::string normalizePdfText(std::string_view text) {
  std::string out;
  // No replacement is longer than the UTF-8 it replaces (U+2026 takes three bytes and becomes
  // three dots), so one reservation is enough.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = nextCodePoint(text, pos);
    switch (cp) {
      case 0x00A0:
        out += ' ';
        break;
      case 0x2013:
      case 0x2014:
      case 0x2212:
        out += '-';
        break;
      case 0x2018:
      case 0x2019:
        out += '\'';
        break;
      case 0x201C:
      case 0x201D:
        out += '"';
        break;
      case 0x2026:
        out += "...";
        break;
      default:
        out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::string asciiFallbackText(std::string_view text) {
  // Normalising first lets curly quotes and dashes keep a readable form; only what is left outside
  // the range turns into "?". Tabs and line breaks do too.
  const std::string normalized = normalizePdfText(text);
  std::string out;
  std::size_t pos = 0;
  while (pos < normalized.size()) {
    const char32_t cp = nextCodePoint(normalized, pos);
    out += cp >= 0x20 && cp <= 0x7E ? static_cast<char>(cp) : '?';
  }
  return out;
}

std::vector<std::string_view> printedCharacters(std::string_view text) {
  std::vector<std::string_view> units;
  std::size_t pos = 0;
  char32_t previous = 0;
  bool joinNext = false;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = nextCodePoint(text, pos);
    // Two regional indicators make one flag. Each takes four bytes, so a last unit of four bytes
    // is a single indicator still waiting for its partner, while a finished flag has eight. Four
    // indicators in a row therefore give two flags, not one long unit.
    const bool flagPair = isRegionalIndicator(cp) && isRegionalIndicator(previous) &&
                          !units.empty() && units.back().size() == 4;
    if (!units.empty() && (attaches(cp) || joinNext || flagPair)) {
      const char* begin = units.back().data();
      // Units lie end to end in the text, so the last one grows by moving its end to the current
      // position. The views point into the caller's text, which must outlive them.
      units.back() = std::string_view(begin, static_cast<std::size_t>(text.data() + pos - begin));
    } else {
      units.push_back(text.substr(start, pos - start));
    }
    joinNext = cp == 0x200D;
    previous = cp;
  }
  return units;
}

double measurePdfText(PdfFont font, std::string_view text, double size, double spacing) {
  return measureNormalized(font, normalizePdfText(text), size, spacing);
}

std::string fitPdfText(PdfFont font, std::string_view text, double size, double maxWidth,
                       double spacing) {
  std::string fitted = collapseWhitespace(normalizePdfText(text));
  // The placeholder is returned without being measured, whatever the maximum width.
  if (fitted.empty()) return "TBD";
  if (measureNormalized(font, fitted, size, spacing) <= maxWidth) return fitted;
  const std::vector<std::string_view> units = printedCharacters(fitted);
  // Needs k of at least 1, which holds because the fitted text is not empty here. The units are
  // views into that text, so it must stay unchanged while they are in use.
  auto prefix = [&](std::size_t k) {
    const char* begin = fitted.data();
    const char* end = units[k - 1].data() + units[k - 1].size();
    std::string cut(begin, static_cast<std::size_t>(end - begin));
    return cut;
  };
  // Drops one unit at a time and measures the whole candidate again, since cutting off a character
  // without a glyph can switch the measurement from the fallback back to the real text. At 6 pt a
  // character, nine characters take 54 pt; for a limit of 50 the loop stops at k = 5, as 5 + 3
  // characters take 48.
  std::size_t k = units.size();
  while (k > 1 && measureNormalized(font, prefix(k) + "...", size, spacing) > maxWidth) --k;
  std::string cut = prefix(k);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "...";
}

std::string drawPdfText(PdfDocument& document, PdfPage& page, std::string_view text, double x,
                        double top, const TextStyle& style) {
  const std::string printed = textToPrint(text, style);
  // The baseline is set one font size below the top: on a page 792 high, top 10 and size 12 give y
  // = 770.
  const double y = page.height - top - style.size;
  const PdfColor color = toPdf(style.color);
  bool drawn = false;
  if (style.spacing == 0) {
    drawn = document.drawText(page, printed, x, y, style.font, style.size, color).ok();
  } else if (writerWidth(style.font, printed, style.size, 0)) {
    // The whole text was measured before this loop, so every character is known to have a glyph.
    // Otherwise a failure halfway would leave the first characters on the page under the fallback,
    // and the dereference below would have no value.
    double at = x;
    std::size_t pos = 0;
    while (pos < printed.size()) {
      const std::size_t start = pos;
      nextCodePoint(printed, pos);
      const std::string_view one = std::string_view(printed).substr(start, pos - start);
      (void)document.drawText(page, one, at, y, style.font, style.size, color);
      at += *writerWidth(style.font, one, style.size, 0) + style.spacing;
    }
    drawn = true;
  }
  if (!drawn)
    (void)document.drawText(page, asciiFallbackText(printed), x, y, style.font, style.size, color);
  return printed;
}

void drawPdfTextRight(PdfDocument& document, PdfPage& page, std::string_view text, double right,
                      double top, const TextStyle& style) {
  const std::string printed = textToPrint(text, style);
  TextStyle whole = style;
  // The text is already fitted and its width measured. Fitting it again could change it, for
  // instance a "TBD" wider than the limit into "T...", and it would no longer end at the right
  // edge.
  whole.maxWidth.reset();
  const double width = measurePdfText(style.font, printed, style.size, style.spacing);
  drawPdfText(document, page, printed, right - width, top, whole);
}

void drawPdfRule(PdfDocument& document, PdfPage& page, double top, double x, double width,
                 double thickness, Rgb color) {
  const double y = page.height - top;
  document.drawLine(page, x, y, x + width, y, thickness, toPdf(color));
}

Status drawRoundedBox(PdfDocument& document, PdfPage& page, double x, double top, double width,
                      double height, double radius, Rgb fill, Rgb border) {
  // Half the shorter side is the largest radius at which two corners still meet without
  // overlapping: a box 10 by 4 with radius 5 gets 2.
  const double r = std::min({radius, width / 2, height / 2});
  // Distance from each end of a corner's curve to its control point, the usual factor for drawing
  // a quarter circle as one cubic curve.
  const double k = r * 0.5522847498;
  const double w = width, h = height;
  std::string path;
  auto put = [&path](std::string_view op, std::initializer_list<double> values) {
    path += op;
    for (double v : values) {
      path += ' ';
      appendPdfNumber(path, v);
    }
    path += ' ';
  };
  // The outline runs clockwise from the top edge in the box's own coordinates, y down, which
  // drawPath turns over. A box 100 by 40 with radius 6 starts at (6, 0), runs to (94, 0) and turns
  // its first corner to (100, 6).
  put("M", {r, 0});
  put("L", {w - r, 0});
  put("C", {w - r + k, 0, w, r - k, w, r});
  put("L", {w, h - r});
  put("C", {w, h - r + k, w - r + k, h, w - r, h});
  put("L", {r, h});
  put("C", {r - k, h, 0, h - r + k, 0, h - r});
  put("L", {0, r});
  put("C", {0, r - k, r - k, 0, r, 0});
  path += "Z";
  return document.drawPath(page, path, x, page.height - top, toPdf(fill), toPdf(border), 0.75);
}

}  // namespace kovarra
