/*
 * Keeps each window's size, position and state between runs in one JSON file keyed by window
 * label. The constructor parses the file once; restore_plan either builds a plan from a saved
 * record or seeds the record from the live window; later events keep records current; and write
 * serializes them under the mutex and replaces the file. A missing or damaged file yields no
 * records.
 */
#include "services/window_state.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "services/atomic_file.h"

namespace jotlings::services {
namespace {

using Json = nlohmann::json;

// width, height, x and y must be integers, with a positive size, or the entry is dropped; missing
// prev_x and prev_y fall back to x and y, and a missing or non-boolean flag keeps the WindowRecord
// default.
std::optional<WindowRecord> record_from_json(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  WindowRecord record;
  const auto number = [&](const char* name, int& field) {
    const auto found = value.find(name);
    if (found == value.end() || !found->is_number_integer()) return false;
    field = found->get<int>();
    return true;
  };
  const auto flag = [&](const char* name, bool& field) {
    const auto found = value.find(name);
    if (found != value.end() && found->is_boolean()) field = found->get<bool>();
  };
  if (!number("width", record.width) || !number("height", record.height)) return std::nullopt;
  if (record.width <= 0 || record.height <= 0) return std::nullopt;
  if (!number("x", record.x) || !number("y", record.y)) return std::nullopt;
  if (!number("prev_x", record.prev_x)) record.prev_x = record.x;
  if (!number("prev_y", record.prev_y)) record.prev_y = record.y;
  flag("maximized", record.maximized);
  flag("visible", record.visible);
  flag("decorated", record.decorated);
  flag("fullscreen", record.fullscreen);
  return record;
}

bool is_normal(const WindowObservation& window) {
  return !window.maximized && !window.minimized && !window.fullscreen;
}

}  // namespace

WindowRecords parse_window_records(std::string_view text) {
  // Parsing without exceptions turns invalid JSON, including the empty text of a missing file,
  // into a discarded value and so into no records.
  const Json parsed = Json::parse(text, nullptr, false);
  WindowRecords records;
  if (parsed.is_discarded() || !parsed.is_object()) return records;
  for (const auto& [label, value] : parsed.items()) {
    if (auto record = record_from_json(value)) records.emplace(label, *record);
  }
  return records;
}

std::string format_window_records(const WindowRecords& records) {
  Json document = Json::object();
  for (const auto& [label, r] : records) {
    document[label] = {{"width", r.width},         {"height", r.height},       {"x", r.x},
                       {"y", r.y},                 {"prev_x", r.prev_x},       {"prev_y", r.prev_y},
                       {"maximized", r.maximized}, {"visible", r.visible},     {"decorated", r.decorated},
                       {"fullscreen", r.fullscreen}};
  }
  // Invalid UTF-8 in a label is replaced rather than thrown, so formatting does not fail over a
  // bad label.
  return document.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Half-open test on the top-left corner: for a screen at 0,0 of 1920 by 1080, x 1919 lies on it
// and x 1920 does not.
bool lies_on_a_screen(int x, int y, std::span<const ScreenArea> screens) {
  for (const auto& screen : screens) {
    if (x >= screen.x && y >= screen.y && x < screen.x + screen.width && y < screen.y + screen.height) return true;
  }
  return false;
}

WindowStateKeeper::WindowStateKeeper(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream input(file_, std::ios::binary);
  std::stringstream text;
  if (input) text << input.rdbuf();
  records_ = parse_window_records(text.str());
}

std::optional<RestorePlan> WindowStateKeeper::restore_plan(std::string_view label,
                                                           std::span<const ScreenArea> screens,
                                                           const WindowObservation& current) {
  const std::lock_guard lock(mutex_);
  const auto found = records_.find(label);
  // A window seen for the first time gets a record from its current state, with prev equal to its
  // position.
  if (found == records_.end()) {
    WindowRecord& fresh = record_of(label);
    fresh = {current.width, current.height, current.x,         current.y,       current.x,
             current.y,     current.maximized, current.visible, current.decorated, current.fullscreen};
    return std::nullopt;
  }
  const WindowRecord& saved = found->second;
  RestorePlan plan{saved.width, saved.height, std::nullopt, saved.maximized, saved.fullscreen, saved.decorated};
  // The position is kept only if the saved corner lies on a connected screen; size and state are
  // restored regardless.
  if (lies_on_a_screen(saved.x, saved.y, screens)) plan.position = {saved.x, saved.y};
  return plan;
}

void WindowStateKeeper::window_moved_or_resized(std::string_view label, const WindowObservation& now,
                                                bool restoring) {
  // Events during a restore, or while maximized, minimized or full screen, are ignored, so the
  // record keeps the last normal size and position.
  if (restoring || !is_normal(now)) return;
  const std::lock_guard lock(mutex_);
  WindowRecord& record = record_of(label);
  record.width = now.width;
  record.height = now.height;
  // prev moves only when the position changes: after a move from 100 to 200, prev_x is 100, and a
  // following resize keeps it.
  if (now.x != record.x || now.y != record.y) {
    record.prev_x = record.x;
    record.prev_y = record.y;
    record.x = now.x;
    record.y = now.y;
  }
}

void WindowStateKeeper::window_state_changed(std::string_view label, const WindowObservation& now) {
  const std::lock_guard lock(mutex_);
  WindowRecord& record = record_of(label);
  record.maximized = now.maximized;
  record.fullscreen = now.fullscreen;
  record.visible = now.visible;
  record.decorated = now.decorated;
}

void WindowStateKeeper::window_closing(std::string_view label, const WindowObservation& now) {
  // Size and position are skipped unless the window is normal; the state flags are always taken.
  window_moved_or_resized(label, now, false);
  window_state_changed(label, now);
}

std::optional<WindowRecord> WindowStateKeeper::record(std::string_view label) const {
  const std::lock_guard lock(mutex_);
  const auto found = records_.find(label);
  return found == records_.end() ? std::nullopt : std::optional(found->second);
}

void WindowStateKeeper::write() const noexcept {
  try {
    std::string text;
    {
      const std::lock_guard lock(mutex_);
      // Only formatting holds the lock; the folder and file are written after it is released.
      text = format_window_records(records_);
    }
    std::filesystem::create_directories(file_.parent_path());
    replace_file_atomically(file_.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "[window-state] cannot write %s: %s\n", file_.c_str(), error.what());
  }
}

// std::less<> lets find take the string_view without building a string; a missing label gets a
// default record.
WindowRecord& WindowStateKeeper::record_of(std::string_view label) {
  const auto found = records_.find(label);
  if (found != records_.end()) return found->second;
  return records_.emplace(std::string(label), WindowRecord{}).first->second;
}

}  // namespace jotlings::services
