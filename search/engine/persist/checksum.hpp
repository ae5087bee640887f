#pragma once
// A 64-bit checksum of the packed index, read a word at a time: detects a
// damaged stored index before any of it is used, at a small cost to importing.
#include <cstdint>
#include <span>

namespace jotlings::search {

std::uint64_t checksum(std::span<const std::uint8_t> bytes);

}  // namespace jotlings::search
