/*
 * Implements the id table with linear probing over a power-of-two array, keeping it at most half
 * full. hashText is FNV-1a over UTF-16 units followed by a mixing step. The high 32 bits of the
 * hash become an entry's tag, which both picks the starting position and filters comparisons.
 * There is no deletion: clear empties the whole table, and renumber rewrites ids without moving
 * entries.
 */
#include "id_hash_table.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace jotlings::search {

namespace {

constexpr std::size_t kMinCapacity = 16;

}  // namespace

std::uint64_t hashText(std::u16string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char16_t unit : text) hash = (hash ^ unit) * 0x100000001b3ull;
  // The mixing step spreads the low bits upward, since the tag is taken from the high 32 bits.
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  return hash ^ (hash >> 32);
}

void IdHashTable::insert(std::uint32_t id, std::uint64_t hash) {
  // The table grows before it would become more than half full. For example, holding 8 of 16
  // entries, a ninth gives 18 > 16, so it grows to 32; an empty table grows to 16.
  if ((size_ + 1) * 2 > entries_.size()) grow(std::max(kMinCapacity, entries_.size() * 2));
  place({id, tagOf(hash)});
  ++size_;
}

void IdHashTable::reserve(std::size_t count) {
  // The capacity stays a power of two so that masking works, and at least twice the count; 100
  // gives 256.
  const std::size_t capacity = std::bit_ceil(std::max(kMinCapacity, count * 2));
  if (capacity > entries_.size()) grow(capacity);
}

void IdHashTable::renumber(const std::vector<std::uint32_t>& newIds) {
  for (Entry& entry : entries_) {
    if (entry.id != kEmpty) entry.id = newIds[entry.id];
  }
}

void IdHashTable::clear() {
  // Sized for what was just held, so clearing a scratch table costs what
  // filling it did, and one big document does not slow every later one.
  const std::size_t fitting = std::bit_ceil(std::max(kMinCapacity, size_ * 4));
  if (entries_.size() > fitting) {
    entries_.assign(fitting, Entry{});
  } else {
    std::fill(entries_.begin(), entries_.end(), Entry{});
  }
  size_ = 0;
}

void IdHashTable::place(Entry entry) {
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = entry.tag & mask;
  while (entries_[i].id != kEmpty) i = (i + 1) & mask;
  entries_[i] = entry;
}

void IdHashTable::grow(std::size_t capacity) {
  // Old entries are placed again from their tags alone, without the owner's keys.
  std::vector<Entry> old = std::exchange(entries_, std::vector<Entry>(capacity));
  for (const Entry& entry : old) {
    if (entry.id != kEmpty) place(entry);
  }
}

}  // namespace jotlings::search
