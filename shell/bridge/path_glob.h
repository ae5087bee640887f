#pragma once

#include <string>
#include <string_view>

namespace jotlings::bridge {

// Matches an absolute path against a pattern, one "/"-separated component at
// a time, ignoring ASCII letter case:
//  - a component "**" stands for any number of whole components (also none);
//  - elsewhere "*" matches any run of characters and "?" one character, both
//    inside a single component; "\" makes the next character literal;
//  - no wildcard matches a component that begins with ".", so hidden files and
//    everything inside hidden folders need the "." spelled out in the pattern.
bool glob_matches(std::string_view pattern, std::string_view path);

// The pattern that matches exactly this path (wildcard characters escaped).
std::string escape_glob(std::string_view literal_path);

}  // namespace jotlings::bridge
