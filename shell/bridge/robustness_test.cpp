// Random input where the page's text meets the bridge: wire messages, path
// patterns and scope checks must answer (or reject) without crashing; the
// sanitized build turns any memory fault into a failure.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bridge/arguments.h"
#include "bridge/dispatcher.h"
#include "bridge/file_scope.h"
#include "bridge/path_glob.h"
#include "bridge/wire_format.h"
#include "testing/temporary_folder.h"

namespace jotlings::bridge {
namespace {

// Draws a length from 0 to max_length inclusive, then picks each character on its own from the
// alphabet.
std::string random_text(std::mt19937& random, std::string_view alphabet, size_t max_length) {
  std::uniform_int_distribution<size_t> length(0, max_length);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text(length(random), ' ');
  for (char& c : text) c = alphabet[pick(random)];
  return text;
}

constexpr std::string_view kPathAlphabet = "/./..*?\\aA\xC3\xA9\xFF\0 ";

TEST(Robustness, ScopeAndPatternsAcceptAnyText) {
  testing::TemporaryFolder root;
  root.write("home/notes/a.md", "a");
  FileScope scope((root.path() / "home").string());
  // A fixed seed makes every run draw the same inputs, so a failure reproduces.
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) {
    const std::string tail = random_text(random, std::string_view(kPathAlphabet.data(), kPathAlphabet.size()), 40);
    try {
      // The random tail may hold "." and ".." pieces, so resolve must canonicalize it or reject it
      // with CommandError.
      const std::string canonical = scope.resolve((root.path() / "home").string() + "/" + tail);
      EXPECT_TRUE(scope.allows(canonical));
      // A canonical result must lie in the scope and contain no "/.", so no dot segment or hidden
      // component survives.
      EXPECT_EQ(canonical.find("/."), std::string::npos) << canonical;
    } catch (const CommandError&) {
    }
    // The result is ignored; the call only has to finish without a fault on arbitrary pattern and
    // path text.
    glob_matches("/" + random_text(random, "*?/a.\\", 12), "/" + tail);
  }
}

TEST(Robustness, WireMessagesOfAnyShapeAreAnsweredOnce) {
  Dispatcher dispatcher(PermissionTable::for_main_window("main", "o"));
  std::mt19937 random(11);
  const std::vector<Json> values = {nullptr, 1, -1, 1.5, "x", "/", Json::array(), Json::object(), true,
                                    std::string(3000, '/')};
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  for (int i = 0; i < 3000; ++i) {
    // Group and command are drawn from letters of real names, so they only sometimes form a listed
    // command. The extra key is random too and only sometimes one that the wire format reads.
    Json message = {{"group", random_text(random, "fsdialogstore-|", 8)}, {"command", random_text(random, "read_dir", 10)}};
    message[random_text(random, "argspayloadheaders", 8)] = values[pick(random)];
    int answers = 0;
    try {
      // A request that gets through must be answered exactly once; a CommandError from parsing or
      // dispatch skips the count check.
      dispatcher.dispatch(request_from_wire(message, {"main", "o"}), [&](Answer) { ++answers; });
      EXPECT_EQ(answers, 1);
    } catch (const CommandError&) {
    }
  }
}

}  // namespace
}  // namespace jotlings::bridge
