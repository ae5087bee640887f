#pragma once
// Base64 (RFC 4648, standard alphabet, padded): how the packed index travels
// inside its JSON text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jotlings::search::base64 {

void append(std::string& out, std::span<const std::uint8_t> bytes);

// Decodes text where it stands, the bytes taking its first part; gives their
// number, or nothing (and text spoilt) when it is not canonical padded base64.
std::optional<std::size_t> decodeInPlace(std::span<char> text);

}  // namespace jotlings::search::base64
