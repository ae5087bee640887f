/*
 * Exercises the fs service through a real dispatcher whose permission table admits one window and
 * page origin, with the file scope rooted at a temporary home folder. Each test lays out files
 * with the temporary folder and standard filesystem calls. It then sends a command, either as JSON
 * arguments or, for writes, as a raw body with path headers, and checks the answer as JSON, as
 * bytes or as exact failure text. The cases cover one-level listings and the cleanup of stale
 * write temporaries, stat through links, error messages, scope refusals for hidden and outside
 * paths, byte-exact writes, removal, and malformed arguments.
 */
#include "services/fs_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "bridge/dispatcher.h"
#include "testing/temporary_folder.h"

namespace jotlings::services {
namespace {

namespace fs = std::filesystem;
using bridge::Answer;
using bridge::Bytes;
using bridge::Json;

// Drives the real fs service through the dispatcher, with a temporary home.
class FsServiceTest : public ::testing::Test {
 protected:
  // Members initialize in declaration order, so root_ exists before scope_ is rooted inside it.
  FsServiceTest()
      : scope_(std::make_shared<bridge::FileScope>(root_ / "home")),
        dispatcher_(bridge::PermissionTable::for_main_window("main", "jotlings://localhost")) {
    // Creates home and home/notes, so commands on notes() find a real folder even in tests that
    // write no file.
    fs::create_directories(root_ / "home/notes");
    dispatcher_.add_service("fs", std::make_shared<FsService>(scope_));
  }

  // Plain commands carry JSON arguments, and every request uses kCaller, the window and origin the
  // permission table admits.
  Answer send(const std::string& command, Json args) { return send_request({{"fs", command}, kCaller, std::move(args)}); }

  // write_text_file takes its content as a raw body, with the still-encoded path and empty options
  // passed as header pairs rather than JSON arguments.
  Answer write(const std::string& encoded_path, const Bytes& bytes) {
    bridge::Request request{{"fs", "write_text_file"}, kCaller};
    request.payload = bridge::RawPayload{bytes, {{"path", encoded_path}, {"options", "{}"}}};
    return send_request(request);
  }

  Answer send_request(const bridge::Request& request) {
    std::optional<Answer> answer;
    // The tests rely on the callback having run before dispatch returns.
    dispatcher_.dispatch(request, [&](Answer a) { answer = std::move(a); });
    return *answer;
  }

  // A success yields a marker text that matches no expected message, so it shows up as a mismatch.
  static std::string error_of(const Answer& answer) {
    const auto* failure = std::get_if<bridge::Failure>(&answer);
    return failure ? failure->message : "<no failure>";
  }
  static Json json_of(const Answer& answer) {
    // An unexpected failure is recorded without stopping the test, and null JSON is returned.
    if (const auto* failure = std::get_if<bridge::Failure>(&answer)) ADD_FAILURE() << failure->message;
    const auto* json = std::get_if<Json>(&answer);
    return json ? *json : Json();
  }

  std::string notes() { return root_ / "home/notes"; }

  // These are the same label and origin given to for_main_window, so every request passes the
  // permission check.
  static inline const bridge::Caller kCaller{"main", "jotlings://localhost"};
  testing::TemporaryFolder root_;
  std::shared_ptr<bridge::FileScope> scope_;
  bridge::Dispatcher dispatcher_;
};

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST_F(FsServiceTest, ReadDirListsOneLevelWithKindsAndModificationTimes) {
  root_.write("home/notes/2024-01-01 A.md", "a");
  root_.write("home/notes/sub/deeper.md", "x");
  fs::create_symlink(notes() + "/2024-01-01 A.md", notes() + "/link.md");
  const std::string bad_name = notes() + "/bad\xff.md";
  root_.write("home/notes/bad\xff.md", "x");

  std::map<std::string, Json> entries;
  // Entries are keyed by name, so a count of three shows that nothing under sub and nothing for
  // the non-UTF-8 name was listed.
  for (const Json& entry : json_of(send("read_dir", {{"path", notes()}}))) entries[entry["name"]] = entry;
  ASSERT_EQ(entries.size(), 3u) << "no nested entries, no name that is not UTF-8";
  const auto kinds = [&](const std::string& name) {
    const Json& e = entries.at(name);
    return std::tuple(e["isFile"].get<bool>(), e["isDirectory"].get<bool>(), e["isSymlink"].get<bool>());
  };
  EXPECT_EQ(kinds("2024-01-01 A.md"), std::tuple(true, false, false));
  EXPECT_EQ(kinds("sub"), std::tuple(false, true, false));
  EXPECT_EQ(kinds("link.md"), std::tuple(false, false, true)) << "a link is listed as a link";
  // lstat reads the file's own time, and mtime is in whole milliseconds: for example, 5 s and
  // 123,456,789 ns give 5 × 1000 + 123 = 5123.
  struct stat info {};
  ::lstat((notes() + "/2024-01-01 A.md").c_str(), &info);
  EXPECT_EQ(entries["2024-01-01 A.md"]["mtime"], info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1'000'000);
}

TEST_F(FsServiceTest, ReadDirRemovesOnlyStaleTemporaryFilesOfInterruptedWrites) {
  // Of these three dotted names, two are shaped like a write's temporary and one only contains the
  // marker; only the aged temporary should go.
  const std::string stale = root_.write("home/notes/.a.md.jotlings-tmp-Ab12Cd", "half");
  const std::string fresh = root_.write("home/notes/.b.md.jotlings-tmp-Ef34Gh", "half");
  const std::string user_file = root_.write("home/notes/.jotlings-tmp-notes", "mine");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(stale, old);
  fs::last_write_time(user_file, old);
  // Cleanup is a side effect of listing, and json_of only makes sure the listing itself did not
  // fail.
  json_of(send("read_dir", {{"path", notes()}}));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(user_file));
}

TEST_F(FsServiceTest, StatDescribesWhatALinkPointsTo) {
  root_.write("home/notes/a.md", "12345");
  fs::create_symlink(notes() + "/a.md", notes() + "/link.md");
  // stat follows the link, so size is the target's five bytes and isSymlink is false.
  const Json info = json_of(send("stat", {{"path", notes() + "/link.md"}}));
  EXPECT_TRUE(info["isFile"]);
  EXPECT_FALSE(info["isSymlink"]);
  EXPECT_EQ(info["size"], 5);
  EXPECT_FALSE(info["readonly"]);
  for (const char* field : {"mtime", "atime", "dev", "ino", "mode", "nlink", "uid", "gid", "rdev", "blksize", "blocks"}) {
    EXPECT_TRUE(info[field].is_number()) << field;
  }
  // birthtime may be null where the file system reports no creation time.
  EXPECT_TRUE(info["birthtime"].is_number() || info["birthtime"].is_null());
}

TEST_F(FsServiceTest, FailuresCarryTheResolvedPathAndTheSystemText) {
  const std::string missing = notes() + "/missing.md";
  root_.write("home/notes/full/x.md", "x");
  struct Case {
    const char* command;
    std::string path;
    std::string error;
  };
  // Failures carry the path as sent, which is already canonical here. Hidden and outside paths are
  // refused by the scope with no system text, even though .hidden.md does not exist.
  for (const auto& c : {
           Case{"read_dir", missing, "failed to read directory at path: " + missing + " with error: No such file or directory"},
           Case{"stat", missing, "failed to get metadata of path: " + missing + " with error: No such file or directory"},
           Case{"read_text_file", missing, "failed to open file at path: " + missing + " with error: No such file or directory"},
           Case{"read_text_file", notes(), "failed to read file as text at path: " + notes() + " with error: Is a directory"},
           Case{"remove", missing, "failed to remove path: " + missing + " with error: No such file or directory"},
           Case{"remove", notes() + "/full", "failed to remove path: " + notes() + "/full with error: Directory not empty"},
           Case{"exists", notes() + "/.hidden.md", "forbidden path: " + notes() + "/.hidden.md"},
           Case{"read_text_file", "/etc/passwd", "forbidden path: /etc/passwd"},
       }) {
    EXPECT_EQ(error_of(send(c.command, {{"path", c.path}})), c.error) << c.command << " " << c.path;
  }
}

TEST_F(FsServiceTest, ExistsAnswersForPathsInScope) {
  root_.write("home/notes/a.md", "a");
  EXPECT_EQ(json_of(send("exists", {{"path", notes() + "/a.md"}})), true);
  // A missing file in scope answers false rather than failing, and a folder answers true.
  EXPECT_EQ(json_of(send("exists", {{"path", notes() + "/b.md"}})), false);
  EXPECT_EQ(json_of(send("exists", {{"path", notes()}})), true);
}

TEST_F(FsServiceTest, WriteCreatesAndReplacesWholeAndBytesPassThroughUntouched) {
  const std::string file = notes() + "/2024-01-01 Note.md";
  // Each write replaces the whole file: first 10,000 bytes, then ten, then none. An empty body
  // leaves an empty file rather than failing.
  EXPECT_EQ(json_of(write(file, bytes_of(std::string(10000, 'x')))), nullptr);
  // These bytes need not form valid text and include a zero byte and a CR LF pair; read_text_file
  // must return them unchanged as raw bytes.
  Bytes odd = {0xEF, 0xBB, 0xBF, 'a', 0x00, 0xFF, 0xC3, 0x28, '\r', '\n'};
  EXPECT_EQ(json_of(write(file, odd)), nullptr);
  EXPECT_EQ(std::get<Bytes>(send("read_text_file", {{"path", file}})), odd);
  EXPECT_EQ(json_of(write(file, {})), nullptr);
  EXPECT_EQ(testing::read_whole_file(file), "");
}

TEST_F(FsServiceTest, WriteDecodesTheHeaderPathAndRejectsBadHeaders) {
  // The header path is percent-decoded before use, and the file then exists under its decoded
  // name.
  EXPECT_EQ(json_of(write("%2F" + (root_ / "home/notes").substr(1) + "%2F%C3%A9t%C3%A9%20%7C%20x.md", bytes_of("e"))),
            nullptr);
  EXPECT_EQ(testing::read_whole_file(notes() + "/été | x.md"), "e");

  // Here the path comes as JSON arguments with no raw body, which write_text_file refuses.
  bridge::Request no_body{{"fs", "write_text_file"}, kCaller, {{"path", notes() + "/x.md"}}};
  EXPECT_EQ(error_of(send_request(no_body)), "unexpected invoke body");
  bridge::Request no_path{{"fs", "write_text_file"}, kCaller};
  no_path.payload = bridge::RawPayload{bytes_of("x"), {}};
  EXPECT_EQ(error_of(send_request(no_path)), "missing file path");
  // The decoded path is rejected when it is not valid UTF-8 or when it holds a NUL.
  EXPECT_EQ(error_of(write(notes() + "/%FF.md", bytes_of("x"))), "path is not a valid UTF-8");
  EXPECT_EQ(error_of(write(notes() + "/a%00b.md", bytes_of("x"))), "path contains a NUL character");
  EXPECT_EQ(error_of(write(notes() + "/" + std::string(300, 'n') + ".md", bytes_of("x"))),
            "failed to open file at path: " + notes() + "/" + std::string(300, 'n') + ".md with error: File name too long");
  EXPECT_EQ(error_of(write(notes(), bytes_of("x"))),
            "failed to open file at path: " + notes() + " with error: Is a directory");
  // Only the one successful file remains, so none of the refused writes left a temporary or
  // partial file in notes.
  EXPECT_EQ(std::distance(fs::directory_iterator(notes()), fs::directory_iterator()), 1) << "nothing was left behind";
}

TEST_F(FsServiceTest, WriteThroughALinkReplacesTheTargetAndKeepsTheLink) {
  const std::string target = root_.write("home/notes/real.md", "old");
  // Unusual permission bits on the target let the test show that a write keeps them.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, notes() + "/link.md");
  EXPECT_EQ(json_of(write(notes() + "/link.md", bytes_of("new"))), nullptr);
  EXPECT_TRUE(fs::is_symlink(notes() + "/link.md"));
  EXPECT_EQ(testing::read_whole_file(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FsServiceTest, RemoveDeletesFilesEmptyFoldersAndLinksThemselves) {
  const std::string target = root_.write("home/notes/a.md", "a");
  fs::create_symlink(target, notes() + "/link.md");
  fs::create_directory(notes() + "/empty");
  for (const std::string& path : std::vector<std::string>{notes() + "/link.md", notes() + "/empty"}) {
    EXPECT_EQ(json_of(send("remove", {{"path", path}})), nullptr);
    // symlink_status looks at the path itself, whereas plain exists would follow the link to the
    // surviving target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  }
  EXPECT_TRUE(fs::exists(target)) << "removing a link keeps what it points to";
  EXPECT_EQ(json_of(send("remove", {{"path", target}})), nullptr);
  EXPECT_FALSE(fs::exists(target));
}

// The scope refuses the hidden name itself, whatever the link points to, and the link is left in
// place.
TEST_F(FsServiceTest, AHiddenLinkCannotBeRemovedEvenWhenItPointsIntoScope) {
  const std::string target = root_.write("home/notes/a.md", "a");
  fs::create_symlink(target, notes() + "/.link");
  EXPECT_EQ(error_of(send("remove", {{"path", notes() + "/.link"}})), "forbidden path: " + notes() + "/.link");
  EXPECT_TRUE(fs::is_symlink(notes() + "/.link"));
}

TEST_F(FsServiceTest, AFolderRemovedWhileInUseGivesAClearError) {
  root_.write("home/notes/a.md", "a");
  // The notes folder vanishes between commands, and both commands then report the system error for
  // the path.
  fs::remove_all(notes());
  EXPECT_EQ(error_of(send("read_dir", {{"path", notes()}})),
            "failed to read directory at path: " + notes() + " with error: No such file or directory");
  EXPECT_EQ(error_of(write(notes() + "/a.md", bytes_of("x"))),
            "failed to open file at path: " + notes() + "/a.md with error: No such file or directory");
}

TEST_F(FsServiceTest, ArgumentsOfAnyShapeAreRejectedWithoutHarm) {
  const std::string keep = root_.write("home/notes/keep.md", "keep");
  // The list covers non-string JSON, empty and relative paths, the root folder, 100,000 slashes
  // and an embedded NUL, and each must fail for every command.
  const std::vector<Json> odd_paths = {nullptr, 1, -1, Json::array(), Json::object(), "", "relative/a.md", "/",
                                       std::string(100000, '/'), std::string("/\0", 3)};
  for (const char* command : {"read_dir", "stat", "read_text_file", "remove", "exists"}) {
    for (const Json& path : odd_paths) {
      EXPECT_TRUE(std::holds_alternative<bridge::Failure>(send(command, {{"path", path}})))
          << command << " " << path.dump().substr(0, 40);
    }
    // Arguments given as an array instead of an object must fail too.
    EXPECT_TRUE(std::holds_alternative<bridge::Failure>(send(command, Json::array({notes()}))));
  }
  // An untouched keep.md shows that no odd argument led any command to harm an existing file.
  EXPECT_EQ(testing::read_whole_file(keep), "keep");
}

TEST_F(FsServiceTest, NamedPipesAreRefusedInsteadOfBlocking) {
  // Opening a named pipe for reading would wait for a writer, so the service must refuse it with
  // the system's Invalid argument instead.
  ASSERT_EQ(::mkfifo((notes() + "/pipe.md").c_str(), 0600), 0);
  EXPECT_EQ(error_of(send("read_text_file", {{"path", notes() + "/pipe.md"}})),
            "failed to read file as text at path: " + notes() + "/pipe.md with error: Invalid argument");
}

}  // namespace
}  // namespace jotlings::services
