/*
 * Encodes and decodes standard padded base64 with a 64-character alphabet and a compile-time
 * reverse table, where -1 marks characters outside the alphabet. Encoding packs three bytes into a
 * 24-bit group and splits it into four 6-bit indices. Decoding does the reverse, four characters
 * at a time.
 */
#include "bridge/base64.h"

#include <array>

namespace jotlings::bridge {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> decoding_table() {
  std::array<int, 256> table{};
  table.fill(-1);
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr auto kDecoding = decoding_table();

}  // namespace

std::string base64_encode(const Bytes& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // i + 2 < size takes whole triples only; e.g. 5 bytes give one full group and leave a 2-byte
  // tail.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned triple = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(triple >> 18) & 63]);
    out.push_back(kAlphabet[(triple >> 12) & 63]);
    out.push_back(kAlphabet[(triple >> 6) & 63]);
    out.push_back(kAlphabet[triple & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // A 2-byte tail yields three characters and one '=', and a 1-byte tail yields two characters
    // and '=='.
    const unsigned triple = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out.push_back(kAlphabet[(triple >> 18) & 63]);
    out.push_back(kAlphabet[(triple >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(triple >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<Bytes> base64_decode(std::string_view text) {
  // Only '=' in the last two positions counts as padding; an '=' anywhere else maps to -1 and
  // rejects the input. Empty text decodes to no bytes.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    unsigned quad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      const bool is_pad = last && k >= 4 - padding;
      const int value = is_pad ? 0 : kDecoding[static_cast<unsigned char>(c)];
      if (value < 0 || (is_pad && c != '=')) return std::nullopt;
      quad = (quad << 6) | static_cast<unsigned>(value);
    }
    // keep drops the bytes made only of the zero bits put in for padding; e.g. a last group with
    // one '=' keeps 3 - 1 = 2 bytes.
    const size_t keep = last ? 3 - padding : 3;
    for (size_t k = 0; k < keep; ++k) out.push_back(static_cast<std::uint8_t>((quad >> (16 - 8 * k)) & 0xFF));
  }
  return out;
}

}  // namespace jotlings::bridge
