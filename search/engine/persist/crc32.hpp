#pragma once
// CRC-32 (IEEE): detects a damaged stored index before any of it is used.
#include <cstdint>
#include <span>

namespace jotlings::search {

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace jotlings::search
