#pragma once
// The documents that hold one term, with the term's number of occurrences in
// each field. Entries are kept in document order as base-128 integers: the
// gap to the previous document shifted left by two with a bit per field that
// holds the term, then the count of each such field.
#include <cstdint>
#include <span>

#include "small_bytes.hpp"
#include "types.hpp"
#include "varint.hpp"

namespace jotlings::search {

struct Posting {
  DocNumber doc;
  FieldCounts counts;
};

class PostingList {
 public:
  PostingList() = default;
  PostingList(std::span<const std::uint8_t> bytes, DocNumber lastDoc) : bytes_(bytes), lastDoc_(lastDoc) {}

  // doc must follow every document already listed; counts must not both be 0.
  void append(DocNumber doc, const FieldCounts& counts);

  template <typename Visit>
  void forEach(Visit&& visit) const {
    const std::span<const std::uint8_t> bytes = bytes_.view();
    const std::uint8_t* cursor = bytes.data();
    const std::uint8_t* const end = cursor + bytes.size();
    Posting posting{0, {0, 0}};
    while (cursor < end) {
      const std::uint64_t head = varint::readTrusted(cursor);
      posting.doc += static_cast<DocNumber>(head >> 2);
      posting.counts[kTitle] = (head & 1) ? static_cast<std::uint32_t>(varint::readTrusted(cursor)) : 0;
      posting.counts[kBody] = (head & 2) ? static_cast<std::uint32_t>(varint::readTrusted(cursor)) : 0;
      visit(posting);
    }
  }

  bool empty() const { return bytes_.empty(); }
  std::span<const std::uint8_t> bytes() const { return bytes_.view(); }
  DocNumber lastDoc() const { return lastDoc_; }

 private:
  SmallBytes bytes_;
  DocNumber lastDoc_ = 0;
};

}  // namespace jotlings::search
