// Reads a document's words with their boxes and pages (pdftotext -bbox), for
// tests that check what a page shows and that nothing runs off it.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "core/documents/pdf_tools_test_support.h"

namespace kovarra::testing {

struct PageBox {
  double width = 0, height = 0;
};

struct PlacedWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::size_t page = 0;  // 0-based
};

struct PlacedText {
  std::vector<PageBox> pages;
  std::vector<PlacedWord> words;

  // The words that reach outside their page's box.
  std::vector<PlacedWord> offPage() const {
    std::vector<PlacedWord> out;
    for (const PlacedWord& w : words) {
      const PageBox& p = pages.at(w.page);
      if (w.xMin < 0 || w.yMin < 0 || w.xMax > p.width || w.yMax > p.height) out.push_back(w);
    }
    return out;
  }
  // The pages on which `text` is a word.
  std::vector<std::size_t> pagesOf(std::string_view text) const {
    std::vector<std::size_t> out;
    for (const PlacedWord& w : words)
      if (w.text == text) out.push_back(w.page);
    return out;
  }
};

inline PlacedText placedText(const std::string& path) {
  const std::string out = runTool("pdftotext -bbox '" + path + "' -").output;
  const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  const std::regex word(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  PlacedText placed;
  std::size_t pos = 0;
  while (pos < out.size()) {
    std::size_t end = out.find('\n', pos);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(pos, end - pos);
    pos = end + 1;
    std::smatch m;
    if (std::regex_search(line, m, page)) {
      placed.pages.push_back(PageBox{std::stod(m[1]), std::stod(m[2])});
    } else if (std::regex_search(line, m, word) && !placed.pages.empty()) {
      placed.words.push_back(PlacedWord{m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                        std::stod(m[4]), placed.pages.size() - 1});
    }
  }
  return placed;
}

// The number of embedded faces pdffonts lists, each marked embedded.
inline int embeddedFaces(const std::string& path) {
  const std::string out = runTool("pdffonts '" + path + "'").output;
  int count = 0;
  std::size_t pos = out.find('\n', out.find("-----"));
  while (pos != std::string::npos && pos + 1 < out.size()) {
    const std::size_t end = out.find('\n', pos + 1);
    const std::string line = out.substr(pos + 1, end - pos - 1);
    if (line.find(" yes ") != std::string::npos) ++count;
    pos = end;
  }
  return count;
}

}  // namespace kovarra::testing
