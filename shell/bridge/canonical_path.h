#pragma once

#include <string>
#include <string_view>

namespace jotlings::bridge {

// Resolves an absolute path the way the file system would: every existing
// component that is a symbolic link is replaced by its target (also a link
// that dangles), "." is dropped and ".." taken from link targets is applied.
// Components that do not exist are kept as written, so a file about to be
// created is judged by the real folder it would land in.
std::string canonical_path(std::string_view absolute_path);

}  // namespace jotlings::bridge
