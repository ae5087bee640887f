/*
 * Tests the window-state keeper and parse_window_records against real files in a temporary folder.
 * A keeper on a file path is asked for restore plans, fed window observations and written out. A
 * second keeper on the same file then reads the records back, so what was kept can be checked.
 */
#include "services/window_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/temporary_folder.h"

namespace jotlings::services {
namespace {

const std::vector<ScreenArea> kOneScreen = {{0, 0, 1920, 1080}};
// The last two values become prev_x and prev_y of a new record, which is why the expected records
// carry 10 and 20.
const WindowObservation kDefaultWindow{1200, 800, 10, 20};

TEST(WindowState, RecordsSurviveAWriteAndAFreshRead) {
  testing::TemporaryFolder root;
  const auto file = root.path() / "app/.window-state.json";
  {
    WindowStateKeeper keeper(file);
    EXPECT_EQ(keeper.restore_plan("main", kOneScreen, kDefaultWindow), std::nullopt) << "first start";
    keeper.window_moved_or_resized("main", {900, 600, 100, 50}, false);
    keeper.window_closing("main", {900, 600, 100, 50, true});
    keeper.write();
  }
  // The file is JSON indented by two spaces per level, with each window's name as a top-level key.
  EXPECT_TRUE(testing::read_whole_file(file).starts_with("{\n  \"main\": {\n    \""));
  WindowStateKeeper again(file);
  // Fields follow the file's keys in order: width, height, x, y, prev_x, prev_y, maximized,
  // visible, decorated, fullscreen.
  const WindowRecord expected{900, 600, 100, 50, 10, 20, true, true, true, false};
  EXPECT_EQ(again.record("main"), expected);
  const auto plan = again.restore_plan("main", kOneScreen, kDefaultWindow);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->width, 900);
  EXPECT_EQ(plan->position, std::optional(std::pair(100, 50)));
  EXPECT_TRUE(plan->maximized);
}

TEST(WindowState, APositionOnNoConnectedScreenIsNotApplied) {
  testing::TemporaryFolder root;
  const auto file = root.write(".window-state.json",
                               R"({"main": {"width": 700, "height": 500, "x": 3000, "y": 40, "prev_x": 0,
                                   "prev_y": 0, "maximized": false, "visible": true, "decorated": true,
                                   "fullscreen": false}})");
  WindowStateKeeper keeper(file);
  // The saved x of 3000 lies beyond the single 1920-wide screen, so the position is dropped while
  // the size is kept.
  const auto plan = keeper.restore_plan("main", kOneScreen, kDefaultWindow);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->position, std::nullopt);
  EXPECT_EQ(std::pair(plan->width, plan->height), std::pair(700, 500)) << "the size still is";
  const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
  // The second screen spans x from 1920 to 3840, so 3000 falls on it and the saved position is
  // applied again.
  EXPECT_EQ(keeper.restore_plan("main", two, kDefaultWindow)->position, std::optional(std::pair(3000, 40)));
}

TEST(WindowState, AMaximizedOrFullScreenWindowKeepsItsLastNormalGeometry) {
  testing::TemporaryFolder root;
  WindowStateKeeper keeper(root.path() / "w.json");
  // Asking for a plan with no record yet seeds one from the default window, so the later events
  // have a record to update.
  keeper.restore_plan("main", kOneScreen, kDefaultWindow);
  keeper.window_moved_or_resized("main", {1000, 700, 30, 40}, false);
  keeper.window_moved_or_resized("main", {1920, 1050, 0, 0, true}, false);
  keeper.window_moved_or_resized("main", {1920, 1080, 0, 0, false, false, true}, false);
  keeper.window_moved_or_resized("main", {1, 1, 0, 0, false, true}, false);
  keeper.window_moved_or_resized("main", {640, 480, 5, 5}, true);
  keeper.window_closing("main", {1920, 1050, 0, 0, true});
  const auto record = keeper.record("main");
  ASSERT_TRUE(record);
  // Only the first plain observation sets the geometry; none of the later events changes 1000x700
  // at 30,40, while the closing one still sets maximized.
  EXPECT_EQ(std::tuple(record->width, record->height, record->x, record->y), std::tuple(1000, 700, 30, 40));
  EXPECT_EQ(std::pair(record->prev_x, record->prev_y), std::pair(10, 20));
  EXPECT_TRUE(record->maximized);
}

TEST(WindowState, DamagedFilesAndEntriesAreIgnored) {
  for (const char* text : {"", "{", "[]", "{\"main\": 3}", "{\"main\": {\"width\": \"wide\", \"height\": 1, \"x\": 0, \"y\": 0}}",
                           "{\"main\": {\"width\": -5, \"height\": 1, \"x\": 0, \"y\": 0}}"}) {
    // Empty, truncated, non-object, non-numeric and negative input all yield no records at all.
    EXPECT_TRUE(parse_window_records(text).empty()) << text;
  }
  const auto partial = parse_window_records(R"({"main": {"width": 5, "height": 6, "x": 1, "y": 2}, "other": 1})");
  ASSERT_EQ(partial.size(), 1u);
  // The damaged sibling entry is dropped without losing main, and a missing prev_x falls back to
  // x.
  EXPECT_EQ(partial.at("main").prev_x, 1);
}

TEST(WindowState, WritingIntoAnUnwritablePlaceKeepsTheRecords) {
  testing::TemporaryFolder root;
  // A plain file named blocker stands where the parent folder must go, so write fails yet the
  // in-memory record stays.
  root.write("blocker", "a file where the folder should be");
  WindowStateKeeper keeper(root.path() / "blocker/.window-state.json");
  keeper.restore_plan("main", kOneScreen, kDefaultWindow);
  keeper.write();
  EXPECT_TRUE(keeper.record("main"));
}

}  // namespace
}  // namespace jotlings::services
