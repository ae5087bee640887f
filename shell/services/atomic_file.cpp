/*
 * Writes a file by creating a temporary sibling, filling and flushing it, and renaming it over the
 * target, so readers see either the old content or the new. replace_file_atomically reports
 * failures as FileWriteError, and a TemporaryFile guard unlinks the sibling on any exit before the
 * rename. is_stale_temporary recognises the sibling's naming so that leftovers can be removed
 * later.
 */
#include "services/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "services/unique_fd.h"

namespace jotlings::services {
namespace {

constexpr std::string_view kTemporaryMarker = ".jotlings-tmp-";
constexpr size_t kKeptNameBytes = 200;  // leaves room for the marker within NAME_MAX
constexpr auto kStaleAfter = std::chrono::minutes(10);

// The process's umask, read without changing it (other threads may create files).
mode_t current_umask() {
  // Computed once on the first call from the octal Umask line of /proc/self/status. 022 is used
  // when no such line is read.
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("Umask:")) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

[[noreturn]] void fail(FileWriteError::Stage stage, int error_number) {
  throw FileWriteError(stage, system_error_text(error_number));
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A path whose only slash is its first character lies in "/".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporary_template(const std::string& target) {
  const size_t slash = target.rfind('/');
  // For example, "/notes/a.md" gives "/notes/.a.md.jotlings-tmp-XXXXXX", and mkostemp replaces the
  // X's. A target without a slash wraps slash + 1 to 0, which gives a template in the current
  // folder.
  const std::string name = target.substr(slash + 1, kKeptNameBytes);
  return target.substr(0, slash + 1) + "." + name + std::string(kTemporaryMarker) + "XXXXXX";
}

void write_all(int fd, std::span<const std::uint8_t> bytes) {
  // write may accept fewer bytes than asked, so the span advances past what was written. EINTR
  // retries the same range.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(FileWriteError::Stage::write, errno);
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
}

void flush_folder(const std::string& folder) {
  // Syncing the folder makes the rename itself survive a crash. A folder that cannot be opened is
  // skipped without an error.
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

// Removes the temporary file unless it was renamed into place.
struct TemporaryFile {
  std::string path;
  bool kept = false;
  ~TemporaryFile() {
    if (!kept) ::unlink(path.c_str());
  }
};

}  // namespace

std::string system_error_text(int error_number) {
  char buffer[256];
  // This is the strerror_r variant that returns a pointer, which may point at the buffer or at
  // static text. The string copies that text before the buffer goes away.
  return ::strerror_r(error_number, buffer, sizeof buffer);
}

void replace_file_atomically(const std::string& target, std::span<const std::uint8_t> bytes) {
  struct stat old {};
  // stat follows links. Only ENOENT makes the target count as new; any other stat failure is an
  // open-stage error.
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) fail(FileWriteError::Stage::open, errno);
  if (existed && S_ISDIR(old.st_mode)) fail(FileWriteError::Stage::open, EISDIR);
  // An existing file keeps all of its permission bits, including setuid, setgid and sticky. A new
  // file gets 0666 minus the umask, for example 0644 with umask 022.
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~current_umask());

  std::string name = temporary_template(target);
  // mkostemp creates the file with mode 0600, which is why the mode is set with fchmod after
  // writing.
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) fail(FileWriteError::Stage::open, errno);
  // Declared after fd, so it is destroyed first: on any throw the name is unlinked and then the
  // descriptor closes.
  TemporaryFile temporary{name};

  write_all(fd.get(), bytes);
  if (::fchmod(fd.get(), mode) != 0) fail(FileWriteError::Stage::write, errno);
  if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Only possible with the right privileges; without them the file stays ours.
    [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
  }
  // The data must reach the disk before the rename points the name at them. A failing close is
  // also treated as a write error.
  if (::fsync(fd.get()) != 0) fail(FileWriteError::Stage::write, errno);
  if (!fd.close()) fail(FileWriteError::Stage::write, errno);
  if (::rename(name.c_str(), target.c_str()) != 0) fail(FileWriteError::Stage::write, errno);
  // After the rename the temporary name no longer exists, so the guard must not unlink it.
  temporary.kept = true;
  flush_folder(folder_of(target));
}

bool is_stale_temporary(std::string_view name, std::chrono::system_clock::time_point modified,
                        std::chrono::system_clock::time_point now) {
  // Requires a leading dot, the marker, exactly six characters after it (mkostemp's suffix, with
  // contents unchecked), and an age of more than ten minutes.
  const size_t marker = name.rfind(kTemporaryMarker);
  return name.starts_with('.') && marker != std::string_view::npos &&
         name.size() == marker + kTemporaryMarker.size() + 6 && now - modified > kStaleAfter;
}

}  // namespace jotlings::services
