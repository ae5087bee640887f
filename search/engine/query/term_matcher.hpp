#pragma once
// The index terms that match one query term, each once, with the weight of
// the way it matches: exactly (1), as a longer term that begins with the query
// term, or, for query terms longer than four units, within the allowed edits.
// A term that both begins with the query term and is within the edits counts
// as beginning with it.
#include <string_view>
#include <vector>

#include "../index/term_dictionary.hpp"
#include "fuzzy_walk.hpp"

namespace jotlings::search {

struct TermMatch {
  TermId term;
  double weight;
};

class TermMatcher {
 public:
  // The result is valid until the next call.
  const std::vector<TermMatch>& match(const TermDictionary& terms, std::u16string_view queryTerm);

 private:
  FuzzyWalk fuzzyWalk_;
  std::vector<FuzzyMatch> fuzzyMatches_;
  std::vector<TermMatch> matches_;
};

}  // namespace jotlings::search
