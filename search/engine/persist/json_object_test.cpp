/*
 * Tests that the reader keeps the string and number members of a valid object, decoding escapes
 * and surrogates and skipping other members. It also tests that the reader refuses invalid JSON,
 * non-object top levels and too-deep nesting.
 */
#include "json_object.hpp"

#include <gtest/gtest.h>

#include <string>

namespace jotlings::search {
namespace {

std::optional<JsonObject> read(std::string& text) { return readJsonObject(std::span<char>(text)); }

TEST(JsonObject, ReadsStringAndNumberMembersOfAnyValidObject) {
  std::string text =
      R"( { "a" : "x\"\\\/\u00e9\ud83d\ude00\ud800" , "n": -12.5e1, "skip": [1, {"k": [true, false, null]}], "b": "" } )";
  const auto object = read(text);
  ASSERT_TRUE(object);
  EXPECT_EQ(std::get<std::string_view>(object->at("a")), "x\"\\/é😀\xEF\xBF\xBD");
  EXPECT_EQ(std::get<double>(object->at("n")), -125);
  EXPECT_EQ(std::get<std::string_view>(object->at("b")), "");
  EXPECT_EQ(object->count("skip"), 0u);
}

TEST(JsonObject, RefusesWhatIsNotAnObjectInValidJson) {
  for (const std::string_view invalid :
       {"", "1", "\"text\"", "[]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\" 1}", "{'a':1}", "{\"a\":01}",
        "{\"a\":1} x", "{\"a\":\"\x01\"}", "{\"a\":\"\\x\"}", "{\"a\":tru}", "{\"a\":\"\\u12\"}"}) {
    std::string text(invalid);
    EXPECT_FALSE(read(text)) << invalid;
  }
  // A thousand nested arrays exceed the 64-level limit, even though the brackets balance.
  std::string deep = "{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}";
  EXPECT_FALSE(read(deep));
}

}  // namespace
}  // namespace jotlings::search
