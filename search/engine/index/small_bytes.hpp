#pragma once
// A growable run of bytes that keeps short runs inline, in the space a vector
// would take: most terms occur in a few notes, so most posting lists need no
// allocation of their own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace jotlings::search {

class SmallBytes {
 public:
  SmallBytes() = default;
  explicit SmallBytes(std::span<const std::uint8_t> bytes) { append(bytes); }

  std::span<const std::uint8_t> view() const {
    if (const auto* held = std::get_if<Inline>(&storage_)) return {held->bytes.data(), held->size};
    return std::get<std::vector<std::uint8_t>>(storage_);
  }

  void append(std::span<const std::uint8_t> bytes) {
    if (auto* held = std::get_if<Inline>(&storage_)) {
      if (held->size + bytes.size() <= kInlineCapacity) {
        std::copy(bytes.begin(), bytes.end(), held->bytes.begin() + held->size);
        held->size = static_cast<std::uint8_t>(held->size + bytes.size());
        return;
      }
      std::vector<std::uint8_t> grown;
      grown.reserve(held->size + bytes.size());
      grown.assign(held->bytes.begin(), held->bytes.begin() + held->size);
      storage_ = std::move(grown);
    }
    auto& vector = std::get<std::vector<std::uint8_t>>(storage_);
    vector.insert(vector.end(), bytes.begin(), bytes.end());
  }

  bool empty() const { return view().empty(); }

 private:
  static constexpr std::size_t kInlineCapacity = sizeof(std::vector<std::uint8_t>) - 1;
  struct Inline {  // value-initialised to empty
    std::array<std::uint8_t, kInlineCapacity> bytes;
    std::uint8_t size;
  };
  std::variant<Inline, std::vector<std::uint8_t>> storage_;
};

}  // namespace jotlings::search
