#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jotlings::scheme {

// Decompresses a Brotli stream; nullopt when the stream is damaged or truncated.
std::optional<std::string> brotli_decompress(std::string_view compressed);

}  // namespace jotlings::scheme
