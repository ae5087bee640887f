/*
 * Checks glob_matches against a table of pattern, path and expected result, grouped by rule. Also
 * checks that escape_glob turns an awkward folder name into a pattern that matches only that
 * folder and still accepts further components.
 */
#include "bridge/path_glob.h"

#include <gtest/gtest.h>

#include <ostream>

namespace jotlings::bridge {
namespace {

struct GlobCase {
  const char* pattern;
  const char* path;
  bool matches;
};

// Lets the test framework name each parameter case by its pattern and path instead of by raw
// bytes.
void PrintTo(const GlobCase& c, std::ostream* out) { *out << c.pattern << " ~ " << c.path; }

class GlobMatching : public ::testing::TestWithParam<GlobCase> {};

TEST_P(GlobMatching, FollowsTheComponentRules) {
  const auto& c = GetParam();
  // The streamed text repeats the pattern and the path, so a failing case can be found in the
  // output.
  EXPECT_EQ(glob_matches(c.pattern, c.path), c.matches) << c.pattern << " against " << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobMatching,
    ::testing::Values(
        // "**" spans any number of whole components, also none.
        GlobCase{"/home/u/**", "/home/u", true}, GlobCase{"/home/u/**", "/home/u/a/b/c.md", true},
        GlobCase{"/home/u/**", "/home/user/a", false}, GlobCase{"/home/**/c.md", "/home/u/a/c.md", true},
        // "*" stays inside one component.
        GlobCase{"/home/u/*", "/home/u/notes", true}, GlobCase{"/home/u/*", "/home/u/notes/a.md", false},
        GlobCase{"/home/u/*", "/home/u", false}, GlobCase{"/home/u/*.md", "/home/u/a.md", true},
        GlobCase{"/home/u/*.md", "/home/u/a.txt", false}, GlobCase{"/home/u/a?c", "/home/u/abc", true},
        // No wildcard matches a hidden component; a spelled-out dot does.
        GlobCase{"/home/u/**", "/home/u/.ssh", false}, GlobCase{"/home/u/**", "/home/u/.ssh/id", false},
        GlobCase{"/home/u/**", "/home/u/notes/.secret.md", false}, GlobCase{"/home/u/*", "/home/u/.x", false},
        GlobCase{"/home/u/?x", "/home/u/.x", false}, GlobCase{"/home/u/.config/**", "/home/u/.config/a", true},
        GlobCase{"/home/u/**", "/home/u/a.b/c", true},
        // Letter case does not matter.
        GlobCase{"/home/u/**", "/HOME/U/Notes", true}, GlobCase{"/home/u/Notes/*", "/home/u/notes/A.md", true},
        // Escaped wildcards are literal.
        GlobCase{"/home/u/a\\*b/*", "/home/u/a*b/x", true}, GlobCase{"/home/u/a\\*b/*", "/home/u/axxb/x", false},
        // Relative text never matches.
        GlobCase{"/home/u/**", "home/u/x", false}));

TEST(EscapeGlob, MakesAnyPathMatchOnlyItself) {
  // The folder holds every character the tokenizer treats specially, plus brackets, which are
  // plain characters to this matcher.
  const std::string folder = "/mnt/odd*name?[x]\\y";
  EXPECT_TRUE(glob_matches(escape_glob(folder), folder));
  // The path has the same shape but different characters where the wildcards stood, so only
  // escaping stops "*" and "?" from matching them.
  EXPECT_FALSE(glob_matches(escape_glob(folder), "/mnt/oddXnameZ[x]\\y"));
  // The escaped prefix still combines with a real wildcard component appended after it.
  EXPECT_TRUE(glob_matches(escape_glob(folder) + "/*", folder + "/note.md"));
}

}  // namespace
}  // namespace jotlings::bridge
