#pragma once
// The persisted form of the index: one JSON text
//   {"format":"jotlings-search-index","version":1,"data":"<base64>"}
// whose data packs, so that reading it back is little more than a copy:
//   documents: count, then per document id, date, title, ts (double),
//              title length, body length;
//   terms:     count, then per term in text order the units it shares with the
//              previous term, its remaining units, and its posting list bytes;
//   a 64-bit checksum of all of the above.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "../index/index_data.hpp"

namespace jotlings::search {

inline constexpr int kPersistedFormatVersion = 1;

// The index must hold no removed documents (see purgeRemoved).
std::string exportText(const IndexData& index);

struct ImportFailure {
  std::string message;
};

// Reads the index a text describes; the text is overwritten while it is read.
std::variant<IndexData, ImportFailure> importText(std::span<char> text);

}  // namespace jotlings::search
