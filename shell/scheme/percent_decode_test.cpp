/*
 * Checks percent_decode_lossy on plain text, on escapes in either hex case, on valid and broken
 * UTF-8, and on malformed escapes.
 */
#include "scheme/percent_decode.h"

#include <gtest/gtest.h>

namespace jotlings::scheme {
namespace {

TEST(PercentDecode, ReplacesInvalidUtf8AndKeepsMalformedEscapes) {
  // "%C0%AF" is an overlong form and gives one replacement per byte. "%ED%A0%80" starts with ED
  // followed by a byte above 9F, so it gives three replacements.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"a%20b", "a b"},
      {"%2f%2F", "//"},
      {"%E2%82%AC", "\xE2\x82\xAC"},
      {"%E2%82", "\xEF\xBF\xBD"},
      {"%FF%FE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {"100%", "100%"},
      {"%zz", "%zz"},
      {"%4", "%4"},
      {std::string("nul%00end"), std::string("nul\0end", 7)},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(percent_decode_lossy(input), expected) << input;
}

}  // namespace
}  // namespace jotlings::scheme
