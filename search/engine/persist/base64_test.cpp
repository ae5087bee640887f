/*
 * Round-trips every length from 0 to 39 bytes and checks the standard "foobar" vector. It also
 * refuses texts of the wrong length, with misplaced padding, with invalid characters, or with
 * non-zero leftover bits.
 */
#include "base64.hpp"

#include <gtest/gtest.h>

namespace jotlings::search {
namespace {

TEST(Base64, RoundTripsEveryLengthAndRefusesNonCanonicalText) {
  std::vector<std::uint8_t> bytes;
  for (int n = 0; n < 40; ++n) {
    std::string text;
    base64::append(text, bytes);
    const std::string encoded = text;
    const auto size = base64::decodeInPlace(text);
    ASSERT_TRUE(size) << encoded;
    EXPECT_EQ(std::vector<std::uint8_t>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*size)), bytes)
        << encoded;
    bytes.push_back(static_cast<std::uint8_t>(n * 37 + 200));
  }
  std::string rfc;
  const std::string_view foobar = "foobar";
  base64::append(rfc, std::vector<std::uint8_t>(foobar.begin(), foobar.end()));
  EXPECT_EQ(rfc, "Zm9vYmFy");
  // "Zh==" has non-zero bits under its padding, and "====" has no data digits at all.
  for (const std::string_view bad : {"Zm9", "Zm9v=", "Zm==Zm9v", "Zm9\n", "Zh==", "Zm9w=", "====", "Zm$v"}) {
    std::string text(bad);
    EXPECT_FALSE(base64::decodeInPlace(text)) << bad;
  }
}

}  // namespace
}  // namespace jotlings::search
