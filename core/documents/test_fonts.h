// The font pack of the build, read once for the documents' tests.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/documents/document_fonts.h"

namespace kovarra::testing {

inline std::string fontPackBytes() {
  std::ifstream in(KOVARRA_FONT_PACK, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const DocumentFonts& testFonts() {
  static const std::shared_ptr<const DocumentFonts> fonts = [] {
    Result<std::shared_ptr<const DocumentFonts>> loaded = loadDocumentFonts(fontPackBytes());
    if (!loaded.ok()) std::abort();
    return loaded.value();
  }();
  return *fonts;
}

}  // namespace kovarra::testing
