/*
 * Splits a path at each "/" into views of the caller's text and drops empty pieces, so "//a//b/"
 * yields "a" and "b".
 */
#include "bridge/path_components.h"

#include <algorithm>

namespace jotlings::bridge {

std::vector<std::string_view> path_components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace jotlings::bridge
