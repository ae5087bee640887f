/*
 * Decodes percent escapes and then repairs the result into valid UTF-8. percent_decode_lossy
 * builds the raw bytes first, so escapes such as %E2%82%AC are joined into one sequence before
 * to_valid_utf8 checks them. At each position, utf8_sequence_length reports either a valid
 * sequence or an invalid subpart, and each invalid subpart becomes one U+FFFD.
 */
#include "percent_decode.h"

#include <optional>

namespace jotlings::scheme {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence starting at `at`, or the length of the
// maximal invalid subpart (at least 1) negated.
int utf8_sequence_length(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int need = 0;
  unsigned char low = 0x80, high = 0xBF;
  // C0, C1, F5 to FF and stray continuation bytes fall through to the final branch as a single
  // invalid byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    // The narrowed range for the second byte rejects overlong forms after E0 and F0, surrogates
    // after ED, and values above U+10FFFF after F4.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  int consumed = 1;
  for (int k = 0; k < need; ++k) {
    const size_t i = at + 1 + k;
    // A failure counts only the bytes already accepted, so the offending byte is examined again as
    // a new lead. For example, ED A0 80 fails at A0 after one byte, and then A0 and 80 are each
    // invalid leads, giving three replacements.
    if (i >= s.size()) return -consumed;
    const unsigned char c = byte(i);
    const bool ok = k == 0 ? (c >= low && c <= high) : is_continuation(c);
    if (!ok) return -consumed;
    ++consumed;
  }
  return consumed;
}

}  // namespace

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  // This is only a size hint, because each invalid subpart grows to the three bytes of the
  // replacement.
  out.reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    const int length = utf8_sequence_length(bytes, at);
    if (length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
    } else {
      out.append(kReplacement);
      at += -length;
    }
  }
  return out;
}

std::string percent_decode_lossy(std::string_view text) {
  std::string raw;
  raw.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the '%'. If they do not, or either is not hex, the '%' is copied
    // as is and the following characters are read normally, so "%4" and "%zz" survive. "%00"
    // yields a NUL byte.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        raw.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        continue;
      }
    }
    raw.push_back(text[i]);
  }
  return to_valid_utf8(raw);
}

}  // namespace jotlings::scheme
