/*
 * Holds parseJson to its contract from both sides: text that has to be refused, and text that has
 * to be read to an exact value. A refusal shows as an empty optional, so no test here expects an
 * exception. Depth and size cases build their input with repeat. The round-trip test gets its text
 * from formatJsNumber, which ties reader and writer together: a change to either can break it. The
 * random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "core/text/json_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "core/text/json_writer.h"

namespace kovarra {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The innermost array is empty, so the depth equals the number of opening brackets: 3 gives
// "[[[]]]".
std::string nestedArrays(std::size_t depth) { return repeat("[", depth) + repeat("]", depth); }

TEST(ParseJson, ReadsOrdinaryValues) {
  auto value = parseJson(" {\"name\":\"Ana\",\"seed\":3,\"draw\":0.25,\"tags\":[true,null]}\n");
  ASSERT_TRUE(value.has_value());
  const auto& object = value->as_object();
  EXPECT_EQ(object.at("name").as_string(), "Ana");
  EXPECT_EQ(object.at("seed").as_int64(), 3);
  EXPECT_EQ(object.at("draw").as_double(), 0.25);
  EXPECT_EQ(object.at("tags").as_array().size(), 2u);
}

TEST(ParseJson, RefusesWhatIsNotJson) {
  // The last entry states its length because its literal holds a NUL byte; built from the bare
  // pointer, the view would end there and test "[" instead.
  const std::string_view cases[] = {
      "",
      "   ",
      "nul",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\":1",
      "1 2",
      "[1]x",
      "'a'",
      "NaN",
      "Infinity",
      "/* note */ 1",
      "\"\xC3\x28\"",  // invalid UTF-8 in a string
      "\"\xFF\"",
      "\"\xED\xA0\x80\"",  // an encoded surrogate
      "[\"\\ud800\",]",    // a lone surrogate does not excuse other faults
      "\"\\x41\"",
      "\"\\u12\"",
      "\"tab\there\"",
      std::string_view("[\0]", 3),
  };
  for (auto text : cases) EXPECT_FALSE(parseJson(text).has_value()) << testing::PrintToString(text);
}

TEST(ParseJson, RefusesBinaryGarbage) {
  std::mt19937 random(7);
  std::string bytes(1 << 16, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  EXPECT_FALSE(parseJson(bytes).has_value());
  // With a quote in front the parser starts on a string, so the refusal has to come from the bytes
  // after it.
  bytes[0] = '"';
  EXPECT_FALSE(parseJson(bytes).has_value());
}

TEST(ParseJson, RefusesNestingBeyondTheLimit) {
  // The pair fixes the limit as inclusive: 512 levels are read and 513 are not.
  EXPECT_TRUE(parseJson(nestedArrays(kMaxJsonDepth)).has_value());
  EXPECT_FALSE(parseJson(nestedArrays(kMaxJsonDepth + 1)).has_value());
}

TEST(ParseJson, RefusesHundredThousandLevelsWithoutOverflow) {
  EXPECT_FALSE(parseJson(nestedArrays(100000)).has_value());
  EXPECT_FALSE(parseJson(repeat("[", 100000)).has_value());
  EXPECT_FALSE(parseJson(repeat("{\"a\":", 100000) + "1" + repeat("}", 100000)).has_value());
  // Escapes deep inside make the reader look for lone surrogates before refusing.
  EXPECT_FALSE(parseJson(repeat("[\"\\ud800\",", 100000)).has_value());
}

TEST(ParseJson, ReadsNumbersBeyondDoubleRangeAsBrowsersDo) {
  const std::pair<std::string_view, double> cases[] = {
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"1E400", HUGE_VAL},
      {"1e-400", 0.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"18446744073709551616", 18446744073709551616.0},
  };
  for (const auto& [text, expected] : cases) {
    auto value = parseJson(text);
    ASSERT_TRUE(value.has_value()) << text;
    // Integers beyond 64 bits have to arrive as doubles: 18446744073709551616 is one more than the
    // largest uint64.
    ASSERT_TRUE(value->is_double()) << text;
    EXPECT_EQ(value->as_double(), expected) << text;
  }
}

TEST(ParseJson, ReadsLoneSurrogateEscapesAsReplacementCharacter) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"("\ud800")", "\xEF\xBF\xBD"},
      {R"("\uDC00")", "\xEF\xBF\xBD"},
      {R"("a\ud800z")", "a\xEF\xBF\xBDz"},
      {R"("\ud800\n")", "\xEF\xBF\xBD\n"},
      {R"("\ud800\u005A")", "\xEF\xBF\xBDZ"},
      {R"("\udc00\ud800")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},  // the second pairs up
      {R"("\ud83d\ude00\ud83d")", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
      {R"("\\ud800")", "\\ud800"},  // an escaped backslash
      {R"("\\\ud800")", "\\\xEF\xBF\xBD"},
      {R"("\\\\ud800\ud800")", "\\\\ud800\xEF\xBF\xBD"},
  };
  for (const auto& [text, expected] : cases) {
    auto value = parseJson(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(value->as_string(), expected) << text;
  }
}

TEST(ParseJson, ReadsLoneSurrogatesInKeys) {
  // The replacement works on the raw text without telling keys from values, so a key is mended the
  // same way.
  auto value = parseJson(R"({"\udfff":["\ud800"]})");
  ASSERT_TRUE(value.has_value());
  const auto& member = value->as_object().at("\xEF\xBF\xBD");
  EXPECT_EQ(member.as_array().at(0).as_string(), "\xEF\xBF\xBD");
}

// A draw written as its shortest text must read back as the very same number,
// or a settled tie could be settled the other way after a reload.
TEST(ParseJson, ReadsEveryWrittenDoubleBackExactly) {
  auto value = parseJson("0.12345678941234565");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->as_double(), std::strtod("0.12345678941234565", nullptr));

  std::mt19937_64 bits(20250503);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t raw = bits();
    double d;
    // Random bits taken as a double spread over the whole exponent range, tiny and huge alike. NaN
    // and the infinities are skipped because JSON has no number for them.
    std::memcpy(&d, &raw, sizeof d);
    if (!std::isfinite(d)) continue;
    // The shift leaves 53 bits, which a double holds exactly, so the largest draw is 1 - 2^-53 and
    // nothing rounds up to 1.
    if (i % 2) d = std::ldexp(static_cast<double>(raw >> 11), -53);  // draws in [0, 1)
    const std::string text = formatJsNumber(d);
    auto read = parseJson(text);
    ASSERT_TRUE(read.has_value()) << text;
    // A whole number is written without a fraction, so 4.0 becomes "4" and parses as an integer;
    // to_number brings it back to a double.
    const double back = read->is_double() ? read->as_double() : read->to_number<double>();
    ASSERT_EQ(back, d == 0 ? 0.0 : d) << text;
  }
}

TEST(ParseJson, ReadsFiftyMegabytes) {
  std::string text = "[";
  // One record is 71 bytes, so 710000 of them make 50,410,000 and pass the size check below.
  text +=
      repeat(R"({"name":"Player \u00e9 with a long enough name","score":11.5,"seed":7},)", 710000);
  text += R"("\ud800"])";  // the last member forces the second reading
  ASSERT_GT(text.size(), 50'000'000u);
  auto value = parseJson(text);
  ASSERT_TRUE(value.has_value());
  const auto& array = value->as_array();
  // The records plus the closing string, which uses the comma left by the last record.
  ASSERT_EQ(array.size(), 710001u);
  EXPECT_EQ(array[709999].as_object().at("score").as_double(), 11.5);
  EXPECT_EQ(array[710000].as_string(), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kovarra
