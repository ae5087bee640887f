#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace jotlings::scheme {

// One key of the embedded pages: an absolute path and its Brotli-compressed bytes.
// Keys with identical contents point at the same stored bytes.
struct StoredPage {
  std::string_view path;
  std::string_view compressed;
};

// A read-only table sorted by path.
class PageTable {
 public:
  explicit constexpr PageTable(std::span<const StoredPage> pages) : pages_(pages) {}

  std::optional<std::string_view> find(std::string_view path) const;
  std::span<const StoredPage> pages() const { return pages_; }

 private:
  std::span<const StoredPage> pages_;
};

// The table generated from the built interface layer and the website pages.
const PageTable& embedded_pages();

}  // namespace jotlings::scheme
