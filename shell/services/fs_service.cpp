/*
 * Implements the file commands. The constructor registers each command with define, and each
 * command resolves its path through the shared FileScope before calling a POSIX helper that builds
 * a JSON answer or a byte buffer. Failures are raised as CommandError with the text "<action> at
 * path: <path> with error: <system text>". remove checks the entry's own location rather than its
 * link target, write_text_file takes its path from a header and its bytes from the payload, and
 * read_dir also deletes stale temporaries of replace_file_atomically.
 */
#include "services/fs_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <utility>

#include "bridge/arguments.h"
#include "bridge/canonical_path.h"
#include "services/atomic_file.h"
#include "services/text_encoding.h"
#include "services/unique_fd.h"

namespace jotlings::services {
namespace {

using bridge::Bytes;
using bridge::CommandError;
using bridge::Json;
using bridge::Request;

std::int64_t milliseconds(const struct timespec& time) {
  // Truncates to whole milliseconds, so 2 s and 999,999,999 ns give 2999.
  return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

std::int64_t milliseconds(const struct statx_timestamp& time) {
  return time.tv_sec * 1000 + time.tv_nsec / 1'000'000;
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error_number) {
  throw CommandError(what + path + " with error: " + system_error_text(error_number));
}

Json directory_entry(int folder_fd, const char* name, unsigned char kind) {
  Json entry = {{"name", name}};
  struct stat info {};
  // AT_SYMLINK_NOFOLLOW describes a link itself rather than its target. If this stat fails, the
  // type comes from readdir's d_type and mtime is left out, so DT_UNKNOWN gives three false flags.
  if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    entry["isDirectory"] = S_ISDIR(info.st_mode);
    entry["isFile"] = S_ISREG(info.st_mode);
    entry["isSymlink"] = S_ISLNK(info.st_mode);
    entry["mtime"] = milliseconds(info.st_mtim);
  } else {
    entry["isDirectory"] = kind == DT_DIR;
    entry["isFile"] = kind == DT_REG;
    entry["isSymlink"] = kind == DT_LNK;
  }
  return entry;
}

// Drops a temporary file that a crash left behind; it is hidden and never listed
// by the interface, so this only keeps the folder tidy.
void remove_if_stale_temporary(int folder_fd, const char* name, const Json& entry) {
  // Entries without mtime came from the d_type fallback and are skipped. Errors from unlinkat are
  // ignored.
  if (!entry.value("isFile", false) || !entry.contains("mtime")) return;
  const auto modified = std::chrono::system_clock::time_point(std::chrono::milliseconds(entry["mtime"].get<std::int64_t>()));
  if (is_stale_temporary(name, modified, std::chrono::system_clock::now())) ::unlinkat(folder_fd, name, 0);
}

Json read_dir(const std::string& path) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
  if (!folder) fail("failed to read directory at path: ", path, errno);
  Json entries = Json::array();
  while (true) {
    // readdir returns null both at the end and on error, and errno tells the two apart. It is
    // reset on every pass because the stat and unlink calls in the loop body may set it.
    errno = 0;
    const dirent* item = ::readdir(folder.get());
    if (!item) break;
    const std::string_view name = item->d_name;
    // Names that are not valid UTF-8 are left out of the list altogether.
    if (name == "." || name == ".." || !is_valid_utf8(name)) continue;
    Json entry = directory_entry(::dirfd(folder.get()), item->d_name, item->d_type);
    // Only hidden names can be temporaries, so other entries skip the check.
    if (name.starts_with('.')) {
      remove_if_stale_temporary(::dirfd(folder.get()), item->d_name, entry);
    }
    entries.push_back(std::move(entry));
  }
  if (errno != 0) fail("failed to read directory at path: ", path, errno);
  return entries;
}

Json stat_path(const std::string& path) {
  struct statx info {};
  // statx follows links here. The birth time is requested but may be absent, in which case
  // birthtime is null.
  if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    fail("failed to get metadata of path: ", path, errno);
  }
  const bool has_birth = (info.stx_mask & STATX_BTIME) != 0;
  // readonly means no write bit for owner, group or others, whatever the caller's identity. Times
  // are in milliseconds, and dev and rdev are rebuilt from their major and minor parts.
  return {
      {"isFile", S_ISREG(info.stx_mode)},
      {"isDirectory", S_ISDIR(info.stx_mode)},
      {"isSymlink", S_ISLNK(info.stx_mode)},
      {"size", info.stx_size},
      {"mtime", milliseconds(info.stx_mtime)},
      {"atime", milliseconds(info.stx_atime)},
      {"birthtime", has_birth ? Json(milliseconds(info.stx_btime)) : Json(nullptr)},
      {"readonly", (info.stx_mode & 0222) == 0},
      {"dev", makedev(info.stx_dev_major, info.stx_dev_minor)},
      {"ino", info.stx_ino},
      {"mode", info.stx_mode},
      {"nlink", info.stx_nlink},
      {"uid", info.stx_uid},
      {"gid", info.stx_gid},
      {"rdev", makedev(info.stx_rdev_major, info.stx_rdev_minor)},
      {"blksize", info.stx_blksize},
      {"blocks", info.stx_blocks},
  };
}

Bytes read_file(const std::string& path) {
  // Non-blocking so that a named pipe cannot hold the file worker forever.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) fail("failed to open file at path: ", path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) fail("failed to read file as text at path: ", path, errno);
  // A directory gets EISDIR, and any other non-regular file, such as a pipe or a device, gets
  // EINVAL.
  if (S_ISDIR(info.st_mode)) fail("failed to read file as text at path: ", path, EISDIR);
  if (!S_ISREG(info.st_mode)) fail("failed to read file as text at path: ", path, EINVAL);
  Bytes content;
  // st_size is only a capacity hint. Reading until read returns 0 also copes with a file whose
  // length changes meanwhile.
  content.reserve(static_cast<size_t>(info.st_size));
  std::uint8_t buffer[1 << 16];
  while (true) {
    const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      fail("failed to read file as text at path: ", path, errno);
    }
    content.insert(content.end(), buffer, buffer + count);
  }
  return content;
}

std::string header_path(const Request& request) {
  // This dereferences payload, so callers must check it first, as write_text_file does.
  const auto& headers = request.payload->headers;
  const auto found = headers.find("path");
  if (found == headers.end() || found->second.empty()) throw CommandError("missing file path");
  std::string path = decode_uri_component(found->second);
  if (!is_valid_utf8(path)) throw CommandError("path is not a valid UTF-8");
  return path;
}

void write_file(const std::string& path, const Bytes& bytes) {
  try {
    replace_file_atomically(path, bytes);
  } catch (const FileWriteError& error) {
    // For example, an open-stage failure reads "failed to open file at path: <path> with error:
    // <system text>".
    const bool opening = error.stage() == FileWriteError::Stage::open;
    throw CommandError((opening ? "failed to open file at path: " : "failed to write bytes to file at path: ") +
                       path + " with error: " + error.what());
  }
}

// What `remove` deletes is the entry itself, even when it is a link, so the
// place of the entry must be allowed as well as what it points to.
std::string entry_location(const bridge::FileScope& scope, std::string given) {
  scope.resolve(given);
  while (given.size() > 1 && given.ends_with('/')) given.pop_back();
  // Trailing slashes are trimmed, leaving a bare "/" intact. Only the parent folder is
  // canonicalised, and the last segment is appended as given, so a link is removed rather than its
  // target: "/n/link/" gives the canonical form of "/n" plus "/link". A parent of "/" adds no
  // extra slash.
  const size_t slash = given.rfind('/');
  const std::string folder = bridge::canonical_path(slash == 0 ? "/" : given.substr(0, slash));
  const std::string location = (folder == "/" ? "" : folder) + given.substr(slash);
  if (!scope.allows(location)) throw CommandError("forbidden path: " + given);
  return location;
}

void remove_entry(const std::string& path) {
  struct stat info {};
  // lstat stops links from being followed. Folders go to rmdir, which removes only empty ones, and
  // everything else goes to unlink.
  if (::lstat(path.c_str(), &info) != 0) fail("failed to remove path: ", path, errno);
  const int result = S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  if (result != 0) fail("failed to remove path: ", path, errno);
}

}  // namespace

FsService::FsService(std::shared_ptr<const bridge::FileScope> scope) : scope_(std::move(scope)) {
  // Shared by the path-based commands; it returns the scope's resolution of the "path" argument.
  const auto path_of = [this](const Request& request) {
    return scope_->resolve(bridge::string_argument(request, "path"));
  };
  define("read_dir", [path_of](const Request& request) { return bridge::Answer(read_dir(path_of(request))); });
  define("stat", [path_of](const Request& request) { return bridge::Answer(stat_path(path_of(request))); });
  define("read_text_file", [path_of](const Request& request) { return bridge::Answer(read_file(path_of(request))); });
  // Any stat failure, including a missing file or a broken link, answers false instead of failing.
  define("exists", [path_of](const Request& request) {
    struct stat info {};
    return bridge::Answer(Json(::stat(path_of(request).c_str(), &info) == 0));
  });
  // remove bypasses path_of and checks the entry's own location instead.
  define("remove", [this](const Request& request) {
    remove_entry(entry_location(*scope_, bridge::string_argument(request, "path")));
    return bridge::Answer(Json(nullptr));
  });
  define("write_text_file", [this](const Request& request) {
    // This check must come before header_path, which dereferences payload.
    if (!request.payload) throw CommandError("unexpected invoke body");
    write_file(scope_->resolve(header_path(request)), request.payload->bytes);
    return bridge::Answer(Json(nullptr));
  });
}

}  // namespace jotlings::services
