/*
 * Converts text between UTF-8 and UTF-16. Decoding checks each sequence against the byte range its
 * lead byte allows and emits one U+FFFD for each maximal invalid subpart. Encoding turns unpaired
 * surrogates into U+FFFD. appendCodePoint writes code points above U+FFFF as surrogate pairs.
 */
#include "utf16.hpp"

#include <cstdint>

namespace jotlings::search::utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The sequence at text[i]: its code point and length, or a replacement
// character covering the maximal invalid prefix.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

// i must be less than text.size().
Decoded decodeUtf8(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The range the next continuation byte must fall in; only the first continuation byte gets a
  // narrower range, which rejects overlong forms, surrogates and values above U+10FFFF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Lead bytes C0 and C1 land here too: "\xC0\xAF" gives one U+FFFD for C0 and another for the
    // stray AF.
    return {kReplacement, 1};
  }
  for (std::size_t k = 1; k < length; ++k) {
    // Only the bytes already checked are consumed: "\xE6\x97" ends at k = 2 and becomes a single
    // U+FFFD.
    if (i + k >= text.size()) return {kReplacement, k};
    const std::uint8_t next = byte(i + k);
    // The rejected byte is decoded again as a new lead: in "\xED\xA0\x80", A0 is above 9F, so ED,
    // A0 and 80 each give U+FFFD.
    if (next < low || next > high) return {kReplacement, k};
    low = 0x80, high = 0xBF;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

}  // namespace

// For U+1F600, 0xF600 >> 10 gives 0x3D and 0xF600 & 0x3FF gives 0x200, so the units are D83D and
// DE00.
void appendCodePoint(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

std::u16string fromUtf8(std::string_view text) {
  std::u16string out;
  // Each UTF-8 byte gives at most one UTF-16 unit, and four-byte sequences give two, so the size
  // of the input is enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Decoded decoded = decodeUtf8(text, i);
    appendCodePoint(out, decoded.codePoint);
    i += decoded.length;
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t codePoint = nextCodePoint(text, i);
    // nextCodePoint already joins valid pairs, so only unpaired surrogates reach this range.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) codePoint = kReplacement;
    if (codePoint < 0x80) {
      out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
  }
  return out;
}

}  // namespace jotlings::search::utf16
