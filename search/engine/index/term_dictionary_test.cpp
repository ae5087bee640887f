/*
 * Tests that terms added in batches and then published stay findable by text and come back in text
 * order across run merges. It also tests that the id map a merge returns sends every old id to the
 * term it named.
 */
#include "term_dictionary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace jotlings::search {
namespace {

// Builds a term from n: n = 1 gives 7919 and so u"t7919". The find check in each test skips any
// repeat.
std::u16string termNumber(std::size_t n) {
  std::u16string text = u"t";
  for (const char c : std::to_string(n * 7919 % 100003)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// Enough terms, added note by note, to merge the runs several times.
TEST(TermDictionary, KeepsEveryTermFindableAndSortedAcrossMerges) {
  TermDictionary terms;
  std::vector<std::u16string> added;
  std::size_t merges = 0;
  for (std::size_t n = 0; n < 20000; ++n) {
    const std::u16string text = termNumber(n);
    if (terms.find(text)) continue;
    terms.insert(text, hashText(text));
    added.push_back(text);
    // Publishing every 50 terms feeds the recent run in batches, as adding notes would, until it
    // passes its limit and the runs merge.
    if (n % 50 == 49 && terms.publishInserted()) ++merges;
  }
  if (terms.publishInserted()) ++merges;
  EXPECT_GE(merges, 2u);
  ASSERT_EQ(terms.size(), added.size());
  std::vector<std::u16string> inOrder;
  terms.forEachInOrder([&](TermId id) { inOrder.emplace_back(terms.text(id)); });
  std::sort(added.begin(), added.end());
  EXPECT_EQ(inOrder, added);
  for (const auto run : terms.sortedRuns()) {
    EXPECT_TRUE(std::is_sorted(run.begin(), run.end(),
                               [&](TermId a, TermId b) { return terms.text(a) < terms.text(b); }));
  }
  for (const std::u16string& text : added) {
    const auto id = terms.find(text);
    ASSERT_TRUE(id);
    EXPECT_EQ(terms.text(*id), text);
  }
  EXPECT_FALSE(terms.find(u"absent"));
}

TEST(TermDictionary, GivesTheNewIdOfEveryTermWhenItMergesTheRuns) {
  TermDictionary terms;
  std::vector<std::pair<TermId, std::u16string>> before;
  std::optional<std::vector<TermId>> renumbered;
  for (std::size_t n = 0; !renumbered; ++n) {
    const std::u16string text = termNumber(n);
    if (terms.find(text)) continue;
    before.emplace_back(terms.insert(text, hashText(text)), text);
    // Stops at the first publish that merges, so every recorded id predates the merge and must map
    // to its own text.
    if (n % 100 == 99) renumbered = terms.publishInserted();
  }
  for (const auto& [oldId, text] : before) EXPECT_EQ(terms.text((*renumbered)[oldId]), text);
}

}  // namespace
}  // namespace jotlings::search
