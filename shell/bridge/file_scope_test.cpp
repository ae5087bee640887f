/*
 * Tests FileScope on a temporary tree with a home folder, an outside folder, hidden entries, and
 * links into a hidden folder, out of home, back into home and to a missing file. Each case calls
 * resolve and compares the rejection text, or its absence. Together they show that matching uses
 * canonical paths, that hidden names are refused unless chosen, that the letter case of the home
 * prefix is ignored, and that wildcards in chosen folders match only themselves.
 */
#include "bridge/file_scope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "bridge/command.h"
#include "testing/temporary_folder.h"

namespace jotlings::bridge {
namespace {

namespace fs = std::filesystem;

// home/ with notes, a hidden folder and file, links in and out; and a folder
// outside home that the user may choose.
class FileScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.write("home/notes/a.md", "a");
    root_.write("home/notes/.secret.md", "s");
    root_.write("home/notes/deep/b.md", "b");
    root_.write("home/.hidden/x.md", "x");
    root_.write("outside/chosen/c.md", "c");
    root_.write("outside/chosen/sub/d.md", "d");
    root_.write("outside/chosen/.e.md", "e");
    fs::create_directory_symlink(root_ / "home/.hidden", root_ / "home/into-hidden");
    fs::create_directory_symlink(root_ / "outside", root_ / "home/out");
    // dangling.md points to a missing file inside .hidden, so its canonical form lands in the
    // hidden folder and must be refused.
    fs::create_symlink(root_ / "home/.hidden/gone.md", root_ / "home/notes/dangling.md");
    fs::create_directory_symlink(root_ / "home/notes", root_ / "outside/back-home");
  }

  // The rejection text, or nothing when allowed.
  std::optional<std::string> rejection(const FileScope& scope, const std::string& path) {
    try {
      scope.resolve(path);
      return std::nullopt;
    } catch (const CommandError& error) {
      return std::string(error.what());
    }
  }

  testing::TemporaryFolder root_;
  std::string home() { return root_ / "home"; }
};

TEST_F(FileScopeTest, HomeAndNonHiddenPathsBeneathItAreAllowed) {
  const FileScope scope(home());
  for (const std::string& path : std::vector<std::string>{home(), home() + "/notes", home() + "/notes/a.md", home() + "/notes/deep/b.md",
                                 home() + "/notes/new-file.md", home() + "/new-folder/new.md", home() + "/",
                                 home() + "/./notes/a.md", home() + "//notes/a.md", root_ / "outside/back-home/a.md"}) {
    EXPECT_EQ(rejection(scope, path), std::nullopt) << path;
  }
}

TEST_F(FileScopeTest, HiddenOutsideAndEscapingLinksAreForbidden) {
  const FileScope scope(home());
  for (const std::string& path : std::vector<std::string>{home() + "/.hidden", home() + "/.hidden/x.md", home() + "/notes/.secret.md",
                                 home() + "/into-hidden/x.md", home() + "/into-hidden/new.md", home() + "/out/chosen/c.md",
                                 home() + "/notes/dangling.md", root_ / "outside/chosen/c.md", "/etc/passwd",
                                 "notes/a.md", ""}) {
    EXPECT_EQ(rejection(scope, path), "forbidden path: " + path) << path;
  }
}

TEST_F(FileScopeTest, LetterCaseOfTheHomePrefixDoesNotMatter) {
  const FileScope scope(home());
  std::string upper = home();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // On a case-sensitive file system the upper-cased path does not exist, so it stays as written
  // and only the pattern match can accept it.
  EXPECT_EQ(rejection(scope, upper + "/NOTES/NEW.MD"), std::nullopt);
}

TEST_F(FileScopeTest, ParentComponentsAreRefusedBeforeAnyScopeTest) {
  const FileScope scope(home());
  // '/..' and a '..' after a real folder are refused too, even when the result would stay inside
  // home.
  for (const std::string& path : std::vector<std::string>{home() + "/../home/notes/a.md", home() + "/notes/..", "../x", "/..",
                                 home() + "/notes/deep/../a.md"}) {
    const auto text = rejection(scope, path);
    ASSERT_TRUE(text) << path;
    EXPECT_TRUE(text->ends_with("cannot traverse directory, rewrite the path without the use of `../`")) << *text;
  }
  EXPECT_EQ(rejection(scope, home() + "/notes/a..b.md"), std::nullopt) << "two dots inside a name are no parent";
}

TEST_F(FileScopeTest, NulAndOverlongPathsAreRejected) {
  const FileScope scope(home());
  // The explicit length of 16 keeps the embedded NUL, where a plain C string would end.
  EXPECT_EQ(rejection(scope, home() + std::string("/notes/a.md\0.txt", 16)), "path contains a NUL character");
  // 5000 characters exceed Linux's PATH_MAX of 4096, so the length check fires before any disk
  // access.
  EXPECT_EQ(rejection(scope, home() + "/" + std::string(5000, 'a')), "path is too long");
}

TEST_F(FileScopeTest, ResolvesLinksToTheCanonicalPath) {
  const FileScope scope(home());
  EXPECT_EQ(scope.resolve(root_ / "outside/back-home/a.md"), root_ / "home/notes/a.md");
  EXPECT_EQ(scope.resolve(home() + "/./notes/new.md"), home() + "/notes/new.md");
}

TEST_F(FileScopeTest, ChosenFolderAddsItselfAndItsDirectEntriesOnly) {
  FileScope scope(home());
  const std::string chosen = root_ / "outside/chosen";
  scope.allow_folder(chosen, false);
  EXPECT_EQ(rejection(scope, chosen), std::nullopt);
  EXPECT_EQ(rejection(scope, chosen + "/c.md"), std::nullopt);
  EXPECT_EQ(rejection(scope, chosen + "/new.md"), std::nullopt);
  // sub itself is a direct entry and so allowed, but its contents are not, because the grant used
  // '*' and not '**'.
  EXPECT_EQ(rejection(scope, chosen + "/sub"), std::nullopt);
  EXPECT_EQ(rejection(scope, chosen + "/sub/d.md"), "forbidden path: " + chosen + "/sub/d.md");
  EXPECT_EQ(rejection(scope, chosen + "/.e.md"), "forbidden path: " + chosen + "/.e.md");
  EXPECT_EQ(rejection(scope, root_ / "outside"), "forbidden path: " + (root_ / "outside"));
}

TEST_F(FileScopeTest, RecursiveChoiceAddsEverythingBeneathAndAChosenHiddenFolderWorks) {
  FileScope scope(home());
  scope.allow_folder(root_ / "outside/chosen", true);
  EXPECT_EQ(rejection(scope, root_ / "outside/chosen/sub/d.md"), std::nullopt);
  scope.allow_folder(home() + "/into-hidden", false);  // chosen through a link: the real folder is granted
  // Granting through the link canonicalises to .hidden, and that explicit pattern admits a hidden
  // folder that the home patterns refuse.
  EXPECT_EQ(rejection(scope, home() + "/.hidden/x.md"), std::nullopt);
}

TEST_F(FileScopeTest, AChosenFolderWithWildcardCharactersGrantsOnlyItself) {
  root_.write("outside/a*/n.md", "n");
  root_.write("outside/ab/n.md", "n");
  FileScope scope(home());
  scope.allow_folder(root_ / "outside/a*", false);
  EXPECT_EQ(rejection(scope, root_ / "outside/a*/n.md"), std::nullopt);
  // The '*' in the folder name is escaped, so the grant does not match 'ab'; the test only checks
  // that some rejection text is present.
  EXPECT_TRUE(rejection(scope, root_ / "outside/ab/n.md"));
}

}  // namespace
}  // namespace jotlings::bridge
