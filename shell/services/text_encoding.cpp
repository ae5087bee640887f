/*
 * Two byte-level helpers: a UTF-8 validator driven by a table of lead bytes, and a percent-escape
 * decoder that copies anything not forming a complete escape unchanged.
 */
#include "services/text_encoding.h"

#include <cstdint>

namespace jotlings::services {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Number of continuation bytes a lead byte announces and the allowed range of
// the first of them (which excludes overlong forms, surrogates and values past U+10FFFF).
struct Lead {
  int continuation_count;
  std::uint8_t low;
  std::uint8_t high;
};

// 0x80 to 0xC1 and 0xF5 to 0xFF never lead and give -1; 0xE0 and 0xF0 narrow the next byte against
// overlong forms, 0xED against surrogates, and 0xF4 against values past U+10FFFF.
Lead lead_of(std::uint8_t byte) {
  if (byte < 0x80) return {0, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
  if (byte == 0xE0) return {2, 0xA0, 0xBF};
  if (byte == 0xED) return {2, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
  if (byte == 0xF0) return {3, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
  if (byte == 0xF4) return {3, 0x80, 0x8F};
  return {-1, 0, 0};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const Lead lead = lead_of(static_cast<std::uint8_t>(bytes[i]));
    if (lead.continuation_count < 0) return false;
    for (int k = 1; k <= lead.continuation_count; ++k) {
      // A sequence cut short by the end of input is invalid, such as E2 82 at the end.
      if (i + k >= bytes.size()) return false;
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      // Only the first continuation byte has a narrowed range; later ones accept 0x80 to 0xBF.
      const std::uint8_t low = k == 1 ? lead.low : 0x80;
      const std::uint8_t high = k == 1 ? lead.high : 0xBF;
      if (next < low || next > high) return false;
    }
    i += 1 + static_cast<size_t>(lead.continuation_count);
  }
  return true;
}

std::string decode_uri_component(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must exist and be valid; "%zz" or a trailing "%4" are copied literally.
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace jotlings::services
