#include "core/text/json_pull.h"

#include <gtest/gtest.h>

#include <string>

namespace kovarra {
namespace {

// Reads `json` as one string; none when the reader fails.
std::optional<std::string> pulled(const std::string& json) {
  JsonPull pull(json);
  std::string out;
  if (!pull.string(out) || !pull.atEnd()) return std::nullopt;
  return out;
}

// Plain runs are skipped eight bytes at a time: a stop byte (an escape, the
// closing quote, a control character or a byte beyond ASCII) is found at
// every offset from a word's start, in strings shorter and longer than a
// word.
TEST(JsonPull, StringsReadTheSameWhereverTheirStopsFallInAWord) {
  for (std::size_t before = 0; before <= 17; ++before) {
    SCOPED_TRACE(before);
    const std::string plain(before, 'a');
    EXPECT_EQ(pulled("\"" + plain + "\""), plain);
    EXPECT_EQ(pulled("\"" + plain + "\\n" + plain + "\""), plain + "\n" + plain);
    EXPECT_EQ(pulled("\"" + plain + "\\\"x\""), plain + "\"x");
    EXPECT_EQ(pulled("\"" + plain + "\\u00e9" + plain + "\""), plain + "\xC3\xA9" + plain);
    EXPECT_EQ(pulled("\"" + plain + "\xC3\xA9" + plain + "\""), plain + "\xC3\xA9" + plain);
    // A raw control character, ill-formed UTF-8 or no closing quote fails.
    EXPECT_EQ(pulled("\"" + plain + "\t" + plain + "\""), std::nullopt);
    EXPECT_EQ(pulled("\"" + plain + "\xC3(" + plain + "\""), std::nullopt);
    EXPECT_EQ(pulled("\"" + plain), std::nullopt);
  }
}

}  // namespace
}  // namespace kovarra
