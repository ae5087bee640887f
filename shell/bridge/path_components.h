#pragma once

#include <string_view>
#include <vector>

namespace jotlings::bridge {

// The non-empty "/"-separated parts of a path, in order.
std::vector<std::string_view> path_components(std::string_view path);

}  // namespace jotlings::bridge
