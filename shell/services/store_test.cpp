/*
 * Exercises the store group end to end through a dispatcher with a main-window permission table, a
 * manual scheduler whose advance fires due timers, and a temporary shell folder. The tests cover
 * timer coalescing, writes at exit and on close, the exact file format, get's presence flag, one
 * store per path, recovery from damaged files, path confinement and argument errors.
 */
#include "services/store_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

#include "bridge/dispatcher.h"
#include "services/shell_folder.h"
#include "testing/manual_scheduler.h"
#include "testing/temporary_folder.h"

namespace jotlings::services {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bridge::Answer;
using bridge::Json;

class StoreTest : public ::testing::Test {
 protected:
  // The store and resources groups share one ResourceTable, so a store closed through resources is
  // no longer found by store commands.
  StoreTest()
      : folder_(shell_folder(root_.path())),
        resources_(std::make_shared<ResourceTable>()),
        store_(std::make_shared<StoreService>(folder_, resources_, scheduler_)),
        dispatcher_(bridge::PermissionTable::for_main_window("main", "jotlings://localhost")) {
    dispatcher_.add_service("store", store_);
    dispatcher_.add_service("resources", std::make_shared<ResourcesService>(resources_));
  }

  // Assumes the dispatcher answers before dispatch returns; otherwise *answer would be empty.
  Answer send(const std::string& group, const std::string& command, Json args) {
    std::optional<Answer> answer;
    dispatcher_.dispatch({{group, command}, {"main", "jotlings://localhost"}, std::move(args)},
                         [&](Answer a) { answer = std::move(a); });
    return *answer;
  }
  // Records a test failure with the message when the command fails instead of succeeding.
  Json ok(const std::string& command, Json args, const std::string& group = "store") {
    const Answer answer = send(group, command, std::move(args));
    if (const auto* failure = std::get_if<bridge::Failure>(&answer)) ADD_FAILURE() << failure->message;
    return std::get<Json>(answer);
  }
  std::string error(const std::string& command, Json args) {
    return std::get<bridge::Failure>(send("store", command, std::move(args))).message;
  }

  // Uses the 100 ms delay and no defaults, so config.json does not exist until the first save.
  Json load() {
    return ok("load", {{"path", "config.json"}, {"options", {{"autoSave", true}, {"defaults", Json::object()}}}});
  }
  fs::path config() const { return folder_ / "config.json"; }
  // Counts replacements of the file by its inode, which every atomic save changes.
  std::optional<ino_t> inode() const {
    struct stat info {};
    return ::stat(config().c_str(), &info) == 0 ? std::optional(info.st_ino) : std::nullopt;
  }

  testing::TemporaryFolder root_;
  fs::path folder_;
  testing::ManualScheduler scheduler_;
  std::shared_ptr<ResourceTable> resources_;
  std::shared_ptr<StoreService> store_;
  bridge::Dispatcher dispatcher_;
};

// Timeline: a set at 0 ms arms a timer for 100; a set at 50 moves it to 150; at 149 nothing is
// written; at 150 one write holds both keys. The inode then stays the same for a second and no
// task remains.
TEST_F(StoreTest, SetsFiftyMillisecondsApartAreWrittenOnceAHundredAfterTheLast) {
  const Json rid = load();
  ok("set", {{"rid", rid}, {"key", "leftPanelWidth"}, {"value", 300}});
  scheduler_.advance(50ms);
  ok("set", {{"rid", rid}, {"key", "lastFolderPath"}, {"value", "/home/u/notes"}});
  scheduler_.advance(99ms);
  EXPECT_FALSE(fs::exists(config())) << "the first timer was pushed back";
  scheduler_.advance(1ms);
  ASSERT_TRUE(fs::exists(config()));
  EXPECT_EQ(Json::parse(testing::read_whole_file(config())),
            Json({{"leftPanelWidth", 300}, {"lastFolderPath", "/home/u/notes"}}));
  const auto written = inode();
  scheduler_.advance(1s);
  EXPECT_EQ(inode(), written) << "written once";
  EXPECT_EQ(scheduler_.pending(), 0u);
}

// save_all runs inside the 100 ms delay, with the timer still pending, and the file must already
// hold the change.
TEST_F(StoreTest, ExitInsideTheDelayStillWrites) {
  ok("set", {{"rid", load()}, {"key", "editorSize"}, {"value", {{"width", 600}}}});
  store_->save_all();
  EXPECT_EQ(Json::parse(testing::read_whole_file(config()))["editorSize"]["width"], 600);
}

// The exact text: two-space indentation and no trailing newline.
TEST_F(StoreTest, FileIsAnObjectWithTwoSpaceIndentation) {
  ok("set", {{"rid", load()}, {"key", "k"}, {"value", Json::array({1})}});
  store_->save_all();
  EXPECT_EQ(testing::read_whole_file(config()), "{\n  \"k\": [\n    1\n  ]\n}");
}

TEST_F(StoreTest, GetAnswersTheValueAndWhetherTheKeyIsPresent) {
  const Json rid = load();
  EXPECT_EQ(ok("get", {{"rid", rid}, {"key", "recentFolders"}}), Json::array({nullptr, false}));
  ok("set", {{"rid", rid}, {"key", "recentFolders"}, {"value", Json::array()}});
  EXPECT_EQ(ok("get", {{"rid", rid}, {"key", "recentFolders"}}), Json::array({Json::array(), true}));
  ok("set", {{"rid", rid}, {"key", "n"}, {"value", nullptr}});
  EXPECT_EQ(ok("get", {{"rid", rid}, {"key", "n"}}), Json::array({nullptr, true}));
}

// The file's a and b win over the defaults' b, and c comes from the defaults; after reset only the
// default keys remain, and delete answers whether the key was there.
TEST_F(StoreTest, LoadingTheSamePathGivesTheSameStoreAndTheFileOverTheDefaults) {
  fs::create_directories(folder_);
  std::ofstream(config()) << R"({"a": 1, "b": 2})";
  const Json rid = ok("load", {{"path", "config.json"}, {"options", {{"defaults", {{"b", 0}, {"c", 3}}}}}});
  EXPECT_EQ(ok("load", {{"path", (folder_ / "config.json").string()}}), rid);
  EXPECT_EQ(ok("get_store", {{"path", "config.json"}}), rid);
  EXPECT_EQ(ok("entries", {{"rid", rid}}), Json::parse(R"([["a",1],["b",2],["c",3]])"));
  ok("reset", {{"rid", rid}});
  EXPECT_EQ(ok("keys", {{"rid", rid}}), Json::parse(R"(["b","c"])"));
  EXPECT_EQ(ok("delete", {{"rid", rid}, {"key", "c"}}), true);
  EXPECT_EQ(ok("has", {{"rid", rid}, {"key", "c"}}), false);
  EXPECT_EQ(ok("length", {{"rid", rid}}), 1);
}

TEST_F(StoreTest, ADamagedOrForeignFileGivesDefaultsAndIsReplacedByTheFirstChange) {
  // A cut-off object, a JSON value that is not an object, and bytes that are not UTF-8.
  for (const char* damaged : {"{\"recentFolders\": [", "[1, 2]", "\xff\xfe"}) {
    fs::create_directories(folder_);
    std::ofstream(config(), std::ios::trunc) << damaged;
    const Json rid = ok("load", {{"path", "config.json"}, {"options", {{"createNew", false}}}});
    EXPECT_EQ(ok("length", {{"rid", rid}}), 0) << damaged;
    ok("set", {{"rid", rid}, {"key", "leftPanelWidth"}, {"value", 280}});
    scheduler_.advance(100ms);
    EXPECT_EQ(Json::parse(testing::read_whole_file(config())), Json({{"leftPanelWidth", 280}}));
    // Needed: otherwise the next load would return this same store without reading the newly
    // damaged file.
    ok("close", {{"rid", rid}}, "resources");
  }
}

// Closing through the resources group writes the pending change; afterwards both the path and the
// rid are forgotten.
TEST_F(StoreTest, ClosingAStoreWritesAPendingChangeAndForgetsIt) {
  const Json rid = load();
  ok("set", {{"rid", rid}, {"key", "k"}, {"value", 1}});
  ok("close", {{"rid", rid}}, "resources");
  EXPECT_TRUE(fs::exists(config()));
  EXPECT_EQ(ok("get_store", {{"path", "config.json"}}), nullptr);
  EXPECT_EQ(error("get", {{"rid", rid}, {"key", "k"}}), "resource id " + rid.dump() + " is invalid");
}

// With autoSave false no timer writes and only save does; a delay of 0 writes during set itself.
TEST_F(StoreTest, AutoSaveSettings) {
  const Json off = ok("load", {{"path", "off.json"}, {"options", {{"autoSave", false}}}});
  ok("set", {{"rid", off}, {"key", "k"}, {"value", 1}});
  scheduler_.advance(1s);
  EXPECT_FALSE(fs::exists(folder_ / "off.json"));
  ok("save", {{"rid", off}});
  EXPECT_TRUE(fs::exists(folder_ / "off.json"));

  const Json now = ok("load", {{"path", "now.json"}, {"options", {{"autoSave", 0}}}});
  ok("set", {{"rid", now}, {"key", "k"}, {"value", 1}});
  EXPECT_TRUE(fs::exists(folder_ / "now.json")) << "a delay of 0 saves at once";
}

// Parent escapes, absolute paths outside the folder, hidden names, an empty path and a hidden
// folder are refused; an absolute path inside the folder is accepted.
TEST_F(StoreTest, StorePathsStayInsideTheShellFolder) {
  for (const std::string& path : std::vector<std::string>{"../escape.json", "/etc/x.json", (root_ / "elsewhere.json"), ".window-state.json",
                                 "sub/../../x.json", "", "a/.hidden/x.json"}) {
    EXPECT_EQ(error("load", {{"path", path}}), "store path not allowed: " + path);
  }
  EXPECT_TRUE(ok("load", {{"path", (folder_ / "nested/ok.json").string()}}).is_number());
}

TEST_F(StoreTest, BadArgumentsAreRejected) {
  const Json rid = load();
  EXPECT_EQ(error("load", {{"path", "x.json"}, {"options", {{"autoSave", "soon"}}}}),
            "invalid option `autoSave`: expected true, false or a number of milliseconds");
  EXPECT_EQ(error("load", {{"path", "x.json"}, {"options", {{"defaults", 1}}}}), "invalid option `defaults`: expected an object");
  EXPECT_EQ(error("load", {{"path", "x.json"}, {"options", {{"serializeFnName", "f"}}}}),
            "option `serializeFnName` is not supported: stores are plain JSON files");
  EXPECT_EQ(error("set", {{"rid", rid}, {"key", "k"}}), "missing required argument `value`");
  EXPECT_EQ(error("get", {{"rid", "1"}, {"key", "k"}}), "invalid argument `rid`: expected a non-negative integer");
  EXPECT_EQ(error("get", {{"rid", 99}, {"key", "k"}}), "resource id 99 is invalid");
  // Nothing was changed since load, so no file was written and reload cannot open it.
  EXPECT_EQ(error("reload", {{"rid", rid}}), "failed to reload store: cannot open " + config().string());
}

}  // namespace
}  // namespace jotlings::services
