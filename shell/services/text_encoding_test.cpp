/*
 * Checks UTF-8 validation against valid text and overlong, surrogate, out-of-range and truncated
 * sequences, and percent decoding with incomplete or invalid escapes.
 */
#include "services/text_encoding.h"

#include <gtest/gtest.h>

namespace jotlings::services {
namespace {

TEST(TextEncoding, ValidatesUtf8) {
  for (const char* valid : {"", "plain", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x93\x9D", "\xEF\xBB\xBF"}) {
    EXPECT_TRUE(is_valid_utf8(valid)) << valid;
  }
  for (const char* invalid : {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82"}) {
    EXPECT_FALSE(is_valid_utf8(invalid)) << invalid;
  }
}

TEST(TextEncoding, DecodesUriComponents) {
  EXPECT_EQ(decode_uri_component("%2Fhome%2Fu%2F%C3%A9%20x.md"), "/home/u/\xC3\xA9 x.md");
  EXPECT_EQ(decode_uri_component("100%"), "100%");
  EXPECT_EQ(decode_uri_component("%zz%4"), "%zz%4");
  // Decoding yields raw bytes, even ones that are not valid UTF-8.
  EXPECT_EQ(decode_uri_component("%ff"), "\xFF");
}

}  // namespace
}  // namespace jotlings::services
