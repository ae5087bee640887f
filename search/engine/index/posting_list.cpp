/*
 * Appends one posting as a head varint holding the gap and field bits, followed by each nonzero
 * field count. For example, document 5 after 3 with a body count of 2 writes 10, then 2.
 */
#include "posting_list.hpp"

#include <array>

#include "varint.hpp"

namespace jotlings::search {

void PostingList::append(DocNumber doc, const FieldCounts& counts) {
  const std::uint64_t gap = doc - lastDoc_;
  const std::uint64_t fields = (counts[kTitle] ? 1 : 0) | (counts[kBody] ? 2 : 0);
  std::array<std::uint8_t, 3 * varint::kMaxBytes> entry;
  std::uint8_t* end = varint::write(entry.data(), (gap << 2) | fields);
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (counts[field]) end = varint::write(end, counts[field]);
  }
  bytes_.append(std::span<const std::uint8_t>(entry.data(), end));
  lastDoc_ = doc;
}

}  // namespace jotlings::search
