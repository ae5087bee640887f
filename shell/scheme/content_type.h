#pragma once

#include <string_view>

namespace jotlings::scheme {

// Media type of a served page: from the bytes' signature when they carry one,
// otherwise from the requested path's extension.
std::string_view content_type_for(std::string_view path, std::string_view bytes);

}  // namespace jotlings::scheme
