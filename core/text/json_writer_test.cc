/*
 * Checks the number formatter and the JSON writer against the text JavaScript would give. Numbers
 * are tested by a table of exact spellings and by reading random doubles back. The writer is
 * driven through two small helpers, one compact and one indented by two spaces, which run a
 * callback on a fresh writer and return its text. The later tests feed it values parsed by Boost,
 * so number kinds, duplicate keys and escapes pass through the parser before they are written.
 */
#include "core/text/json_writer.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kovarra {
namespace {

TEST(FormatJsNumber, MatchesNumberToString) {
  // The cases sit on both sides of the points where the notation changes: 0.000001 is written out
  // but 1e-7 takes an exponent, and 1e20 is written out but 1e21 is not. Negative zero loses its
  // sign.
  const std::pair<double, std::string_view> cases[] = {
      {4.0, "4"},
      {-123, "-123"},
      {100, "100"},
      {0.1, "0.1"},
      {-0.5, "-0.5"},
      {1234.5, "1234.5"},
      {123.456, "123.456"},
      {4.35, "4.35"},
      {0.30000000000000004, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {-0.0, "0"},
      {0.000001, "0.000001"},
      {0.0000025, "0.0000025"},
      {0.0000012345, "0.0000012345"},
      {1e-7, "1e-7"},
      {5e-7, "5e-7"},
      {1.5e-7, "1.5e-7"},
      {-1.5e-7, "-1.5e-7"},
      {1.2345e-7, "1.2345e-7"},
      {5e-324, "5e-324"},
      {1.5e-323, "1.5e-323"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {999999999999999900000.0, "999999999999999900000"},
      {1e21, "1e+21"},
      {-1e21, "-1e+21"},
      {1.000000000000001e21, "1.000000000000001e+21"},
      {1.2345e25, "1.2345e+25"},
      {1e300, "1e+300"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      // 2^53 + 1 is not a double; it reads as 2^53.
      {static_cast<double>(9007199254740993LL), "9007199254740992"},
      {1152921504606846976.0, "1152921504606847000"},  // 2^60: fewer digits than the integer
      {-9223372036854775808.0, "-9223372036854776000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatJsNumber(value), text) << text;
}

TEST(FormatJsNumber, RoundTripsArbitraryDoubles) {
  // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Random bits can also form a NaN or an infinity, which this round trip leaves out; the table
    // above covers them.
    if (!std::isfinite(value)) continue;
    std::string text = formatJsNumber(value);
    double back = std::strtod(text.c_str(), nullptr);
    // Compared with == rather than by bits, so a negative zero, written as "0", would still count
    // as equal.
    ASSERT_TRUE(back == value) << text;
    // An exponent has no leading zero: 1e-7, not the 1e-07 that printf would give.
    ASSERT_EQ(text.find("e+0"), std::string::npos) << text;
    ASSERT_EQ(text.find("e-0"), std::string::npos) << text;
  }
}

// The parameter is a template, so a lambda and a plain function such as writeNested both fit. The
// callback must close what it opens, as the text is taken as soon as it returns.
std::string compact(auto write) {
  JsonWriter writer(0);
  write(writer);
  return writer.take();
}

std::string indented(auto write) {
  JsonWriter writer(2);
  write(writer);
  return writer.take();
}

TEST(JsonWriter, EscapesOnlyWhatJsonStringifyEscapes) {
  // The entry that starts with a NUL gives its length, 3, because a view made from the bare
  // literal would end at the NUL and be empty.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"/", R"("/")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string_view("\0\x01\x1F", 3), R"("\u0000\u0001\u001f")"},
      {"\x0B\x1B", R"("\u000b\u001b")"},
      {"\x7F", "\"\x7F\""},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\xE2\x80\xA8\xE2\x80\xA9\""},  // U+2028, U+2029 as is
  };
  for (const auto& entry : cases) {
    const std::string_view text = entry.first;
    const std::string_view json = entry.second;
    EXPECT_EQ(compact([&](JsonWriter& w) { w.string(text); }), json);
    // The same text as a member name must be escaped in the same way, with the colon and value
    // following directly.
    EXPECT_EQ(compact([&](JsonWriter& w) {
                w.beginObject();
                w.key(text);
                w.null();
                w.endObject();
              }),
              std::string("{").append(json).append(":null}"));
  }
}

// Long texts are scanned eight bytes at a time: a byte to escape, or one just
// beside the escaped ranges, is found wherever it falls in a word, and so is
// a second one later on.
TEST(JsonWriter, EscapesAByteAtEveryPlaceOfALongText) {
  const std::pair<std::string_view, std::string_view> bytes[] = {
      {std::string_view("\0", 1), "\\u0000"},
      {"\x1F", "\\u001f"},
      {"\n", "\\n"},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {" ", " "},
      {"!", "!"},
      {"#", "#"},
      {"[", "["},
      {"]", "]"},
      {"\x7F", "\x7F"},
      {"\xC3\xA9", "\xC3\xA9"},
  };
  // Positions 0 to 26 put the byte at each of the eight offsets in a word, in several words. With
  // a one-byte piece the text is 28 bytes, three whole words and four left over, so the end that
  // fills no word is covered too.
  constexpr std::size_t kLength = 27;
  for (const auto& [byte, escaped] : bytes) {
    for (std::size_t at = 0; at < kLength; ++at) {
      const std::string text =
          std::string(at, 'a') + std::string(byte) + std::string(kLength - at, 'b');
      const std::string json = "\"" + std::string(at, 'a') + std::string(escaped) +
                               std::string(kLength - at, 'b') + "\"";
      EXPECT_EQ(compact([&](JsonWriter& w) { w.string(text); }), json) << "at " << at;
      // The tab between the halves is itself escaped, so the scan has to resume after one escape
      // and find the next. The expected text joins two copies of `json`, dropping the closing
      // quote of the first and the opening quote of the second.
      const std::string twice = text + "\t" + text;
      EXPECT_EQ(compact([&](JsonWriter& w) { w.string(twice); }),
                json.substr(0, json.size() - 1) + "\\t" + json.substr(1))
          << "at " << at;
    }
  }
}

// {"a":[1,{},[]],"b":{"c":null,"d":[true,"x"]},"e":{},"f":[[]]}
void writeNested(JsonWriter& w) {
  w.beginObject();
  w.key("a");
  w.beginArray();
  w.number(1);
  // An empty container in the middle of an array: it needs a comma before it and one after it, but
  // no line break inside.
  w.beginObject();
  w.endObject();
  w.beginArray();
  w.endArray();
  w.endArray();
  w.key("b");
  w.beginObject();
  w.key("c");
  w.null();
  w.key("d");
  w.beginArray();
  w.boolean(true);
  w.string("x");
  w.endArray();
  w.endObject();
  w.key("e");
  w.beginObject();
  w.endObject();
  w.key("f");
  w.beginArray();
  // The inner array is the only member of the outer one, so when indented the outer breaks over
  // lines while the inner stays "[]".
  w.beginArray();
  w.endArray();
  w.endArray();
  w.endObject();
}

TEST(JsonWriter, WritesCompactText) {
  EXPECT_EQ(compact(writeNested),
            R"({"a":[1,{},[]],"b":{"c":null,"d":[true,"x"]},"e":{},"f":[[]]})");
}

TEST(JsonWriter, WritesIndentedTextWithEmptyContainersInline) {
  EXPECT_EQ(indented(writeNested), R"({
  "a": [
    1,
    {},
    []
  ],
  "b": {
    "c": null,
    "d": [
      true,
      "x"
    ]
  },
  "e": {},
  "f": [
    []
  ]
})");
}

TEST(JsonWriter, WritesTopLevelValuesAndEmptyContainers) {
  // With no container open there is no comma, line break or indentation, even in the indented
  // form.
  EXPECT_EQ(compact([](JsonWriter& w) { w.number(-0.5); }), "-0.5");
  EXPECT_EQ(indented([](JsonWriter& w) { w.string("x"); }), R"("x")");
  EXPECT_EQ(indented([](JsonWriter& w) {
              w.beginObject();
              w.endObject();
            }),
            "{}");
  EXPECT_EQ(indented([](JsonWriter& w) {
              w.beginArray();
              w.endArray();
            }),
            "[]");
}

TEST(JsonWriter, WritesNonFiniteNumbersAsNull) {
  EXPECT_EQ(compact([](JsonWriter& w) {
              w.beginArray();
              w.number(std::numeric_limits<double>::quiet_NaN());
              w.number(std::numeric_limits<double>::infinity());
              w.number(-std::numeric_limits<double>::infinity());
              w.number(2.5);
              w.endArray();
            }),
            "[null,null,null,2.5]");
}

TEST(JsonWriter, TakeLeavesTheWriterEmptyForTheNextText) {
  JsonWriter writer(2);
  writer.beginArray();
  writer.number(1);
  writer.endArray();
  EXPECT_EQ(writer.take(), "[\n  1\n]");
  // The same writer goes on to a second text, which must hold nothing of the first and start
  // without a comma or line break.
  writer.beginObject();
  writer.key("k");
  writer.boolean(false);
  writer.endObject();
  EXPECT_EQ(writer.take(), "{\n  \"k\": false\n}");
  // A second take with nothing written in between gives an empty string.
  EXPECT_EQ(writer.take(), "");
}

TEST(JsonWriterValue, WritesParsedValuesAsTheBrowserWouldAfterReadingThem) {
  // How a number is stored decides its path. 18446744073709551615 fits an unsigned 64-bit integer,
  // while -12345678901234567890 fits no 64-bit integer and is parsed as a double; both end as the
  // shortest digits of the nearest double. 1e400 overflows to infinity and so becomes null, and
  // 1e-400 underflows to 0. For a repeated key the last value wins but the first place is kept,
  // giving {"a":3,"b":2}.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({ "z" : 1, "a" : [ 1.0, 2e0, -0, -0.0, 1E2 ] })", R"({"z":1,"a":[1,2,0,0,100]})"},
      {R"([9007199254740992, -9007199254740992])", R"([9007199254740992,-9007199254740992])"},
      {R"([9007199254740993, -9007199254740993])", R"([9007199254740992,-9007199254740992])"},
      {R"([18446744073709551615, -12345678901234567890])",
       R"([18446744073709552000,-12345678901234567000])"},
      {R"([1e400, -1e400, 1e-400])", R"([null,null,0])"},
      {R"(["\u00e9\u0001\/", true, null])", "[\"\xC3\xA9\\u0001/\",true,null]"},
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
  };
  for (const auto& entry : cases) {
    const auto& json = entry.first;
    const auto& canonical = entry.second;
    EXPECT_EQ(compact([&](JsonWriter& w) { w.value(boost::json::parse(json)); }), canonical)
        << json;
  }
}

TEST(JsonWriterValue, IndentsNestedValues) {
  // Objects inside an array inside an object show that the recursion carries the depth: "c" stands
  // three levels in, at six spaces.
  boost::json::value v = boost::json::parse(R"({"a":[],"b":[{"c":{}}]})");
  EXPECT_EQ(indented([&](JsonWriter& w) { w.value(v); }), R"({
  "a": [],
  "b": [
    {
      "c": {}
    }
  ]
})");
}

}  // namespace
}  // namespace kovarra
