/*
 * Checks forEachToken against a table of texts and the pieces expected from each, collecting every
 * visited piece as an owned string.
 */
#include "tokenizer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jotlings::search {
namespace {

using namespace std::literals;

std::vector<std::u16string> piecesOf(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  forEachToken(text, [&](std::u16string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

TEST(Tokenizer, SplitsAtRunsOfSeparatorsAndDropsEmptyPieces) {
  struct Case {
    std::u16string_view text;
    std::vector<std::u16string> pieces;
  };
  // The cases keep tabs, symbols, a NUL and an unpaired surrogate inside pieces, while
  // apostrophes, at signs and dots split a piece.
  const Case cases[] = {
      {u"", {}},
      {u"   ", {}},
      {u"...!?", {}},
      {u"e-mail", {u"e", u"mail"}},
      {u"c++", {u"c++"}},
      {u"x+y=z costs $100", {u"x+y=z", u"costs", u"$100"}},
      {u"  lead, and trail.  ", {u"lead", u"and", u"trail"}},
      {u"one\r\ntwo\nthree\rfour", {u"one", u"two", u"three", u"four"}},
      {u"tab\tinside", {u"tab\tinside"}},
      {u"no\u00A0break\u3000ideographic", {u"no", u"break", u"ideographic"}},
      {u"jane.doe@example.com", {u"jane", u"doe", u"example", u"com"}},
      {u"don’t it's", {u"don", u"t", u"it", u"s"}},
      {u"日本語のテキスト。中文", {u"日本語のテキスト", u"中文"}},
      {u"👍🏽ok 🎉", {u"👍🏽ok", u"🎉"}},
      {u"#tag *bold* [link](url)", {u"tag", u"bold", u"link", u"url"}},
      {u"a\0b c"sv, {u"a\0b"s, u"c"}},
      {u"x\xD800y z"sv, {u"x\xD800y"s, u"z"}},
  };
  for (const Case& c : cases) {
    // On failure the message gives the text's length in code units rather than the text itself.
    EXPECT_EQ(piecesOf(c.text), c.pieces) << "text of " << c.text.size() << " units";
  }
}

}  // namespace
}  // namespace jotlings::search
