#pragma once
// Every distinct term of the index. Besides an exact lookup it keeps the
// terms in text order, for prefix ranges and bounded edit-distance walks:
// terms 0 .. sortedCount - 1 are numbered in text order with their texts laid
// out in that order, so walks read memory in sequence; newer terms form a
// small second run, sorted through a list of their ids. When that run
// outgrows its limit, both are merged and the terms renumbered, so adding a
// note never re-sorts the whole dictionary.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "id_hash_table.hpp"
#include "types.hpp"

namespace jotlings::search {

class TermDictionary {
 public:
  std::optional<TermId> find(std::u16string_view term, std::uint64_t hash) const {
    return table_.find(term, hash, [this](TermId id) { return text(id); });
  }
  std::optional<TermId> find(std::u16string_view term) const { return find(term, hashText(term)); }

  // Adds a term that is not present. It joins the sorted runs at publishInserted().
  TermId insert(std::u16string_view term, std::uint64_t hash);
  // Sorts the inserted terms into the runs. When the runs were merged, gives
  // each old term id's new id.
  std::optional<std::vector<TermId>> publishInserted();

  // Adds a term that follows every term present in text order (rebuilding
  // from a sorted source) while there are no newer terms.
  TermId appendInOrder(std::u16string_view term, std::uint64_t hash);
  void reserve(std::size_t terms);

  std::u16string_view text(TermId id) const {
    const std::uint32_t begin = id == 0 ? 0 : ends_[id - 1];
    return std::u16string_view(texts_).substr(begin, ends_[id] - begin);
  }
  std::size_t size() const { return ends_.size(); }

  // Every published term, in two runs each sorted by text.
  std::array<std::span<const TermId>, 2> sortedRuns() const {
    return {std::span<const TermId>(sortedIds_).first(sortedCount_), recent_};
  }

  // Calls visit(id) for every published term in text order.
  template <typename Visit>
  void forEachInOrder(Visit&& visit) const {
    TermId a = 0;
    std::size_t b = 0;
    while (a < sortedCount_ || b < recent_.size()) {
      const bool takeRecent = a == sortedCount_ || (b < recent_.size() && text(recent_[b]) < text(a));
      visit(takeRecent ? recent_[b++] : a++);
    }
  }

 private:
  TermId store(std::u16string_view term, std::uint64_t hash);
  std::vector<TermId> mergeRuns();

  std::u16string texts_;             // all terms end to end, by id
  std::vector<std::uint32_t> ends_;  // where each term ends in texts_
  IdHashTable table_;
  std::size_t sortedCount_ = 0;
  std::vector<TermId> sortedIds_;    // 0, 1, 2, ...: the first run as a list of ids
  std::vector<TermId> recent_;
  std::vector<TermId> inserted_;
};

}  // namespace jotlings::search
