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

// Nothing when text is not canonical padded base64.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace jotlings::search::base64
