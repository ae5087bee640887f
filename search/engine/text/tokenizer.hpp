#pragma once
// Splits a text into the raw pieces of its terms: at every run of separator
// characters, dropping empty pieces. Note text and queries are split alike.
#include <array>
#include <string_view>

#include "unicode.hpp"
#include "utf16.hpp"

namespace jotlings::search {

namespace detail {
extern const std::array<bool, 128> kAsciiSeparators;
}

// Calls visit(piece) for every piece of text, in order; pieces view text.
template <typename Visit>
void forEachToken(std::u16string_view text, Visit&& visit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const bool separator = text[i] < 0x80 ? detail::kAsciiSeparators[text[i++]]
                                          : unicode::isSeparator(utf16::nextCodePoint(text, i));
    if (!separator) continue;
    if (at > start) visit(text.substr(start, at - start));
    start = i;
  }
  if (text.size() > start) visit(text.substr(start));
}

}  // namespace jotlings::search
