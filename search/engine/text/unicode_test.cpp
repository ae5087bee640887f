#include "unicode.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <string>

#include "utf16.hpp"

namespace jotlings::search {
namespace {

using namespace std::literals;

TEST(LowerCase, FollowsTheLocaleIndependentFullMapping) {
  struct Case {
    std::u16string_view text;
    std::u16string_view lower;
  };
  const Case cases[] = {
      {u"Draft", u"draft"},
      {u"DRAFT", u"draft"},
      {u"ÀÉÎÕÜ", u"àéîõü"},
      {u"ΟΔΟΣ", u"οδος"},                  // final sigma at the end of a word
      {u"ΣΑΣ", u"σας"},                    // only the last one is final
      {u"Σ", u"σ"},                        // not preceded by a letter
      {u"ΑΣ\u0301", u"ας\u0301"},          // a following combining mark is ignored
      {u"ΑΣ\u0301Β", u"ασ\u0301β"},        // ... and so is one before a letter
      {u"\u0301Σ", u"\u0301σ"},            // preceded only by an ignorable mark
      {u"1Σ", u"1σ"},                      // a digit is not cased
      {u"İstanbul", u"i\u0307stanbul"},    // dotted capital I becomes two units
      {u"DİKKAT", u"di\u0307kkat"},
      {u"ﬁle", u"ﬁle"},                    // the ligature has no lower-case mapping
      {u"Ǆemal", u"ǆemal"},
      {u"ǅ", u"ǆ"},
      {u"ẞ", u"ß"},
      {u"K", u"k"},                       // Kelvin sign
      {u"\U00010400", u"\U00010428"},      // Deseret, outside the BMP
      {u"😀👍🏽", u"😀👍🏽"},
      {u"a\0B"sv, u"a\0b"sv},
      {u"\xD800Z\xDC00"sv, u"\xD800z\xDC00"sv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unicode::toLowerCase(c.text), c.lower) << utf16::toUtf8(c.text);
  }
}

TEST(Separators, SplitAtSeparatorsAndPunctuationOnly) {
  const std::u16string_view separators =
      u"\n\r \u00A0\u2003\u3000\u2028\u2029-_.,:;!?'\"#*/\\@&%()[]{}«»—…¿¡“”‘’·・。、";
  const std::u16string_view kept = u"\t\v\f\0\u0001+=$~|<>^`a1é€©™😀\u0301\u200B"sv;
  for (std::size_t i = 0; i < separators.size();) {
    const char32_t c = utf16::nextCodePoint(separators, i);
    EXPECT_TRUE(unicode::isSeparator(c)) << std::hex << static_cast<std::uint32_t>(c);
  }
  for (std::size_t i = 0; i < kept.size();) {
    const char32_t c = utf16::nextCodePoint(kept, i);
    EXPECT_FALSE(unicode::isSeparator(c)) << std::hex << static_cast<std::uint32_t>(c);
  }
  EXPECT_FALSE(unicode::isSeparator(0xD800));  // an unpaired surrogate stays in its term
}

// The web view lower-cases with the system's ICU; the tables must agree with
// it on every code point, alone and in the contexts of the final-sigma rule.
void icuLower(std::u16string_view text, std::u16string& out) {
  out.resize(text.size() * 3 + 4);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToLower(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.data()),
                                      static_cast<int32_t>(text.size()), "", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  out.resize(static_cast<std::size_t>(length));
}

bool icuSeparator(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_SPACE_SEPARATOR: case U_LINE_SEPARATOR: case U_PARAGRAPH_SEPARATOR:
    case U_CONNECTOR_PUNCTUATION: case U_DASH_PUNCTUATION: case U_START_PUNCTUATION: case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION: case U_FINAL_PUNCTUATION: case U_OTHER_PUNCTUATION:
      return true;
    default:
      return c == u'\n' || c == u'\r';
  }
}

TEST(UnicodeTables, AgreeWithTheSystemIcuOnEveryCodePoint) {
  // Alone; after a letter, before a sigma; after a final sigma; between a sigma and a letter.
  const std::u16string_view contexts[][2] = {{u"", u""}, {u"Α", u"Σ"}, {u"ΑΣ", u""}, {u"ΑΣ", u"Β"}};
  std::u16string text;
  std::u16string ours;
  std::u16string icu;
  int mismatches = 0;
  for (char32_t c = 0; c < 0x110000 && mismatches < 20; ++c) {
    for (const auto& [before, after] : contexts) {
      text.assign(before);
      utf16::appendCodePoint(text, c);
      text.append(after);
      ours.clear();
      unicode::appendLowerCase(text, ours);
      icuLower(text, icu);
      if (ours != icu) {
        ADD_FAILURE() << "lower case differs for U+" << std::hex << static_cast<std::uint32_t>(c) << " in \""
                      << utf16::toUtf8(text) << "\"";
        ++mismatches;
      }
    }
    if (unicode::isSeparator(c) != icuSeparator(c)) {
      ADD_FAILURE() << "separator differs for U+" << std::hex << static_cast<std::uint32_t>(c);
      ++mismatches;
    }
  }
}

}  // namespace
}  // namespace jotlings::search
