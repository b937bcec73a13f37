#include "core/text/json_read.h"

#include <boost/json/parse.hpp>
#include <string>

namespace kovarra {
namespace {

std::optional<boost::json::value> parseOnce(std::string_view text) {
  boost::json::parse_options options;
  options.max_depth = kMaxJsonDepth;
  boost::json::error_code error;
  boost::json::value value = boost::json::parse(text, error, {}, options);
  if (error) return std::nullopt;
  return value;
}

// The UTF-16 code unit of the four hex digits at `pos`, if there are four.
std::optional<unsigned> hexUnit(std::string_view text, std::size_t pos) {
  if (pos + 4 > text.size()) return std::nullopt;
  unsigned unit = 0;
  for (char c : text.substr(pos, 4)) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      digit = static_cast<unsigned>((c | 0x20) - 'a' + 10);
    } else {
      return std::nullopt;
    }
    unit = unit * 16 + digit;
  }
  return unit;
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `text` with every \u escape of a lone surrogate (a high one not followed
// by a low one, or a low one alone) replaced by \ufffd; nothing when there
// is none. Other escapes, "\\" among them, are stepped over whole.
std::optional<std::string> replaceLoneSurrogates(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i + 1 < text.size()) {
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    if (text[i + 1] != 'u') {
      i += 2;
      continue;
    }
    std::optional<unsigned> unit = hexUnit(text, i + 2);
    if (!unit) {
      i += 2;
      continue;
    }
    if (isHighSurrogate(*unit) && text.substr(i + 6, 2) == "\\u") {
      std::optional<unsigned> low = hexUnit(text, i + 8);
      if (low && isLowSurrogate(*low)) {
        i += 12;
        continue;
      }
    }
    if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) {
      if (out.empty()) out.reserve(text.size());
      out.append(text.substr(copied, i - copied));
      out += "\\ufffd";
      copied = i + 6;
    }
    i += 6;
  }
  if (copied == 0) return std::nullopt;
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::optional<boost::json::value> parseJson(std::string_view text) {
  if (auto value = parseOnce(text)) return value;
  // A browser reads a lone surrogate escape; Boost.JSON refuses it. Only then
  // is the text rewritten, so well-formed input is parsed once.
  if (auto rewritten = replaceLoneSurrogates(text)) return parseOnce(*rewritten);
  return std::nullopt;
}

}  // namespace kovarra
