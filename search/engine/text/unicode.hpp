#pragma once
// The two Unicode rules of the search: which characters split terms, and
// lower-casing exactly as the page's String.prototype.toLowerCase does it.
#include <string>
#include <string_view>

namespace jotlings::search::unicode {

// Line feed, carriage return, and every separator (Z*) and punctuation (P*)
// character. Tabs, other controls and symbols are not separators.
bool isSeparator(char32_t codePoint);

// Appends the locale-independent full lower-case mapping of text, with the
// final-sigma rule applied in the context of text itself.
void appendLowerCase(std::u16string_view text, std::u16string& out);

std::u16string toLowerCase(std::u16string_view text);

}  // namespace jotlings::search::unicode
