/*
 * Resolves a path component by component from a queue. A link's target parts are pushed to the
 * front of the queue, so they resolve before the rest of the original path. The resolved prefix is
 * a string in which empty means root. Once a component is missing from disk, lstat is skipped and
 * later parts are appended as written, while '.' and '..' are still applied.
 */
#include "bridge/canonical_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "bridge/path_components.h"

namespace jotlings::bridge {
namespace {

constexpr int kMaxLinkHops = 40;

void push_components_front(std::deque<std::string>& pending, std::string_view path) {
  const auto parts = path_components(path);
  pending.insert(pending.begin(), parts.begin(), parts.end());
}

void drop_last_component(std::string& path) {
  const size_t slash = path.rfind('/');
  // A '..' at the root leaves the empty root string as it is.
  path.erase(slash == std::string::npos ? 0 : slash);
}

bool read_link(const std::string& path, std::string& target) {
  std::vector<char> buffer(256);
  while (true) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    // readlink truncates silently, so a result that fills the buffer may be cut off; the buffer
    // doubles until the target fits with room to spare.
    if (static_cast<size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string canonical_path(std::string_view absolute_path) {
  std::deque<std::string> pending;
  push_components_front(pending, absolute_path);
  std::string resolved;  // "" stands for the root
  bool beyond_existing = false;
  int hops = 0;
  while (!pending.empty()) {
    std::string component = std::move(pending.front());
    pending.pop_front();
    if (component == ".") continue;
    if (component == "..") {
      drop_last_component(resolved);
      continue;
    }
    std::string candidate = resolved + "/" + component;
    struct stat info {};
    if (beyond_existing || ::lstat(candidate.c_str(), &info) != 0) {
      beyond_existing = true;
      resolved = std::move(candidate);
      continue;
    }
    std::string target;
    // A link past 40 hops, or one that cannot be read, is kept as a plain component, which ends
    // link cycles.
    if (!S_ISLNK(info.st_mode) || ++hops > kMaxLinkHops || !read_link(candidate, target)) {
      resolved = std::move(candidate);
      continue;
    }
    // An absolute target restarts from the root. A relative one resolves against the link's
    // folder, since the link name was never appended.
    if (target.starts_with('/')) resolved.clear();
    push_components_front(pending, target);
  }
  return resolved.empty() ? "/" : resolved;
}

}  // namespace jotlings::bridge
