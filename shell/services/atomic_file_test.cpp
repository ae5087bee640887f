/*
 * Checks replace_file_atomically on an existing file and on a new one, and checks the naming and
 * age rules of is_stale_temporary.
 */
#include "services/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/temporary_folder.h"

namespace jotlings::services {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(AtomicFile, ReplacesWholeKeepsPermissionsAndLeavesNoTemporaryFile) {
  testing::TemporaryFolder root;
  // Replacing 5000 bytes with 5 shows that no part of the old content is kept. The 0604
  // permissions must survive, and only the one file may remain in the folder.
  const std::string file = root.write("a.md", std::string(5000, 'o'));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  replace_file_atomically(file, bytes("short"));
  EXPECT_EQ(testing::read_whole_file(file), "short");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, NewFilesGetTheUsualPermissions) {
  testing::TemporaryFolder root;
  // Umask 022 turns the default 0666 into 0644. The previous mask is restored afterwards.
  const mode_t mask = ::umask(022);
  replace_file_atomically(root / "new.md", bytes("n"));
  ::umask(mask);
  EXPECT_EQ(fs::status(root / "new.md").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(AtomicFile, RecognisesOnlyOldTemporaryFilesOfItsOwnNaming) {
  const auto now = std::chrono::system_clock::now();
  const auto old = now - std::chrono::hours(1);
  EXPECT_TRUE(is_stale_temporary(".a.md.jotlings-tmp-x1Y2z3", old, now));
  // This fails on age, the next case on the missing leading dot, and the last on having five
  // characters after the marker instead of six.
  EXPECT_FALSE(is_stale_temporary(".a.md.jotlings-tmp-x1Y2z3", now, now));
  EXPECT_FALSE(is_stale_temporary("a.md.jotlings-tmp-x1Y2z3", old, now));
  EXPECT_FALSE(is_stale_temporary(".a.md.jotlings-tmp-notes", old, now));
}

}  // namespace
}  // namespace jotlings::services
