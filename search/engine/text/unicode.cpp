/*
 * Answers the separator test and lower-casing from two-level tables: a block index picks a block,
 * and the block gives the code point's class. Lower-casing maps ASCII directly, then for other
 * code points either appends a multi-unit expansion, applies the final-sigma rule, or adds the
 * class's delta.
 */
#include "unicode.hpp"

#include "unicode_tables.hpp"
#include "utf16.hpp"

namespace jotlings::search::unicode {

namespace {

namespace tables = unicode_tables;

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char16_t kFinalSigma = 0x03C2;

// The code point must be below 0x110000 so that the block index stays in range.
const tables::CodePointClass& classOf(char32_t codePoint) {
  const std::size_t block = tables::kBlockIndex[codePoint >> tables::kBlockShift];
  return tables::kClasses[tables::kBlockClasses[block * tables::kBlockSize +
                                                (codePoint & (tables::kBlockSize - 1))]];
}

// Whether a cased letter comes next in the given direction, skipping
// case-ignorable characters; a character that is both counts as ignorable,
// as in ICU, which the web view's toLowerCase uses.
bool casedLetterBefore(std::u16string_view text, std::size_t i) {
  while (i > 0) {
    const auto flags = classOf(utf16::previousCodePoint(text, i)).flags;
    if (!(flags & tables::kCaseIgnorable)) return flags & tables::kCased;
  }
  return false;
}

bool casedLetterAfter(std::u16string_view text, std::size_t i) {
  while (i < text.size()) {
    const auto flags = classOf(utf16::nextCodePoint(text, i)).flags;
    if (!(flags & tables::kCaseIgnorable)) return flags & tables::kCased;
  }
  return false;
}

}  // namespace

// The bound check keeps classOf inside its tables for any char32_t.
bool isSeparator(char32_t codePoint) {
  return codePoint < 0x110000 && (classOf(codePoint).flags & tables::kSeparator);
}

void appendLowerCase(std::u16string_view text, std::u16string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const char16_t unit = text[i];
    // In ASCII only A to Z change, so the tables are skipped.
    if (unit < 0x80) {
      out.push_back(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t codePoint = utf16::nextCodePoint(text, i);
    const auto& cls = classOf(codePoint);
    // For expanding classes lowerDelta is an index into the expansion table, not a delta.
    if (cls.flags & tables::kLowerExpands) {
      out.append(tables::kLowerExpansions[cls.lowerDelta]);
    } else if (codePoint == kCapitalSigma && casedLetterBefore(text, start) &&
               !casedLetterAfter(text, i)) {
      // For "ΟΔΟΣ" the Σ has a cased Ο before it and nothing after, so it becomes ς; for "ΣΑΣ" the
      // first Σ has no cased letter before it and stays σ.
      out.push_back(kFinalSigma);
    } else {
      // The sum is taken as a signed number so that a delta that lowers the code point, as for the
      // Kelvin sign, is applied correctly.
      utf16::appendCodePoint(out, static_cast<char32_t>(static_cast<std::int32_t>(codePoint) + cls.lowerDelta));
    }
  }
}

std::u16string toLowerCase(std::u16string_view text) {
  std::u16string out;
  // The reservation is only a guess: expansions such as İ to i plus a combining dot make the
  // output longer than the input.
  out.reserve(text.size());
  appendLowerCase(text, out);
  return out;
}

}  // namespace jotlings::search::unicode
