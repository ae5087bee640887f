#pragma once

#include <string>
#include <string_view>

namespace jotlings::services {

bool is_valid_utf8(std::string_view bytes);

// Undoes encodeURIComponent: "%XX" escapes become bytes; a "%" that does not
// start an escape stays as it is. The result may be any bytes.
std::string decode_uri_component(std::string_view text);

}  // namespace jotlings::services
