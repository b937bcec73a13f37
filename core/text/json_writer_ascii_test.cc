// The writer that writes characters beyond ASCII as \u escapes: the text it
// writes is ASCII alone and reads back as the value the canonical writer's
// text does.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/text/json_read.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace {

bool allAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string asciiString(std::string_view text) {
  JsonWriter w(0, JsonCharacters::kAsciiEscapes);
  w.string(text);
  return w.take();
}

struct EscapeCase {
  std::string_view text;
  std::string_view json;
};

TEST(JsonWriterAscii, WritesEachCharacterBeyondAsciiAsItsUtf16Escapes) {
  const EscapeCase cases[] = {
      {"", R"("")"},
      {"Ann \"Bo\" / Cy\\Di\n", R"("Ann \"Bo\" / Cy\\Di\n")"},
      {"\xC2\x80", R"("\u0080")"},                // the first two-byte character
      {"\xC5\x81ukasz", R"("\u0141ukasz")"},      // Ł
      {"Nguy\xE1\xBB\x85n", R"("Nguy\u1ec5n")"},  // ễ, three bytes
      {"A \xE2\x80\x94 B", R"("A \u2014 B")"},    // em dash
      {"\xEF\xBF\xBF", R"("\uffff")"},            // the last before the astral planes
      {"\xF0\x9F\x8F\x93", R"("\ud83c\udfd3")"},  // ping-pong paddle: a surrogate pair
      {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},  // U+10FFFF
      {"\"\xC3\xA9\\", R"("\"\u00e9\\")"},        // quote and backslash beside é
      {"\x01\xC3\xA9\t\x7F",
       "\"\\u0001\\u00e9\\t\x7F\""},  // control escapes beside it; DEL as itself
      {"\xC3\xA9\xC3\xA9", R"("\u00e9\u00e9")"},
      {"a\x80z", R"("a\ufffdz")"},  // ill-formed: as TextDecoder reads it
      {"\xF0\x9F\x8F", R"("\ufffd")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(asciiString(c.text), c.json) << testing::PrintToString(std::string(c.text));
  }
}

// Every character beyond ASCII at every place in and around a run of eight
// ASCII bytes, so each place the word scan can stop at is passed through:
// written as keys, strings and a raw text another writer wrote canonically.
TEST(JsonWriterAscii, ReadsBackAsTheCanonicalValueWhereverTheCharactersFall) {
  const std::string_view characters[] = {"\xC5\x99", "\xE1\xBB\x85", "\xE2\x80\x94",
                                         "\xF0\x9F\x8F\x93"};
  for (std::string_view character : characters) {
    for (std::size_t at = 0; at <= 19; ++at) {
      std::string text = "0123456789\"\\abcdefgh";
      text.insert(at, character);
      text += character;
      JsonWriter inner;
      inner.beginArray();
      inner.string(text);
      inner.string("plain ascii of some length");
      inner.endArray();
      const std::string innerText = inner.take();

      const auto write = [&](JsonWriter& w) {
        w.beginObject();
        w.key(text);
        w.string(text);
        w.key("raw");
        w.raw(innerText);
        w.endObject();
        return w.take();
      };
      JsonWriter canonicalWriter;
      JsonWriter asciiWriter(0, JsonCharacters::kAsciiEscapes);
      const std::string canonical = write(canonicalWriter);
      const std::string ascii = write(asciiWriter);
      EXPECT_FALSE(allAscii(canonical)) << canonical;
      EXPECT_TRUE(allAscii(ascii)) << ascii;
      const auto before = parseJson(canonical);
      const auto after = parseJson(ascii);
      ASSERT_TRUE(before && after) << ascii;
      EXPECT_EQ(*after, *before) << ascii;
    }
  }
}

TEST(JsonWriterAscii, KeepsEscapingAfterClear) {
  JsonWriter w(0, JsonCharacters::kAsciiEscapes);
  w.string("Zo\xC3\xAB");
  w.clear();
  w.string("Zo\xC3\xAB");
  EXPECT_EQ(w.take(), R"("Zo\u00eb")");
  w.string("\xC3\xA9");
  EXPECT_EQ(w.take(), R"("\u00e9")");
}

}  // namespace
}  // namespace kovarra
