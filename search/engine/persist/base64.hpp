#pragma once
// Base64 (RFC 4648, standard alphabet, padded): how the packed index travels
// inside its JSON text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jotlings::search::base64 {

void append(std::string& out, std::span<const std::uint8_t> bytes);

// Decodes text where it is, leaving the bytes in its place; false, and text
// unusable, when it is not canonical padded base64.
bool decodeInPlace(std::string& text);

}  // namespace jotlings::search::base64
