#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jotlings::services {

// Why a file could not be replaced: it could not be opened (or created), or
// the bytes could not be written and moved into place.
class FileWriteError : public std::runtime_error {
 public:
  enum class Stage { open, write };
  FileWriteError(Stage stage, const std::string& reason) : std::runtime_error(reason), stage_(stage) {}
  Stage stage() const { return stage_; }

 private:
  Stage stage_;
};

// Replaces the file at `target` (a path without links) with `bytes`: they go
// to a hidden temporary file beside it, are flushed to disk, take over the old
// file's permissions and owner, and are renamed over it; the folder is then
// flushed too. A crash at any moment leaves the old content or the new one.
// A missing file is created with the usual permissions for new files.
void replace_file_atomically(const std::string& target, std::span<const std::uint8_t> bytes);

// True for a temporary file of replace_file_atomically that was left behind by
// a crash long enough ago that no write can still be using it.
bool is_stale_temporary(std::string_view name, std::chrono::system_clock::time_point modified,
                        std::chrono::system_clock::time_point now);

// The system's text for an errno value.
std::string system_error_text(int error_number);

}  // namespace jotlings::services
