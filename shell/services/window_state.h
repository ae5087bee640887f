#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace jotlings::services {

// What is remembered of one window: inner size, outer position, the position
// before the last move, and its state.
struct WindowRecord {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  int prev_x = 0;
  int prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  bool operator==(const WindowRecord&) const = default;
};

using WindowRecords = std::map<std::string, WindowRecord, std::less<>>;

// A connected screen's area in the same coordinates as window positions.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A window as the window system reports it at one moment.
struct WindowObservation {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool visible = true;
  bool decorated = true;
};

// What to do to a window when it is ready; no position when the saved one
// lies on no connected screen.
struct RestorePlan {
  int width = 0;
  int height = 0;
  std::optional<std::pair<int, int>> position;
  bool maximized = false;
  bool fullscreen = false;
  bool decorated = true;
};

// A damaged or foreign file gives no records; damaged entries are skipped.
WindowRecords parse_window_records(std::string_view text);
std::string format_window_records(const WindowRecords& records);

bool lies_on_a_screen(int x, int y, std::span<const ScreenArea> screens);

// The window-state records of one run: read at start, kept current from the
// window's events, written at exit. Guarded, since the exit step may run on
// another thread than the events.
class WindowStateKeeper {
 public:
  explicit WindowStateKeeper(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // Either how to restore the saved record, or nothing, in which case the
  // window's current state becomes its record.
  std::optional<RestorePlan> restore_plan(std::string_view label, std::span<const ScreenArea> screens,
                                          const WindowObservation& current);

  // A resize or move: size and position follow only a normal window, and
  // never while a restore is being applied.
  void window_moved_or_resized(std::string_view label, const WindowObservation& now, bool restoring);
  // Maximized, full-screen, visible, decorated changed.
  void window_state_changed(std::string_view label, const WindowObservation& now);
  // A close request or the exit: the whole record.
  void window_closing(std::string_view label, const WindowObservation& now);

  std::optional<WindowRecord> record(std::string_view label) const;

  // Creates the folder and replaces the file atomically; failures are only logged.
  void write() const noexcept;

 private:
  WindowRecord& record_of(std::string_view label);

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  WindowRecords records_;
};

}  // namespace jotlings::services
