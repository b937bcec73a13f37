/*
 * Checks both directions of the conversion against a real JavaScript engine, mostly by comparing
 * text. Scripts are evaluated and converted to JSON, then serialized by Boost; JSON is built into
 * page values, then written by the engine's own JSON.stringify. The last test sends one text both
 * ways without any script.
 */
#include "host/js_value.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace kovarra::host {
namespace {

namespace json = boost::json;

// A JavaScript context of its own, as the page's values would come from.
class JsValueTest : public ::testing::Test {
 protected:
  JsValueTest() : context_(jsc_context_new()) {}
  ~JsValueTest() override { g_object_unref(context_); }

  // The JSON text of what converting the script's value gives.
  std::string fromScript(const std::string& script) {
    JSCValue* value = jsc_context_evaluate(context_, script.c_str(), -1);
    Result<json::value> converted = jsonFromJs(value);
    g_object_unref(value);
    // The prefix lets a test compare a refusal as text, in the same way as a result.
    return converted.ok() ? json::serialize(converted.value()) : "failed: " + converted.error();
  }

  // What JSON.stringify makes of a value built from JSON.
  std::string stringified(const json::value& value) {
    JSCValue* built = jsFromJson(context_, value);
    // The global named built keeps the value reachable for the script, so the local reference can
    // go first.
    jsc_context_set_value(context_, "built", built);
    g_object_unref(built);
    JSCValue* text = jsc_context_evaluate(context_, "JSON.stringify(built)", -1);
    char* out = jsc_value_to_string(text);
    std::string result = out;
    g_free(out);
    g_object_unref(text);
    return result;
  }

  JSCContext* context_;
};

TEST_F(JsValueTest, PageValuesBecomeJsonValuesAsJsonStringifyWouldWriteThem) {
  // The numbers show which kind was chosen: Boost writes doubles with an exponent, so 2.5E0 is a
  // double and 9007199254740992 an integer, while 9007199254740994 is beyond 2^53 and stays a
  // double.
  const std::pair<std::string, std::string> cases[] = {
      {R"(({command: "plugin:sql|select", args: {db: "sqlite:meloran.db", values: []}}))",
       R"({"command":"plugin:sql|select","args":{"db":"sqlite:meloran.db","values":[]}})"},
      {R"(["Été", "tab\there", "quote \" and \\ slash", "💡", ""])",
       R"(["Été","tab\there","quote \" and \\ slash","💡",""])"},
      {"[1, -0, 2.5, 1e21, 9007199254740992, 9007199254740994, -7]",
       "[1,0,2.5E0,1E21,9007199254740992,9.007199254740994E15,-7]"},
      {"[NaN, Infinity, -Infinity, null, undefined, () => 1, true, false]",
       "[null,null,null,null,null,null,true,false]"},
      {"({a: undefined, f() {}, b: null, nested: {list: [[1], {}]}})",
       R"({"b":null,"nested":{"list":[[1],{}]}})"},
      {"'text'", R"("text")"},
      {"undefined", "null"},
  };
  for (const auto& [script, expected] : cases) EXPECT_EQ(fromScript(script), expected) << script;
}

TEST_F(JsValueTest, DeeplyNestedValuesAreRefused) {
  // 200 lists are well past the limit of 64, while the 60 objects below stay within it.
  std::string deep = "let v = 1; for (let i = 0; i < 200; i++) v = [v]; v";
  EXPECT_EQ(fromScript(deep), "failed: a value is nested too deeply");
  std::string fine = "let w = 1; for (let i = 0; i < 60; i++) w = {w}; w";
  EXPECT_EQ(fromScript(fine).substr(0, 6), R"({"w":{)");
}

TEST_F(JsValueTest, JsonValuesBecomePageValues) {
  const std::string_view cases[] = {
      R"([{"id":"t-1","payload":"{\"format\":\"meloran\"}","n":7,"r":2.5,"none":null}])",
      R"([1,"Été 💡",true,false,null,[],{}])",
      R"({"nested":{"list":[[1],{"a":"b"}]}})",
      R"("plain")",
      "-0.5",
  };
  // The comparison is of exact text, so the cases are written as JSON.stringify writes them,
  // without spaces between tokens.
  for (std::string_view text : cases) EXPECT_EQ(stringified(json::parse(text)), text);
}

TEST_F(JsValueTest, ALongTextCrossesWhole) {
  std::string payload;
  // Each piece is 13 bytes in UTF-8, since é takes two, which makes 2,600,000 bytes in all.
  for (int i = 0; i < 200000; ++i) payload += R"({"k":"é\"v"})";
  JSCValue* built = jsFromJson(context_, json::value(payload));
  Result<json::value> back = jsonFromJs(built);
  g_object_unref(built);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value().as_string(), payload);
}

}  // namespace
}  // namespace kovarra::host
