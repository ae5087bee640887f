#pragma once
// Little-endian base-128 integers: the compact form of posting lists and of
// the persisted index.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace jotlings::search::varint {

inline void append(std::vector<std::uint8_t>& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

// Reads a value of at most 64 bits at bytes[pos], advancing pos; nothing when
// the bytes end first or the value is longer than ten bytes.
inline std::optional<std::uint64_t> read(std::span<const std::uint8_t> bytes, std::size_t& pos) {
  std::uint64_t value = 0;
  for (unsigned shift = 0; shift < 64 && pos < bytes.size(); shift += 7) {
    const std::uint8_t byte = bytes[pos++];
    value |= std::uint64_t(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return value;
  }
  return std::nullopt;
}

// The unchecked form for bytes this program wrote itself.
inline std::uint64_t readTrusted(const std::uint8_t*& cursor) {
  std::uint64_t value = *cursor & 0x7F;
  for (unsigned shift = 7; *cursor++ & 0x80; shift += 7) value |= std::uint64_t(*cursor & 0x7F) << shift;
  return value;
}

}  // namespace jotlings::search::varint
