/*
 * Encodes bytes as padded base64 and decodes it back within the same buffer. append turns each
 * whole three-byte group into four characters, then pads the tail. decodeInPlace maps each
 * four-character group through the reverse table and writes its three bytes behind the reading
 * position.
 */
#include "base64.hpp"

#include <array>

namespace jotlings::search::base64 {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Reverse table, built at compile time: each alphabet character maps to its six-bit value and
// every other byte maps to kInvalid.
constexpr std::array<std::uint8_t, 256> kValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return values;
}();

}  // namespace

void append(std::string& out, std::span<const std::uint8_t> bytes) {
  const std::size_t start = out.size();
  // Reserves room for every group at once, a partial group counting whole: 4 bytes make 2 groups,
  // so 8 characters.
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char* cursor = out.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    *cursor++ = kAlphabet[group >> 18];
    *cursor++ = kAlphabet[(group >> 12) & 63];
    *cursor++ = kAlphabet[(group >> 6) & 63];
    *cursor++ = kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return;
  // One leftover byte gives two characters and two padding signs; two leftover bytes give three
  // characters and one padding sign.
  const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
  *cursor++ = kAlphabet[group >> 18];
  *cursor++ = kAlphabet[(group >> 12) & 63];
  *cursor++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
  *cursor++ = '=';
}

std::optional<std::size_t> decodeInPlace(std::span<char> text) {
  if (text.empty()) return 0;
  if (text.size() % 4 != 0) return std::nullopt;
  const auto value = [&](std::size_t at) { return kValues[static_cast<unsigned char>(text[at])]; };
  // Each group of four characters becomes three bytes written behind it.
  std::size_t written = 0;
  // The last group is handled apart because only it may hold padding; a '=' in any earlier group
  // reads as kInvalid.
  const std::size_t lastGroup = text.size() - 4;
  for (std::size_t i = 0; i < lastGroup; i += 4) {
    const std::uint32_t a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    if ((a | b | c | d) & 0x80) return std::nullopt;  // kInvalid has the high bit
    const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
    text[written++] = static_cast<char>(group >> 16);
    text[written++] = static_cast<char>(group >> 8);
    text[written++] = static_cast<char>(group);
  }
  // Padding 2 keeps two digits, 12 bits, for one byte, and the four bits left over must be zero.
  // So "Zh==" is refused below, since h is 33 and its low bits are 0001.
  const std::size_t padding = text[lastGroup + 3] != '=' ? 0 : text[lastGroup + 2] != '=' ? 1 : 2;
  std::uint32_t group = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint8_t digit = k >= 4 - padding ? 0 : value(lastGroup + k);
    if (digit == kInvalid) return std::nullopt;
    group = (group << 6) | digit;
  }
  // Canonical form: the bits the padding leaves over must be zero.
  if ((group & (padding == 2 ? 0xFFFF : padding == 1 ? 0xFF : 0)) != 0) return std::nullopt;
  for (std::size_t b = 0; b < 3 - padding; ++b) text[written++] = static_cast<char>(group >> (16 - 8 * b));
  return written;
}

}  // namespace jotlings::search::base64
