#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace jotlings::bridge {

// Typed access to a request's named arguments; a missing or mistyped
// argument throws CommandError naming it.
const Json& required_argument(const Request& request, std::string_view name);
std::string string_argument(const Request& request, std::string_view name);
std::uint64_t unsigned_argument(const Request& request, std::string_view name);
// Nothing when the argument is absent; a JSON null is a value here.
const Json* optional_argument(const Request& request, std::string_view name);

bool is_non_negative_integer(const Json& value);

}  // namespace jotlings::bridge
