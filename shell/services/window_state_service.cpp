/*
 * Exposes the window-state keeper as three commands: one writes the file now, one calls the
 * restore callback, and one answers the state file's name without its folder.
 */
#include "services/window_state_service.h"

#include <utility>

namespace jotlings::services {

WindowStateService::WindowStateService(std::shared_ptr<WindowStateKeeper> keeper, RestoreWindows restore_windows)
    : keeper_(std::move(keeper)), restore_windows_(std::move(restore_windows)) {
  define("save_window_state", [this](const bridge::Request&) {
    keeper_->write();
    return bridge::Answer(bridge::Json(nullptr));
  });
  define("restore_state", [this](const bridge::Request&) {
    // An empty callback gives an error instead of being called.
    if (!restore_windows_) throw bridge::CommandError("no window to restore");
    restore_windows_();
    return bridge::Answer(bridge::Json(nullptr));
  });
  define("filename", [this](const bridge::Request&) {
    return bridge::Answer(bridge::Json(keeper_->file().filename().string()));
  });
}

}  // namespace jotlings::services
