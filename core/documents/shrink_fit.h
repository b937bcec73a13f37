// Setting a name that must read whole where it can: at the largest size from
// `size` down to `minSize` (in half points) at which it fits the width, and
// only at the smallest size cut with an ellipsis.
#pragma once

#include <string>
#include <string_view>

#include "core/documents/pdf_writer.h"

namespace kovarra {

struct ShrunkText {
  std::string text;  // normalised, whitespace collapsed; cut only at minSize
  double size = 0;
  bool whole = true;  // false when cut with an ellipsis
};

// The text with its ASCII letters upper-cased (for the fixed captions of
// the documents, which are ASCII).
std::string upperAscii(std::string_view text);

// REQUIRES: 0 < minSize <= size.
ShrunkText shrinkToFit(PdfFont font, std::string_view text, double size, double minSize,
                       double maxWidth);

}  // namespace kovarra
