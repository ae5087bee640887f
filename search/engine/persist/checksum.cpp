/*
 * Hashes bytes eight at a time as little-endian words, mixing each word into a state seeded with
 * the length. It then mixes in the remaining 0 to 7 bytes and scrambles the result.
 */
#include "checksum.hpp"

namespace jotlings::search {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t rotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// Little-endian whatever the machine, so a stored index reads anywhere.
std::uint64_t wordAt(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < count; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  return word;
}

std::uint64_t mixIn(std::uint64_t hash, std::uint64_t word) {
  return rotateLeft(hash ^ (rotateLeft(word * kPrime2, 31) * kPrime1), 27) * kPrime1 + kPrime2;
}

}  // namespace

std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
  // Seeding with the size keeps apart inputs that differ only by trailing zero bytes, since a
  // short tail reads as zeros.
  std::uint64_t hash = kPrime2 ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) hash = mixIn(hash, wordAt(bytes.data() + i, 8));
  hash = mixIn(hash, wordAt(bytes.data() + i, bytes.size() - i));
  hash ^= hash >> 33;
  hash *= kPrime2;
  return hash ^ (hash >> 29);
}

}  // namespace jotlings::search
