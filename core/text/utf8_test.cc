#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kovarra {
namespace {

struct DecodeCase {
  std::string_view bytes;
  std::string_view text;
};

// The number of replacements matters as much as their presence. For ED A0 80, lead ED admits only
// 80 to 9F next, so A0 ends the sequence after one byte; A0 and 80 then fail as leads, giving
// three. F0 9F 98 is a good prefix, so it gives just one.
TEST(DecodeUtf8, ReplacesEachMaximalSubpartAsTextDecoderDoes) {
  const DecodeCase cases[] = {
      {"", ""},
      {"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xEF\xBB\xBFxyz", "xyz"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},  // only the first mark is dropped
      {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},            // a mark later on is text
      {"a\x80z", "a\xEF\xBF\xBDz"},
      {"\x80\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong lead
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong 3-byte
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
      {"\xF5", "\xEF\xBF\xBD"},
      {"\xFFz", "\xEF\xBF\xBDz"},
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},  // truncated at the end: one replacement
      {"\xF0\x9F\x98Z", "\xEF\xBF\xBDZ"},
      {"\xF0\x8F", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC2\xC3\xA9", "\xEF\xBF\xBD\xC3\xA9"},  // the breaking byte starts anew
      {"\xEF\xBB", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.text) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(IsValidUtf8, AcceptsOnlyWellFormedSequences) {
  // These sit on the edges of the lead-byte ranges, such as ED 9F BF (U+D7FF) and EE 80 80
  // (U+E000) on either side of the surrogates. The last row passes its length because a view built
  // from a plain literal would stop at the NUL.
  const std::string_view valid[] = {
      "",
      "abc",
      "\xC2\x80",
      "\xDF\xBF",
      "\xE0\xA0\x80",
      "\xED\x9F\xBF",
      "\xEE\x80\x80",
      "\xEF\xBF\xBF",
      "\xF0\x90\x80\x80",
      "\xF4\x8F\xBF\xBF",
      std::string_view("a\0b", 3),
  };
  // E0 9F BF would spell U+07FF in three bytes, which the A0 lower bound after E0 rejects. The
  // last three rows run out of bytes mid-sequence.
  const std::string_view invalid[] = {
      "\x80",         "\xC0\x80",         "\xC1\xBF",         "\xE0\x9F\xBF",     "\xED\xA0\x80",
      "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE",
      "\xC3",         "\xE2\x82",         "abc\xE2\x82",
  };
  for (auto text : valid) EXPECT_TRUE(isValidUtf8(text)) << testing::PrintToString(text);
  for (auto text : invalid) EXPECT_FALSE(isValidUtf8(text)) << testing::PrintToString(text);
}

TEST(AppendUtf8, EncodesTheBoundaryCodePoints) {
  const std::pair<char32_t, std::string_view> cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},  // not a scalar value
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& [cp, bytes] : cases) {
    // Starting from non-empty text shows that the bytes are appended and do not replace what was
    // there.
    std::string out = "x";
    appendUtf8(out, cp);
    EXPECT_EQ(out, std::string("x").append(bytes)) << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(AppendUtf8, RoundTripsEveryScalarValueThroughNextCodePoint) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Skips the surrogates: appendUtf8 writes them as U+FFFD, so they cannot come back as
    // themselves.
    if (cp == 0xD800) cp = 0xE000;
    std::string text;
    appendUtf8(text, cp);
    std::size_t pos = 0;
    ASSERT_TRUE(isValidUtf8(text)) << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(nextCodePoint(text, pos), cp);
    ASSERT_EQ(pos, text.size());
  }
}

TEST(NextCodePoint, WalksMixedText) {
  std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  // The same pos is carried through every call, so their order matters: it goes 0, 1, 3, 6, 10.
  std::size_t pos = 0;
  EXPECT_EQ(nextCodePoint(text, pos), U'a');
  EXPECT_EQ(nextCodePoint(text, pos), U'\u00E9');
  EXPECT_EQ(nextCodePoint(text, pos), U'\u20AC');
  EXPECT_EQ(nextCodePoint(text, pos), U'\U0001F600');
  EXPECT_EQ(pos, text.size());
}

// compareUtf16 promises only a sign, so results are reduced to -1, 0 or 1 before comparing.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareUtf16, OrdersByCodeUnitsNotBytes) {
  struct Case {
    std::string_view a;
    std::string_view b;
    int expected;
  };
  const Case cases[] = {
      {"", "", 0},
      {"abc", "abc", 0},
      {"", "a", -1},
      {"ab", "abc", -1},
      {"a", "b", -1},
      {"B", "a", -1},
      {"z", "\xC3\xA9", -1},  // z < é
      // U+1F600 is D83D DE00 in UTF-16, below U+FF5E, though its UTF-8 bytes sort above.
      {"\xF0\x9F\x98\x80", "\xEF\xBD\x9E", -1},
      {"x\xF0\x9F\x98\x80z", "x\xEF\xBD\x9E", -1},
      {"\xF4\x8F\xBF\xBF", "\xEE\x80\x80", -1},  // U+10FFFF < U+E000
      {"\xED\x9F\xBF", "\xF0\x90\x80\x80", -1},  // U+D7FF < U+10000
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1},
      {"\xC3\xA9", "\xC3\xAA", -1},  // parts in the last byte
      {"\xE2\x82\xACx", "\xE2\x82\xACy", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(compareUtf16(c.a, c.b)), c.expected)
        << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
    // Swapping the arguments must flip the sign, so each row also covers its mirror image.
    EXPECT_EQ(sign(compareUtf16(c.b, c.a)), -c.expected)
        << testing::PrintToString(c.b) << " vs " << testing::PrintToString(c.a);
  }
}

TEST(Trim, RemovesTheBrowserWhiteSpaceOnly) {
  // Some literals are split because a hex escape would otherwise take a following "b" as another
  // digit.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"  a b  ", "a b"},
      {" \t\n\v\f\r", ""},
      {"\xC2\xA0x\xE3\x80\x80", "x"},                              // U+00A0, U+3000
      {"\xEF\xBB\xBFx\xE2\x80\xA9", "x"},                          // U+FEFF, U+2029
      {"\xE2\x80\x8Ax\xE2\x80\xAF\xE2\x81\x9F", "x"},              // U+200A, U+202F, U+205F
      {"\xE1\x9A\x80y", "y"},                                      // U+1680
      {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B"},  // U+200B is not space
      {"\xC2\x85x", "\xC2\x85x"},                                  // U+0085 is not space
      {"\xF0\x9F\x98\x80 ", "\xF0\x9F\x98\x80"},
      {" \xE3\x80\x81", "\xE3\x80\x81"},  // U+3001 shares U+3000's first bytes
      // Plain ASCII at both ends, and plain at one end only.
      {"a", "a"},
      {"a \t b", "a \t b"},
      {"a\xC2\xA0", "a"},
      {"\xE3\x80\x80"
       "b",
       "b"},
      {"a\n", "a"},
  };
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(trim(text), trimmed) << testing::PrintToString(text);
  }
}

TEST(IsBlank, TrueOnlyForWhiteSpace) {
  EXPECT_TRUE(isBlank(""));
  EXPECT_TRUE(isBlank(" \t\xE3\x80\x80\xC2\xA0\r\n"));
  EXPECT_FALSE(isBlank(" . "));
  EXPECT_FALSE(isBlank("\xE2\x80\x8B"));  // U+200B
}

TEST(Utf16Length, CountsSurrogatePairsTwice) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9\xE2\x82\xAC", 2},
      {"\xF0\x9F\x98\x80", 2},
      {"a\xF0\x9F\x98\x80"
       "b\xF4\x8F\xBF\xBF",
       6},
      // Long ASCII runs are counted a word at a time, on either side of other text.
      {"0123456789abcdef\xC3\xA9"
       "0123456789",
       27},
      {"abcdefg\xF0\x9F\x98\x80"
       "abcdefgh",
       17},
      // An ill-formed byte counts as the one U+FFFD it reads as.
      {"abcdefgh\xFF"
       "abcdefgh",
       17},
  };
  for (const auto& [text, length] : cases) {
    EXPECT_EQ(utf16Length(text), length) << testing::PrintToString(text);
  }
}

TEST(Utf8, FirstUtf16UnitsNeverSplitsACharacter) {
  const struct {
    std::string_view text;
    std::size_t units;
    std::string_view first;
  } cases[] = {
      {"2025-05-03T10:00:00", 16, "2025-05-03T10:00"},
      {"ab", 5, "ab"},
      {"a\xC3\xA9"
       "b",
       2, "a\xC3\xA9"},  // é is one unit
      // 😀 takes two units: with one unit left it is left out whole.
      {"a\xF0\x9F\x98\x80", 2, "a"},
      {"a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstUtf16Units(c.text, c.units), c.first) << testing::PrintToString(c.text);
  }
}

TEST(Utf8, Utf8ViewIsTheDecodedTextInPlaceOrNoneWhenItNeedsReplacing) {
  const std::string ascii(40, 'a');
  const std::string bom = "\xEF\xBB\xBF" + ascii + "\xC3\xA9";
  EXPECT_EQ(utf8View(bom), ascii + "\xC3\xA9");
  EXPECT_EQ(utf8View(bom)->data(), bom.data() + 3);  // a view, not a copy
  // Ill-formed bytes after long ASCII runs (checked a word at a time) and
  // inside the last partial word.
  for (std::size_t before : {0, 7, 8, 9, 16, 39}) {
    const std::string bad = ascii.substr(0, before) + "\xC3(" + "bc";
    EXPECT_EQ(utf8View(bad), std::nullopt) << before;
    EXPECT_FALSE(isValidUtf8(bad)) << before;
    EXPECT_EQ(decodeUtf8(bad), ascii.substr(0, before) + "\xEF\xBF\xBD(bc") << before;
  }
}

}  // namespace
}  // namespace kovarra
