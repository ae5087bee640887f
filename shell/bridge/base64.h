#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace jotlings::bridge {

// Standard base64 with padding: the carrier for raw bytes inside JSON messages.
std::string base64_encode(const Bytes& bytes);

// Nothing when the text is not well-formed base64.
std::optional<Bytes> base64_decode(std::string_view text);

}  // namespace jotlings::bridge
