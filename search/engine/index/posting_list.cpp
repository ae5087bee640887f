#include "posting_list.hpp"

#include "varint.hpp"

namespace jotlings::search {

void PostingList::append(DocNumber doc, const FieldCounts& counts) {
  const std::uint64_t gap = doc - lastDoc_;
  const std::uint64_t fields = (counts[kTitle] ? 1 : 0) | (counts[kBody] ? 2 : 0);
  varint::append(bytes_, (gap << 2) | fields);
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (counts[field]) varint::append(bytes_, counts[field]);
  }
  lastDoc_ = doc;
}

}  // namespace jotlings::search
