#pragma once
// Finds the terms of a sorted run within a bounded edit distance of a query
// term. It walks the run as it would walk a trie: the rows of the distance
// table for the beginning a term shares with the previous one are kept, and
// once no continuation of a beginning can come within the bound, every term
// with that beginning is skipped at once. Only a band of 2 × bound + 1
// cells per row is computed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "../index/term_dictionary.hpp"

namespace jotlings::search {

struct FuzzyMatch {
  TermId term;
  unsigned distance;
};

class FuzzyWalk {
 public:
  // Appends every term of run (sorted by text) whose distance from query is
  // 1 .. maxDistance, except the run positions in [skipBegin, skipEnd).
  // Distance counts insertions, deletions and substitutions of UTF-16 code units.
  void find(const TermDictionary& terms, std::span<const TermId> run, std::u16string_view query,
            unsigned maxDistance, std::size_t skipBegin, std::size_t skipEnd, std::vector<FuzzyMatch>& out);

 private:
  void startRows();
  // Fills the row for depth (the term's first depth units) from the row above; gives its minimum.
  unsigned fillRow(std::size_t depth, char16_t unit);
  unsigned distanceAt(std::size_t termLength) const;
  static std::size_t endOfBeginning(const TermDictionary& terms, std::span<const TermId> run, std::size_t pos,
                                    std::u16string_view beginning);

  std::u16string_view query_;
  unsigned maxDistance_ = 0;
  std::size_t band_ = 0;
  std::vector<std::uint8_t> rows_;
};

}  // namespace jotlings::search
