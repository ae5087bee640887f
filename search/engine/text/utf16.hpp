#pragma once
// UTF-16 is the engine's text form: the page's strings are UTF-16, and term
// lengths and edit distances count UTF-16 code units.
#include <cstddef>
#include <string>
#include <string_view>

namespace jotlings::search::utf16 {

inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point starting at text[i]; advances i past it. An unpaired
// surrogate is returned as itself, as the page's string functions treat it.
inline char32_t nextCodePoint(std::u16string_view text, std::size_t& i) {
  const char16_t unit = text[i++];
  if (isHighSurrogate(unit) && i < text.size() && isLowSurrogate(text[i])) {
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
  }
  return unit;
}

// The code point ending just before text[i]; moves i back to its start.
inline char32_t previousCodePoint(std::u16string_view text, std::size_t& i) {
  const char16_t unit = text[--i];
  if (isLowSurrogate(unit) && i > 0 && isHighSurrogate(text[i - 1])) {
    const char16_t high = text[--i];
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
  }
  return unit;
}

void appendCodePoint(std::u16string& out, char32_t codePoint);

// Malformed sequences become U+FFFD, one per maximal invalid subpart.
std::u16string fromUtf8(std::string_view text);

// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace jotlings::search::utf16
