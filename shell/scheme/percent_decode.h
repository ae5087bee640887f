#pragma once

#include <string>
#include <string_view>

namespace jotlings::scheme {

// Decodes %XX escapes; byte sequences that are not valid UTF-8 afterwards
// become U+FFFD, so the result is always valid UTF-8.
std::string percent_decode_lossy(std::string_view text);

// Replaces every invalid UTF-8 sequence with U+FFFD (one per maximal invalid subpart).
std::string to_valid_utf8(std::string_view bytes);

}  // namespace jotlings::scheme
