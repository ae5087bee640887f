/*
 * Decodes base-128 integers longer than one byte, reading at most ten bytes and failing when no
 * byte ends the value.
 */
#include "varint.hpp"

namespace jotlings::search::varint {

bool readLong(std::span<const std::uint8_t> bytes, std::size_t& pos, std::uint64_t& value) {
  value = 0;
  for (unsigned shift = 0; shift < 64 && pos < bytes.size(); shift += 7) {
    const std::uint8_t byte = bytes[pos++];
    value |= std::uint64_t(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return true;
  }
  return false;
}

}  // namespace jotlings::search::varint
