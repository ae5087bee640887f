#pragma once
// Answers a query: its distinct terms must all match (AND); each match adds
// its BM25+ gain per field, and a result's score is the sum of its gains times
// the number of distinct query terms. Per-document tallies live in arrays
// indexed by document number and are reused from query to query.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../index/index_data.hpp"
#include "term_matcher.hpp"

namespace jotlings::search {

struct Match {
  Slot slot;
  double score;
};

class QueryRunner {
 public:
  // Results in descending score; an equal score keeps the older document first.
  std::vector<Match> run(const IndexData& index, std::u16string_view query);

 private:
  struct QueryTerm {
    std::u16string text;
    unsigned occurrences;
  };

  void collectQueryTerms(std::u16string_view query);
  void startTally(std::size_t documentNumbers);
  std::uint32_t levelOf(DocNumber doc) const { return generations_[doc] == generation_ ? levels_[doc] : 0; }
  // Adds the gains of one index term for the query term at position level;
  // gives how many documents it brought to level + 1.
  std::size_t addGains(const IndexData& index, TermId term, double weight, std::uint32_t level);

  std::vector<QueryTerm> queryTerms_;
  TermMatcher matcher_;
  std::vector<Posting> postings_;
  std::vector<double> scores_;
  std::vector<std::uint32_t> levels_;  // query terms matched so far
  std::vector<std::uint32_t> generations_;
  std::uint32_t generation_ = 0;
  std::vector<DocNumber> candidates_;
};

}  // namespace jotlings::search
