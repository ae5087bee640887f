/*
 * Keeps the permitted paths as glob patterns over canonical paths. Each path is escaped before it
 * becomes a pattern, so wildcard characters in folder names match only themselves. The constructor
 * grants the home folder and everything beneath it. Later grants append a pattern for the folder
 * itself and one for its entries. resolve rejects NUL, overlong, '..'-bearing and relative paths
 * before it canonicalises and matches, so a path is judged by where its links lead.
 */
#include "bridge/file_scope.h"

#include <algorithm>
#include <climits>

#include "bridge/canonical_path.h"
#include "bridge/command.h"
#include "bridge/path_components.h"
#include "bridge/path_glob.h"

namespace jotlings::bridge {
namespace {

bool has_parent_component(std::string_view path) {
  const auto parts = path_components(path);
  return std::find(parts.begin(), parts.end(), "..") != parts.end();
}

std::string joined(const std::string& folder_pattern, std::string_view suffix) {
  return folder_pattern == "/" ? "/" + std::string(suffix) : folder_pattern + "/" + std::string(suffix);
}

}  // namespace

FileScope::FileScope(std::string_view home_folder) {
  const std::string home = escape_glob(canonical_path(home_folder));
  patterns_ = {home, joined(home, "**")};
}

std::string FileScope::resolve(std::string_view path) const {
  const std::string given(path);
  if (given.find('\0') != std::string::npos) throw CommandError("path contains a NUL character");
  if (given.size() >= PATH_MAX) throw CommandError("path is too long");
  // '..' is refused only as a whole component, so a name such as 'a..b' passes.
  if (has_parent_component(given)) {
    throw CommandError("refused path " + given +
                       ": cannot traverse directory, rewrite the path without the use of `../`");
  }
  if (!given.starts_with('/')) throw CommandError("forbidden path: " + given);
  // The canonical path is matched, while the error still quotes the path as given.
  std::string canonical = canonical_path(given);
  if (!allows(canonical)) throw CommandError("forbidden path: " + given);
  return canonical;
}

void FileScope::allow_folder(std::string_view folder, bool recursive) {
  const std::string base = escape_glob(canonical_path(folder));
  const std::lock_guard lock(mutex_);
  patterns_.push_back(base);
  patterns_.push_back(joined(base, recursive ? "**" : "*"));
}

void FileScope::allow_path(std::string_view path) {
  std::string pattern = escape_glob(canonical_path(path));
  const std::lock_guard lock(mutex_);
  patterns_.push_back(std::move(pattern));
}

bool FileScope::allows(std::string_view canonical) const {
  const std::lock_guard lock(mutex_);
  for (const auto& pattern : patterns_) {
    if (glob_matches(pattern, canonical)) return true;
  }
  return false;
}

}  // namespace jotlings::bridge
