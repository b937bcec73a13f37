#include "core/text/js_number.h"

#include <boost/json/detail/config.hpp>
#include <boost/json/detail/format.hpp>
#include <cmath>
#include <type_traits>

namespace kovarra {
namespace {

// Every integer of at most this size is a double exactly, and its shortest
// round-trip form is the integer itself.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// The number writers serve both the writer's buffer and a plain string.
void append(std::string& out, std::string_view text) { out.append(text); }
void append(std::string& out, std::size_t count, char c) { out.append(count, c); }
void append(TextBuffer& out, std::string_view text) { out.put(text); }
void append(TextBuffer& out, std::size_t count, char c) { out.put(count, c); }

template <class Out>
void appendInteger(Out& out, std::int64_t value) {
  if constexpr (std::is_same_v<Out, TextBuffer>) {
    appendJsInteger(out, value);
  } else {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    append(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  }
}

// Places the shortest digits of a number as Number.prototype.toString does.
// `digits` has no leading or trailing zeros; the number is
// 0.digits × 10^point.
template <class Out>
void appendDecimal(Out& out, std::string_view digits, int point) {
  const int k = static_cast<int>(digits.size());
  if (k <= point && point <= 21) {
    append(out, digits);
    append(out, static_cast<std::size_t>(point - k), '0');
  } else if (0 < point && point <= 21) {
    append(out, digits.substr(0, static_cast<std::size_t>(point)));
    append(out, ".");
    append(out, digits.substr(static_cast<std::size_t>(point)));
  } else if (-6 < point && point <= 0) {
    append(out, "0.");
    append(out, static_cast<std::size_t>(-point), '0');
    append(out, digits);
  } else {
    append(out, digits.substr(0, 1));
    if (k > 1) {
      append(out, ".");
      append(out, digits.substr(1));
    }
    const int exponent = point - 1;
    append(out, exponent < 0 ? "e-" : "e+");
    appendInteger(out, exponent < 0 ? -exponent : exponent);
  }
}

template <class Out>
void appendNumber(Out& out, double value) {
  if (std::isnan(value)) {
    append(out, "NaN");
    return;
  }
  if (std::isinf(value)) {
    append(out, value < 0 ? "-Infinity" : "Infinity");
    return;
  }
  if (value == 0) {  // and -0
    append(out, "0");
    return;
  }
  if (std::fabs(value) <= kMaxExactInteger && value == std::trunc(value)) {
    appendInteger(out, static_cast<std::int64_t>(value));
    return;
  }
  // Boost.JSON's shortest round-trip form: "-1.2345E-7", "4E0", "1E21".
  char buffer[boost::json::detail::max_number_chars + 8];
  const unsigned length = boost::json::detail::format_double(buffer, value);
  std::string_view scientific(buffer, length);
  if (scientific.front() == '-') {
    append(out, "-");
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('E');
  char digits[24];
  std::size_t count = 0;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits[count++] = c;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  std::string_view exponentText = scientific.substr(e + 1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  appendDecimal(out, std::string_view(digits, count), exponent + 1);
}

}  // namespace

void appendJsNumber(TextBuffer& out, double value) { appendNumber(out, value); }

std::string formatJsNumber(double value) {
  std::string out;
  appendNumber(out, value);
  return out;
}

}  // namespace kovarra
