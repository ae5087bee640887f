/*
 * Checks fromUtf8 on valid text and on each kind of malformed UTF-8 sequence, and toUtf8 on valid
 * text and on unpaired surrogates.
 */
#include "utf16.hpp"

#include <gtest/gtest.h>

namespace jotlings::search {
namespace {

using namespace std::literals;

TEST(Utf16, DecodesUtf8ReplacingEachMaximalInvalidSubpart) {
  struct Case {
    std::string_view utf8;
    std::u16string_view utf16;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", u"café 日 😀"},
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xE6\x97", u"\uFFFD"},                     // truncated sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},               // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},     // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(utf16::fromUtf8(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf16, EncodesUtf8ReplacingUnpairedSurrogates) {
  EXPECT_EQ(utf16::toUtf8(u"café 日 😀"), "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80");
  // The literal is split so that "b" is not read as part of the hex escape; each unpaired
  // surrogate comes out as the three bytes of U+FFFD.
  EXPECT_EQ(utf16::toUtf8(u"a\xD800" "b\xDC00"sv), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace jotlings::search
