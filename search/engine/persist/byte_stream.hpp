/*
 * ByteWriter appends each value in its packed form to one growing buffer. ByteReader walks a span
 * of such bytes with a single position and gives nothing instead of a value when the bytes run out
 * or a value is out of range. A reader must therefore call its methods in the order the writer
 * did.
 */
#pragma once
// Writing and bounds-checked reading of the packed index: base-128 integers,
// UTF-16 texts (length, then each code unit as a base-128 integer, so mostly
// one byte; unpaired surrogates survive) and little-endian IEEE doubles.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../index/varint.hpp"

namespace jotlings::search {

class ByteWriter {
 public:
  void integer(std::uint64_t value) { varint::append(bytes_, value); }
  void text(std::u16string_view text) {
    // The length counts UTF-16 units. u"é" packs as 01 E9 01: the length, then 233 split into
    // 0xE9, carrying its continuation bit, and 0x01.
    integer(text.size());
    for (const char16_t unit : text) integer(unit);
  }
  void float64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The double's bit pattern goes out low byte first, as uint64 does, whatever the machine's
    // byte order.
    fixed(bits, 8);
  }
  void uint64(std::uint64_t value) { fixed(value, 8); }
  void raw(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void fixed(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint64_t> integer() {
    std::uint64_t value;
    if (!varint::read(bytes_, pos_, value)) return std::nullopt;
    return value;
  }
  std::optional<std::uint32_t> integer32() {
    const auto value = integer();
    // Refuses values over 32 bits rather than truncating them.
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
  }
  // Appends the units of a text whose length was read already.
  bool units(std::uint64_t count, std::u16string& out) {
    // Each unit takes at least one byte, so a count beyond the remaining bytes is refused before
    // out is resized to it.
    if (count > remaining()) return false;
    const std::size_t start = out.size();
    out.resize(start + count);
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t unit;
      // A value above 0xFFFF is not a UTF-16 code unit.
      if (!varint::read(bytes_, pos_, unit) || unit > 0xFFFF) return false;
      out[start + i] = static_cast<char16_t>(unit);
    }
    return true;
  }
  std::optional<std::u16string> text() {
    const auto length = integer();
    std::u16string out;
    if (!length || !units(*length, out)) return std::nullopt;
    return out;
  }
  std::optional<double> float64() {
    const auto value = uint64();
    if (!value) return std::nullopt;
    double result;
    std::memcpy(&result, &*value, sizeof result);
    return result;
  }
  std::optional<std::uint64_t> uint64() {
    if (remaining() < 8) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{bytes_[pos_++]} << (8 * i);
    return value;
  }
  std::optional<std::span<const std::uint8_t>> raw(std::size_t count) {
    if (count > remaining()) return std::nullopt;
    // The returned span views the reader's bytes without a copy and is valid only as long as they
    // are.
    const auto bytes = bytes_.subspan(pos_, count);
    pos_ += count;
    return bytes;
  }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace jotlings::search
