/*
 * Looks up a page's compressed bytes by exact path, using a binary search over the table's span.
 */
#include "page_table.h"

#include <algorithm>

namespace jotlings::scheme {

std::optional<std::string_view> PageTable::find(std::string_view path) const {
  // lower_bound needs pages_ to be sorted by path. The following check rejects the nearest larger
  // key.
  const auto it = std::ranges::lower_bound(pages_, path, {}, &StoredPage::path);
  if (it == pages_.end() || it->path != path) return std::nullopt;
  return it->compressed;
}

}  // namespace jotlings::scheme
