#pragma once
// An open-addressing hash table of 32-bit ids whose keys (UTF-16 texts) are
// kept by the owner. Each entry keeps 32 bits of its key's hash, which place
// it, so growing the table never needs the keys and most mismatches are
// rejected without them.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace jotlings::search {

std::uint64_t hashText(std::u16string_view text);

class IdHashTable {
 public:
  // keyOf(id) gives the text stored under id.
  template <typename KeyOf>
  std::optional<std::uint32_t> find(std::u16string_view key, std::uint64_t hash, const KeyOf& keyOf) const {
    if (entries_.empty()) return std::nullopt;
    const std::size_t mask = entries_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
      const Entry& entry = entries_[i];
      if (entry.id == kEmpty) return std::nullopt;
      if (entry.tag == tag && keyOf(entry.id) == key) return entry.id;
    }
  }

  // The key must not be present yet.
  void insert(std::uint32_t id, std::uint64_t hash);
  void reserve(std::size_t count);
  // Replaces every id by newIds[id].
  void renumber(const std::vector<std::uint32_t>& newIds);
  // Empties the table, giving back room beyond what its last contents needed.
  void clear();
  std::size_t size() const { return size_; }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Entry {
    std::uint32_t id = kEmpty;
    std::uint32_t tag = 0;
  };

  static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  void place(Entry entry);
  void grow(std::size_t capacity);

  std::vector<Entry> entries_;
  std::size_t size_ = 0;
};

}  // namespace jotlings::search
