/*
 * Handles one run of the dictionary at a time. A binary search finds the terms that begin with the
 * query term, and a FuzzyWalk then covers the same run with that range skipped, so each term is
 * reported through one path only.
 */
#include "term_matcher.hpp"

#include <algorithm>

#include "relevance.hpp"

namespace jotlings::search {

const std::vector<TermMatch>& TermMatcher::match(const TermDictionary& terms, std::u16string_view queryTerm) {
  matches_.clear();
  const unsigned edits = relevance::maxEdits(queryTerm.size());
  const auto byText = [&](TermId id, std::u16string_view text) { return terms.text(id) < text; };
  const auto beginsWithQuery = [&](TermId id) { return terms.text(id).starts_with(queryTerm); };
  for (const std::span<const TermId> run : terms.sortedRuns()) {
    const auto first = std::lower_bound(run.begin(), run.end(), queryTerm, byText);
    // Every term that begins with the query sorts at or just after it, so the range runs from
    // lower_bound to the first term that does not begin with it. For example, for "gam", both
    // "gam" and "gamma" fall in the range, and "gan" ends it.
    const auto last = std::partition_point(first, run.end(), beginsWithQuery);
    for (auto it = first; it != last; ++it) {
      const double length = static_cast<double>(terms.text(*it).size());
      // For a longer term such as "gamma" against "gam", the weight is 0.375 × 5 / (5 + 0.3 × 2),
      // which is about 0.335.
      const double weight = length == static_cast<double>(queryTerm.size())
                                ? 1.0
                                : relevance::prefixWeight(length, static_cast<double>(queryTerm.size()));
      matches_.push_back({*it, weight});
    }
    // Queries of 4 units or fewer allow no edits.
    if (edits == 0) continue;
    fuzzyMatches_.clear();
    fuzzyWalk_.find(terms, run, queryTerm, edits, static_cast<std::size_t>(first - run.begin()),
                    static_cast<std::size_t>(last - run.begin()), fuzzyMatches_);
    for (const FuzzyMatch& fuzzy : fuzzyMatches_) {
      const double length = static_cast<double>(terms.text(fuzzy.term).size());
      // For example, a term of 6 units at distance 1 weighs 0.45 × 6 / 7, about 0.386.
      matches_.push_back({fuzzy.term, relevance::fuzzyWeight(length, fuzzy.distance)});
    }
  }
  return matches_;
}

}  // namespace jotlings::search
