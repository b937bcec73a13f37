#include "core/text/json_ascii.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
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

struct EscapeCase {
  std::string_view json;
  std::string_view ascii;
};

TEST(AsciiJson, WritesEachCharacterBeyondAsciiAsItsUtf16Escapes) {
  const EscapeCase cases[] = {
      {"", ""},
      {R"({"name":"Ann \"Bo\" / Cy\\Di","n":[1,2.5,null,true]})",
       R"({"name":"Ann \"Bo\" / Cy\\Di","n":[1,2.5,null,true]})"},
      {"\"\xC2\x80\"", R"("\u0080")"},                    // first two-byte character
      {"\"\xC5\x81ukasz\"", R"("\u0141ukasz")"},          // Ł
      {"\"Nguy\xE1\xBB\x85n\"", R"("Nguy\u1ec5n")"},      // ễ, three bytes
      {"\"A \xE2\x80\x94 B\"", R"("A \u2014 B")"},        // em dash
      {"\"\xEF\xBF\xBF\"", R"("\uffff")"},                // last before the astral planes
      {"\"\xF0\x9F\x8F\x93\"", R"("\ud83c\udfd3")"},      // ping-pong paddle: a surrogate pair
      {"\"\xF4\x8F\xBF\xBF\"", R"("\udbff\udfff")"},      // U+10FFFF
      {"\"\\\"\xC3\xA9\\\\\"", R"("\"\u00e9\\")"},        // quote and backslash around é
      {"\"\\u0001\xC3\xA9\\n\"", R"("\u0001\u00e9\n")"},  // control escapes kept beside it
      {"\"\xC3\xA9\xC3\xA9\"", R"("\u00e9\u00e9")"},
      {"\"a\x80z\"", R"("a\ufffdz")"},  // ill-formed: as TextDecoder reads it
      {"\"\xF0\x9F\x8F\"", R"("\ufffd")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(asciiJson(c.json), c.ascii) << testing::PrintToString(std::string(c.json));
  }
}

// Every character beyond ASCII at every place in and around a run of eight
// ASCII bytes, so each place the scan can stop at is passed through.
TEST(AsciiJson, ReadsBackAsTheSameValueWhereverTheCharactersFall) {
  const std::string_view characters[] = {"\xC5\x99", "\xE1\xBB\x85", "\xE2\x80\x94",
                                         "\xF0\x9F\x8F\x93"};
  for (std::string_view character : characters) {
    for (std::size_t at = 0; at <= 19; ++at) {
      std::string text = "0123456789\"\\abcdefgh";
      text.insert(at, character);
      text += character;
      JsonWriter w;
      w.beginObject();
      w.key(text);
      w.beginArray();
      w.string(text);
      w.string("plain ascii of some length");
      w.endArray();
      w.endObject();
      const std::string original = w.take();
      const std::string ascii = asciiJson(original);
      EXPECT_TRUE(allAscii(ascii)) << ascii;
      const auto before = parseJson(original);
      const auto after = parseJson(ascii);
      ASSERT_TRUE(before && after) << ascii;
      EXPECT_EQ(*after, *before) << ascii;
    }
  }
}

}  // namespace
}  // namespace kovarra
