#include "json_object.hpp"

#include <gtest/gtest.h>

namespace jotlings::search {
namespace {

TEST(JsonObject, ReadsStringAndNumberMembersOfAnyValidObject) {
  const auto object = readJsonObject(
      R"( { "a" : "x\"\\\/\u00e9\ud83d\ude00" , "n": -12.5e1, "skip": [1, {"k": [true, false, null]}], "b": "" } )");
  ASSERT_TRUE(object);
  EXPECT_EQ(std::get<std::string>(object->at("a")), "x\"\\/é😀");
  EXPECT_EQ(std::get<double>(object->at("n")), -125);
  EXPECT_EQ(std::get<std::string>(object->at("b")), "");
  EXPECT_EQ(object->count("skip"), 0u);
}

TEST(JsonObject, RefusesWhatIsNotAnObjectInValidJson) {
  for (const std::string_view text :
       {"", "1", "\"text\"", "[]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\" 1}", "{'a':1}", "{\"a\":01}",
        "{\"a\":1} x", "{\"a\":\"\x01\"}", "{\"a\":\"\\x\"}", "{\"a\":tru}", "{\"a\":\"\\u12\"}"}) {
    EXPECT_FALSE(readJsonObject(text)) << text;
  }
  std::string deep = "{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}";
  EXPECT_FALSE(readJsonObject(deep));
}

}  // namespace
}  // namespace jotlings::search
