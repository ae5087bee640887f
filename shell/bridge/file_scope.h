#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace jotlings::bridge {

// The paths the file commands may touch: the home folder and everything
// beneath it that is not hidden, plus folders the user chose during this run.
// Safe to use from several threads; it only ever grows.
class FileScope {
 public:
  explicit FileScope(std::string_view home_folder);

  // Checks a path given by the page and returns its canonical form, the path
  // the command must then work on. Throws CommandError with the rejection text.
  std::string resolve(std::string_view path) const;

  // Adds a folder (canonicalised here) and its direct entries, or everything
  // beneath it when `recursive`.
  void allow_folder(std::string_view folder, bool recursive);

  // Adds one file or folder without its entries.
  void allow_path(std::string_view path);

  bool allows(std::string_view canonical) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> patterns_;
};

}  // namespace jotlings::bridge
