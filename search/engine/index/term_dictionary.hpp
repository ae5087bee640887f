#pragma once
// Every distinct term of the index, numbered in order of arrival. Besides an
// exact lookup it keeps the terms in text order, for prefix ranges and
// bounded edit-distance walks: one large sorted run and one small run of
// recent terms, merged into the large one when it grows past a fraction of
// it, so adding a note never re-sorts the whole dictionary.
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
  void publishInserted();

  // Adds a term that follows every term present in text order (rebuilding
  // from a sorted source); it is sorted at once.
  TermId appendInOrder(std::u16string_view term, std::uint64_t hash);

  std::u16string_view text(TermId id) const {
    return std::u16string_view(texts_).substr(ends_[id] - lengthOf(id), lengthOf(id));
  }
  std::size_t size() const { return ends_.size(); }

  // Every published term, in up to two runs each sorted by text.
  std::array<std::span<const TermId>, 2> sortedRuns() const { return {sorted_, recent_}; }

  // Calls visit(id) for every published term in text order.
  template <typename Visit>
  void forEachInOrder(Visit&& visit) const {
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < sorted_.size() || b < recent_.size()) {
      const bool takeRecent = a == sorted_.size() || (b < recent_.size() && text(recent_[b]) < text(sorted_[a]));
      visit(takeRecent ? recent_[b++] : sorted_[a++]);
    }
  }

  std::size_t memoryBytes() const;

 private:
  std::uint32_t lengthOf(TermId id) const { return ends_[id] - (id == 0 ? 0 : ends_[id - 1]); }
  TermId store(std::u16string_view term, std::uint64_t hash);
  std::vector<TermId> mergedByText(std::span<const TermId> a, std::span<const TermId> b) const;

  std::u16string texts_;            // all terms end to end
  std::vector<std::uint32_t> ends_;  // where each term ends in texts_
  IdHashTable table_;
  std::vector<TermId> sorted_;
  std::vector<TermId> recent_;
  std::vector<TermId> inserted_;
};

}  // namespace jotlings::search
