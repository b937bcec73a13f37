#include "core/documents/pdf_kit.h"

#include <algorithm>

#include "core/text/unicode.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

// The divisor is a double because whole-number division would give 0 for every component below
// 255.
PdfColor toPdf(Rgb c) { return PdfColor{c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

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

// Characters that draw nothing by themselves; where no face has one, the
// text prints without it.
bool invisible(char32_t cp) {
  return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 || cp == 0xFEFF ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0020 && cp <= 0xE007F) ||
         (cp >= 0xE0100 && cp <= 0xE01EF);
}

// The faces a text may be drawn with: the chosen one, then its fallbacks.
struct Faces {
  PdfFont chosen;
  std::size_t size() const { return 1 + (chosen.fallbacks ? chosen.fallbacks->size() : 0); }
  PdfFont operator[](std::size_t i) const { return i == 0 ? chosen : (*chosen.fallbacks)[i - 1]; }
};

bool hasAll(const FontFace& face, std::string_view unit) {
  std::size_t pos = 0;
  while (pos < unit.size())
    if (face.glyphOf(nextCodePoint(unit, pos)) == 0) return false;
  return true;
}

std::size_t firstFaceWith(const Faces& faces, std::string_view unit) {
  for (std::size_t f = 0; f < faces.size(); ++f)
    if (hasAll(faces[f].program->face, unit)) return f;
  return faces.size();
}

// The end of the printed character that starts at `start` (see
// printedCharacters).
std::size_t unitEnd(std::string_view text, std::size_t start) {
  std::size_t pos = start;
  char32_t previous = nextCodePoint(text, pos);
  bool joinNext = previous == 0x200D;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t cp = nextCodePoint(text, pos);
    const bool flagPair =
        isRegionalIndicator(cp) && isRegionalIndicator(previous) && at - start == 4;
    if (!attaches(cp) && !joinNext && !flagPair) return at;
    joinNext = cp == 0x200D;
    previous = cp;
  }
  return pos;
}

// Hands `take` each printed character of `text` as it is drawn: its bytes,
// the first face that has all of it (the chosen face first), its advance in
// that face's units and its number of code points. A character no face has
// is drawn as "?", left out when it draws nothing anyway. `take` answers
// false to stop.
template <class Take>
void forEachDrawn(const Faces& faces, std::string_view text, Take&& take) {
  const FontFace& chosen = faces.chosen.program->face;
  auto takeIn = [&](std::string_view unit, std::size_t face) {
    const FontFace& ff = faces[face].program->face;
    double advance = 0;
    std::size_t points = 0;
    for (std::size_t pos = 0; pos < unit.size(); ++points)
      advance += ff.advanceOf(ff.glyphOf(nextCodePoint(unit, pos)));
    return take(unit, face, advance, points);
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The usual case: an ASCII character of the chosen face, no mark after it.
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80 &&
        (pos + 1 == text.size() || static_cast<unsigned char>(text[pos + 1]) < 0x80)) {
      if (const std::uint16_t glyph = chosen.glyphOf(byte)) {
        if (!take(text.substr(pos, 1), 0, static_cast<double>(chosen.advanceOf(glyph)), 1)) return;
        ++pos;
        continue;
      }
    }
    const std::size_t end = unitEnd(text, pos);
    const std::string_view unit = text.substr(pos, end - pos);
    pos = end;
    if (const std::size_t face = firstFaceWith(faces, unit); face < faces.size()) {
      if (!takeIn(unit, face)) return;
      continue;
    }
    std::string visible;
    for (std::size_t at = 0; at < unit.size();) {
      const std::size_t start = at;
      const char32_t cp = nextCodePoint(unit, at);
      const std::string_view one = unit.substr(start, at - start);
      if (!invisible(cp) || firstFaceWith(faces, one) < faces.size()) visible.append(one);
    }
    if (visible.empty()) continue;
    std::size_t face = visible.size() < unit.size() ? firstFaceWith(faces, visible) : faces.size();
    if (face < faces.size()) {
      if (!takeIn(visible, face)) return;
    } else if ((face = firstFaceWith(faces, "?")) < faces.size()) {
      if (!takeIn("?", face)) return;
    }
  }
}

// One printed character as drawn: its bytes in the shaped text, the face
// that draws it, its advance in that face's units and its code points.
struct Unit {
  std::size_t begin = 0, end = 0;
  std::size_t face = 0;
  double advance = 0;
  std::size_t codePoints = 0;
};

// A text as it is drawn, character by character (see forEachDrawn).
struct Shaped {
  std::string text;
  std::vector<Unit> units;
};

Shaped shape(PdfFont font, std::string_view text) {
  Shaped shaped;
  shaped.text.reserve(text.size());
  forEachDrawn(Faces{font}, text,
               [&](std::string_view unit, std::size_t face, double advance, std::size_t points) {
                 const std::size_t begin = shaped.text.size();
                 shaped.text.append(unit);
                 shaped.units.push_back(Unit{begin, shaped.text.size(), face, advance, points});
                 return true;
               });
  return shaped;
}

// Sums advances by face so that a text in one face measures as the writer
// measures it: (sum of advances) × size / units per em.
struct WidthSum {
  std::array<double, kFontRoleCount + 1> advances{};
  std::vector<double> more;  // faces past the array, for long fallback lists
  std::size_t codePoints = 0;

  double& at(std::size_t face) {
    if (face < advances.size()) return advances[face];
    if (more.size() <= face - advances.size()) more.resize(face - advances.size() + 1, 0);
    return more[face - advances.size()];
  }
  void add(std::size_t face, double advance, std::size_t points) {
    at(face) += advance;
    codePoints += points;
  }
  void add(const Unit& u) { add(u.face, u.advance, u.codePoints); }
  void remove(const Unit& u) {
    at(u.face) -= u.advance;
    codePoints -= u.codePoints;
  }
  double width(const Faces& faces, double size, double spacing) const {
    double w = 0;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const double a = f < advances.size()                 ? advances[f]
                       : f - advances.size() < more.size() ? more[f - advances.size()]
                                                           : 0;
      if (a != 0) w += a * size / faces[f].program->face.unitsPerEm;
    }
    const double n = static_cast<double>(codePoints);
    return w + std::max(0.0, n - 1) * spacing;
  }
};

std::string collapseWhitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Runs of ASCII letters, digits and punctuation are copied whole.
    std::size_t end = pos;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > 0x20 &&
           static_cast<unsigned char>(text[end]) < 0x80)
      ++end;
    if (end > pos) {
      if (pendingSpace) out += ' ';
      pendingSpace = false;
      out.append(text.substr(pos, end - pos));
      pos = end;
      continue;
    }
    const std::size_t start = pos;
    const char32_t cp = nextCodePoint(text, pos);
    if (isWhiteSpace(cp)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out.append(text.substr(start, pos - start));
  }
  return out;
}

// fitPdfText's text, shaped.
Shaped fitShaped(PdfFont font, std::string_view text, double size, double maxWidth,
                 double spacing) {
  const std::string fitted = collapseWhitespace(normalizePdfText(text));
  if (fitted.empty()) return shape(font, "TBD");
  const Faces faces{font};
  // Without negative spacing a text only grows as it goes on: once its
  // beginning is wider than the room, the rest is never printed and is not
  // shaped (a long text costs no more than its beginning).
  const bool grows = spacing >= 0;
  Shaped shaped;
  shaped.text.reserve(std::min<std::size_t>(fitted.size(), 256));
  shaped.units.reserve(std::min<std::size_t>(fitted.size(), 64));
  WidthSum sum;
  bool tooWide = false;
  // A running width to stop on, with room for rounding; the exact width is
  // the sum by face.
  const double stopPast = maxWidth + 1e-6;
  double running = -spacing;
  forEachDrawn(faces, fitted,
               [&](std::string_view unit, std::size_t face, double advance, std::size_t points) {
                 const std::size_t begin = shaped.text.size();
                 shaped.text.append(unit);
                 shaped.units.push_back(Unit{begin, shaped.text.size(), face, advance, points});
                 sum.add(face, advance, points);
                 running += advance * size / faces[face].program->face.unitsPerEm +
                            static_cast<double>(points) * spacing;
                 tooWide = grows && running > stopPast;
                 return !tooWide;
               });
  if (!tooWide && sum.width(faces, size, spacing) <= maxWidth) return shaped;
  // The first k characters and "...": the sum of the whole text less the
  // characters past k, so that each shorter cut costs one step.
  const Shaped ellipsis = shape(font, "...");
  for (const Unit& u : ellipsis.units) sum.add(u);
  std::size_t k = shaped.units.size();
  while (k > 1 && sum.width(faces, size, spacing) > maxWidth) sum.remove(shaped.units[--k]);
  shaped.units.resize(k);
  while (!shaped.units.empty() && shaped.text[shaped.units.back().begin] == ' ')
    shaped.units.pop_back();
  shaped.text.resize(shaped.units.empty() ? 0 : shaped.units.back().end);
  for (Unit u : ellipsis.units) {
    u.begin += shaped.text.size();
    u.end += shaped.text.size();
    shaped.units.push_back(u);
  }
  shaped.text += ellipsis.text;
  return shaped;
}

// The normalised text or its fit, as drawPdfText prints it, shaped.
Shaped textToPrint(std::string_view text, const TextStyle& style) {
  if (style.maxWidth)
    return fitShaped(style.font, text, style.size, *style.maxWidth, style.spacing);
  return shape(style.font, normalizePdfText(text));
}

// Which faces stand in for each role, nearest first: the other weight of the
// same family, then Inter (the widest repertoire), then the rest.
constexpr std::array<std::array<FontRole, kFontRoleCount - 1>, kFontRoleCount> kFallbackOrder{{
    {FontRole::display, FontRole::displayBold, FontRole::mono, FontRole::monoBold},
    {FontRole::displayBold, FontRole::body, FontRole::mono, FontRole::monoBold},
    {FontRole::display, FontRole::body, FontRole::mono, FontRole::monoBold},
    {FontRole::monoBold, FontRole::body, FontRole::display, FontRole::displayBold},
    {FontRole::mono, FontRole::body, FontRole::display, FontRole::displayBold},
}};

// The plain form of a character the normalisation replaces, else empty.
std::string_view plainForm(char32_t cp) {
  switch (cp) {
    case 0x00A0:
      return " ";
    case 0x2013:
    case 0x2014:
    case 0x2212:
      return "-";
    case 0x2018:
    case 0x2019:
      return "'";
    case 0x201C:
    case 0x201D:
      return "\"";
    case 0x2026:
      return "...";
    default:
      return {};
  }
}

}  // namespace

KitFonts embedDocumentFonts(PdfDocument& document, const DocumentFonts& fonts) {
  KitFonts embedded;
  for (std::size_t role = 0; role < kFontRoleCount; ++role)
    embedded.faces[role] = document.embedFont(fonts.faces[role]);
  KitFonts kit = embedded;
  for (std::size_t role = 0; role < kFontRoleCount; ++role) {
    std::vector<PdfFont> others;
    for (FontRole other : kFallbackOrder[role]) others.push_back(embedded[other]);
    kit.faces[role] = document.withFallbacks(embedded.faces[role], std::move(others));
  }
  return kit;
}

std::string normalizePdfText(std::string_view source) {
  // ASCII text is composed already.
  std::string composed;
  std::string_view text = source;
  if (std::any_of(source.begin(), source.end(), [](char c) { return (c & 0x80) != 0; })) {
    composed = toNfc(source);
    text = composed;
  }
  // Every replaced character starts with the byte 0xC2 or 0xE2; the text
  // between them is copied as it is.
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead != 0xC2 && lead != 0xE2) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    const std::string_view plain = plainForm(nextCodePoint(text, pos));
    if (plain.empty()) continue;
    out.append(text.substr(copied, start - copied));
    out.append(plain);
    copied = pos;
  }
  out.append(text.substr(copied));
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
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = unitEnd(text, pos);
    units.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return units;
}

PdfTextWidth::PdfTextWidth(PdfFont font, std::string_view text)
    : font_(font), text_(normalizePdfText(text)) {
  measure(nullptr);
}

std::optional<PdfTextWidth> PdfTextWidth::within(PdfFont font, std::string_view text, double size,
                                                 double maxWidth) {
  PdfTextWidth width(font, text, Unmeasured{});
  const std::pair<double, double> limit{size, maxWidth};
  if (!width.measure(&limit)) return std::nullopt;
  return width;
}

PdfTextWidth::PdfTextWidth(PdfFont font, std::string_view text, Unmeasured)
    : font_(font), text_(normalizePdfText(text)) {}

bool PdfTextWidth::measure(const std::pair<double, double>* limit) {
  const Faces faces{font_};
  advances_.fill(0);
  moreAdvances_.assign(faces.size() > advances_.size() ? faces.size() - advances_.size() : 0, 0);
  codePoints_ = 0;
  bool within = true;
  double running = 0;
  forEachDrawn(faces, text_,
               [&](std::string_view, std::size_t face, double advance, std::size_t points) {
                 this->advance(face) += advance;
                 codePoints_ += points;
                 if (!limit) return true;
                 // With no spacing the width only grows as the text goes on;
                 // the running width keeps room for rounding.
                 running += advance * limit->first / faces[face].program->face.unitsPerEm;
                 within = running <= limit->second + 1e-6;
                 return within;
               });
  return within || at(limit->first) <= limit->second;
}

double& PdfTextWidth::advance(std::size_t face) {
  return face < advances_.size() ? advances_[face] : moreAdvances_[face - advances_.size()];
}

double PdfTextWidth::at(double size, double spacing) const {
  // As WidthSum::width: the writer's sum per face, then the spacing.
  const Faces faces{font_};
  double w = 0;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const double a = f < advances_.size() ? advances_[f] : moreAdvances_[f - advances_.size()];
    if (a != 0) w += a * size / faces[f].program->face.unitsPerEm;
  }
  const double n = static_cast<double>(codePoints_);
  return w + std::max(0.0, n - 1) * spacing;
}

double measurePdfText(PdfFont font, std::string_view text, double size, double spacing) {
  return PdfTextWidth(font, text).at(size, spacing);
}

std::string fitPdfText(PdfFont font, std::string_view text, double size, double maxWidth,
                       double spacing) {
  return fitShaped(font, text, size, maxWidth, spacing).text;
}

std::string drawPdfText(PdfDocument& document, PdfPage& page, std::string_view text, double x,
                        double top, const TextStyle& style) {
  const Shaped shaped = textToPrint(text, style);
  const std::string& printed = shaped.text;
  const double y = page.height - top - style.size;
  const PdfColor color = toPdf(style.color);
  const Faces faces{style.font};
  bool drawn = true;
  double at = x;
  if (style.spacing == 0) {
    // One piece per run of characters in the same face.
    for (std::size_t i = 0; i < shaped.units.size() && drawn;) {
      std::size_t j = i;
      double advance = 0;
      while (j < shaped.units.size() && shaped.units[j].face == shaped.units[i].face)
        advance += shaped.units[j++].advance;
      const PdfFont face = faces[shaped.units[i].face];
      const std::string_view piece =
          std::string_view(shaped.text)
              .substr(shaped.units[i].begin, shaped.units[j - 1].end - shaped.units[i].begin);
      drawn = document.drawText(page, piece, at, y, face, style.size, color).ok();
      at += advance * style.size / face.program->face.unitsPerEm;
      i = j;
    }
  } else {
    for (const Unit& u : shaped.units) {
      const PdfFont face = faces[u.face];
      const std::string_view unit = std::string_view(shaped.text).substr(u.begin, u.end - u.begin);
      std::size_t pos = 0;
      while (pos < unit.size() && drawn) {
        const std::size_t start = pos;
        const char32_t cp = nextCodePoint(unit, pos);
        drawn =
            document.drawText(page, unit.substr(start, pos - start), at, y, face, style.size, color)
                .ok();
        const FontFace& ff = face.program->face;
        at += ff.advanceOf(ff.glyphOf(cp)) * style.size / ff.unitsPerEm + style.spacing;
      }
    }
  }
  if (!drawn)
    (void)document.drawText(page, asciiFallbackText(printed), x, y, style.font, style.size, color);
  return printed;
}

void drawPdfTextRight(PdfDocument& document, PdfPage& page, std::string_view text, double right,
                      double top, const TextStyle& style) {
  const std::string printed = textToPrint(text, style).text;
  TextStyle whole = style;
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
