/*
 * Checks FuzzyWalk against a plain edit distance over random dictionaries. For each query and
 * bound, every position of every run outside a skipped stretch must be reported exactly when its
 * brute-force distance is 1 up to the bound, and with that same distance.
 */
#include "fuzzy_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "../index/term_dictionary.hpp"

namespace jotlings::search {
namespace {

// A one-row Levenshtein. The variable diagonal keeps the previous row's value at j - 1 before it
// is overwritten. For example, "ab" against "b" gives 1.
unsigned levenshtein(std::u16string_view a, std::u16string_view b) {
  std::vector<unsigned> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<unsigned>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    unsigned diagonal = row[0];
    row[0] = static_cast<unsigned>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const unsigned above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1u : 0u)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::u16string randomWord(std::mt19937& random, std::size_t maxLength) {
  // A small alphabet makes near neighbours common, as in real vocabularies.
  static constexpr std::u16string_view kLetters = u"abcdeé😀";
  std::u16string word;
  const std::size_t length = 1 + random() % maxLength;
  while (word.size() < length) word += kLetters.substr(random() % kLetters.size(), 1);
  return word;
}

// Terms kept in two runs as the dictionary keeps them: most merged into the
// first, a few recent ones in the second.
TermDictionary randomDictionary(std::mt19937& random, std::size_t count) {
  TermDictionary terms;
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string word = randomWord(random, 9);
    // The find before each insert keeps every text in the dictionary once.
    if (!terms.find(word)) terms.insert(word, hashText(word));
    if (i == count * 9 / 10) terms.publishInserted();
  }
  terms.publishInserted();
  return terms;
}

TEST(FuzzyWalk, FindsExactlyTheTermsABruteForceDistanceFinds) {
  std::mt19937 random(42);
  const TermDictionary terms = randomDictionary(random, 3000);
  FuzzyWalk walk;
  for (int round = 0; round < 300; ++round) {
    const std::u16string query = randomWord(random, 12);
    // The bound is 1 to 3 edits.
    const unsigned maxDistance = 1 + random() % 3;
    std::set<std::pair<TermId, unsigned>> found;
    std::set<std::pair<TermId, unsigned>> expected;
    for (const auto run : terms.sortedRuns()) {
      // Skip a middle stretch of the run, as prefix matches are skipped.
      const std::size_t skipBegin = run.size() / 3;
      // The skipped stretch starts a third of the way in and is a tenth of the run long. For
      // example, a run of 2700 skips positions 900 to 1169.
      const std::size_t skipEnd = skipBegin + run.size() / 10;
      std::vector<FuzzyMatch> matches;
      walk.find(terms, run, query, maxDistance, skipBegin, skipEnd, matches);
      // Sets compare the reports regardless of the order in which the walk appends them.
      for (const FuzzyMatch& match : matches) found.emplace(match.term, match.distance);
      for (std::size_t pos = 0; pos < run.size(); ++pos) {
        if (pos >= skipBegin && pos < skipEnd) continue;
        const unsigned distance = levenshtein(terms.text(run[pos]), query);
        // The range starts at 1, so an exact copy of the query, at distance 0, is expected to be
        // left out, as the walk leaves it out.
        if (distance >= 1 && distance <= maxDistance) expected.emplace(run[pos], distance);
      }
    }
    EXPECT_EQ(found, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace jotlings::search
