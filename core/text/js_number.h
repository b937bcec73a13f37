// Numbers as a browser writes them (Number.prototype.toString): the shortest
// decimal text that reads back as the same double, with JavaScript's choice
// between plain and exponent form ("4", "0.1", "1e+21", "1.5e-7").
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/text_buffer.h"

namespace kovarra {

// The shortest round-trip decimal text of a number, as a browser writes it
// (Number.prototype.toString): "4", "-0.5", "1e+21", "1.5e-7", "0" for -0.
// NaN and the infinities give "NaN", "Infinity" and "-Infinity".
std::string formatJsNumber(double value);

// Appends an integer's digits. Inline: counts and scores are most of the
// numbers a JSON text holds.
inline void appendJsInteger(TextBuffer& out, std::int64_t value) {
  char buffer[24];
  // Most integers written are small counts and scores: their digits come
  // from 32-bit arithmetic, which the WebAssembly build divides far faster
  // than 64-bit.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  auto result =
      -kLimit < value && value < kLimit
          ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(value))
          : std::to_chars(buffer, buffer + sizeof buffer, value);
  out.put(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Appends formatJsNumber(value).
void appendJsNumber(TextBuffer& out, double value);

}  // namespace kovarra
