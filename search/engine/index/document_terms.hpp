#pragma once
// Turns one document's fields into its terms: each field is split into pieces,
// its length is the number of distinct pieces as written, and each piece
// lower-cased becomes a term whose occurrences are counted per field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "id_hash_table.hpp"
#include "types.hpp"

namespace jotlings::search {

struct DocumentTerm {
  std::u16string_view text;
  std::uint64_t hash;
  FieldCounts counts;
};

class DocumentTerms {
 public:
  // Replaces the previous document's terms. The texts stay valid until the next call.
  void collect(std::u16string_view title, std::u16string_view body);

  const std::vector<DocumentTerm>& terms() const { return terms_; }
  const FieldCounts& lengths() const { return lengths_; }

 private:
  void collectField(std::u16string_view text, Field field);
  std::uint32_t termOf(std::u16string_view piece);

  // Distinct pieces of the current field as written, and the term of each.
  std::vector<std::u16string_view> pieces_;
  std::vector<std::uint32_t> pieceTerms_;
  IdHashTable pieceTable_;

  std::u16string lowered_;                 // the terms' texts, end to end
  std::vector<std::uint32_t> termEnds_;    // where each term's text ends in lowered_
  IdHashTable termTable_;
  std::vector<DocumentTerm> terms_;
  FieldCounts lengths_{};
};

}  // namespace jotlings::search
