#pragma once
// A reader for the one JSON shape the persisted index uses: an object whose
// members of interest are strings and numbers. Any valid JSON text is
// accepted; members with other values are checked and left out. Strings are
// decoded where they stand, so a large member costs no copy.
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace jotlings::search {

// String values view the text they were read from, decoded to UTF-8.
using JsonScalar = std::variant<std::string_view, double>;
using JsonObject = std::map<std::string_view, JsonScalar, std::less<>>;

// Nothing when text is not valid JSON or its top level is not an object.
// The text is overwritten where strings held escapes.
std::optional<JsonObject> readJsonObject(std::span<char> text);

}  // namespace jotlings::search
