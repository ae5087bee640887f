#pragma once
// Little-endian base-128 integers: the compact form of posting lists and of
// the persisted index.
#include <cstdint>
#include <span>
#include <vector>

namespace jotlings::search::varint {

inline constexpr std::size_t kMaxBytes = 10;

// Writes value at out, which has room for kMaxBytes; gives the end.
inline std::uint8_t* write(std::uint8_t* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
  return out;
}

inline void append(std::vector<std::uint8_t>& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

bool readLong(std::span<const std::uint8_t> bytes, std::size_t& pos, std::uint64_t& value);

// Reads a value of at most 64 bits at bytes[pos] into value, advancing pos;
// false when the bytes end first or the value is longer than ten bytes.
inline bool read(std::span<const std::uint8_t> bytes, std::size_t& pos, std::uint64_t& value) {
  if (pos < bytes.size() && bytes[pos] < 0x80) {
    value = bytes[pos++];
    return true;
  }
  return readLong(bytes, pos, value);
}

// The unchecked form for bytes this program wrote itself.
inline std::uint64_t readTrusted(const std::uint8_t*& cursor) {
  std::uint64_t value = *cursor & 0x7F;
  for (unsigned shift = 7; *cursor++ & 0x80; shift += 7) value |= std::uint64_t(*cursor & 0x7F) << shift;
  return value;
}

}  // namespace jotlings::search::varint
