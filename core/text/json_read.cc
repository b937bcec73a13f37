#include "core/text/json_read.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>
#include <cstdlib>
#include <string>

namespace kovarra {
namespace {

namespace json = boost::json;

// Builds the parsed value on Boost's value stack, as its own parser does,
// except that numbers with a fraction or an exponent are converted from their
// text with a correctly rounded conversion. Boost 1.81's own conversion can
// be one unit off in the last place, and a recorded standings draw must read
// back as exactly the number that was written.
class PreciseHandler {
 public:
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  json::value_stack stack;

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_object_begin(json::error_code&) { return true; }
  bool on_object_end(std::size_t n, json::error_code&) {
    stack.push_object(n);
    return true;
  }
  bool on_array_begin(json::error_code&) { return true; }
  bool on_array_end(std::size_t n, json::error_code&) {
    stack.push_array(n);
    return true;
  }
  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    stack.push_chars(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, json::error_code&) {
    stack.push_key(s);
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    stack.push_chars(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code&) {
    stack.push_string(s);
    return true;
  }
  bool on_number_part(json::string_view s, json::error_code&) {
    number_.append(s.data(), s.size());
    return true;
  }
  bool on_int64(std::int64_t i, json::string_view, json::error_code&) {
    number_.clear();
    stack.push_int64(i);
    return true;
  }
  bool on_uint64(std::uint64_t u, json::string_view, json::error_code&) {
    number_.clear();
    stack.push_uint64(u);
    return true;
  }
  bool on_double(double, json::string_view s, json::error_code&) {
    number_.append(s.data(), s.size());
    stack.push_double(std::strtod(number_.c_str(), nullptr));
    number_.clear();
    return true;
  }
  bool on_bool(bool b, json::error_code&) {
    stack.push_bool(b);
    return true;
  }
  bool on_null(json::error_code&) {
    stack.push_null();
    return true;
  }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }

 private:
  std::string number_;
};

std::optional<json::value> parseOnce(std::string_view text, const json::storage_ptr& storage) {
  json::parse_options options;
  options.max_depth = kMaxJsonDepth;
  json::basic_parser<PreciseHandler> parser(options);
  parser.handler().stack.reset(storage);
  json::error_code error;
  const std::size_t used = parser.write_some(false, text.data(), text.size(), error);
  if (error || used != text.size()) return std::nullopt;
  return parser.handler().stack.release();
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

std::optional<boost::json::value> parseJson(std::string_view text,
                                            boost::json::storage_ptr storage) {
  if (auto value = parseOnce(text, storage)) return value;
  // A browser reads a lone surrogate escape; Boost.JSON refuses it. Only then
  // is the text rewritten, so well-formed input is parsed once.
  if (auto rewritten = replaceLoneSurrogates(text)) return parseOnce(*rewritten, storage);
  return std::nullopt;
}

}  // namespace kovarra
