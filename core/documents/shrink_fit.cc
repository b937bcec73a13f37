#include "core/documents/shrink_fit.h"

#include <limits>

#include "core/documents/pdf_kit.h"

namespace kovarra {

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

ShrunkText shrinkToFit(PdfFont font, std::string_view text, double size, double minSize,
                       double maxWidth) {
  // The text as fitting prints it whole: normalised, runs of space collapsed.
  const std::string whole = fitPdfText(font, text, size, std::numeric_limits<double>::infinity());
  // Measured once: a width scales with the size.
  const PdfTextWidth width(font, whole);
  for (double s = size; s > minSize; s -= 0.5) {
    if (width.at(s) <= maxWidth) return ShrunkText{whole, s, true};
  }
  std::string fitted = fitPdfText(font, text, minSize, maxWidth);
  const bool cut = fitted != whole;
  return ShrunkText{std::move(fitted), minSize, !cut};
}

}  // namespace kovarra
