#pragma once
// A reader for the one JSON shape the persisted index uses: an object whose
// members of interest are strings and numbers. Any valid JSON text is
// accepted; members with other values are checked and left out.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace jotlings::search {

using JsonScalar = std::variant<std::string, double>;
using JsonObject = std::map<std::string, JsonScalar, std::less<>>;

// Nothing when text is not valid JSON or its top level is not an object.
std::optional<JsonObject> readJsonObject(std::string_view text);

}  // namespace jotlings::search
