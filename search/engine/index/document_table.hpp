#pragma once
// The documents of the index: their stored fields, field lengths and the
// totals behind the average lengths. A removed document keeps its number
// (its postings stay until the next purge) but leaves the totals at once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "types.hpp"

namespace jotlings::search {

struct StoredFields {
  std::u16string id;
  std::u16string date;
  std::u16string title;
  double ts = 0;
};

class DocumentTable {
 public:
  static constexpr DocNumber kNoDocument = UINT32_MAX;

  // Adds a live document under the next number, in the given slot or a free one.
  DocNumber append(StoredFields stored, const FieldCounts& lengths, std::optional<Slot> slot = std::nullopt);
  // Removes a live document; its slot is freed unless it passes to the document's replacement.
  void remove(DocNumber doc, bool keepSlot = false);

  std::optional<DocNumber> find(std::u16string_view id) const;
  bool isLive(DocNumber doc) const { return live_[doc]; }
  const FieldCounts& lengths(DocNumber doc) const { return lengths_[doc]; }
  Slot slotOf(DocNumber doc) const { return slotOfDocument_[doc]; }
  // Only for the slot of a live document.
  const StoredFields& stored(Slot slot) const { return stored_[slot]; }

  std::size_t liveCount() const { return liveCount_; }
  std::size_t removedCount() const { return live_.size() - liveCount_; }
  // Every number in use, live or removed: documents are numbered 0 .. numberCount() - 1.
  std::size_t numberCount() const { return live_.size(); }
  double averageLength(Field field) const {
    return static_cast<double>(lengthTotals_[field]) / static_cast<double>(liveCount_);
  }

  // Renumbers the live documents from 0 in their order and forgets the removed
  // ones; gives each old number's new number, or kNoDocument.
  std::vector<DocNumber> purgeRemoved();

 private:
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view id) const;
  };

  std::vector<FieldCounts> lengths_;
  std::vector<std::uint8_t> live_;
  std::vector<Slot> slotOfDocument_;
  std::vector<StoredFields> stored_;  // by slot
  std::vector<Slot> freeSlots_;
  std::unordered_map<std::u16string, DocNumber, IdHash, std::equal_to<>> byId_;
  std::array<std::uint64_t, kFieldCount> lengthTotals_{};
  std::size_t liveCount_ = 0;
};

}  // namespace jotlings::search
