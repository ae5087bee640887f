#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace jotlings::search {

// Documents are numbered in the order they were added; a re-added note gets a
// new number, so posting lists only ever grow at their end.
using DocNumber = std::uint32_t;

// A document's handle for callers: stable while the document stays in the
// index (also across re-adds and purges), reused after it is removed.
using Slot = std::uint32_t;

using TermId = std::uint32_t;

enum Field : std::size_t { kTitle = 0, kBody = 1 };
inline constexpr std::size_t kFieldCount = 2;
using FieldCounts = std::array<std::uint32_t, kFieldCount>;

}  // namespace jotlings::search
