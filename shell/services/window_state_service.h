#pragma once

#include <functional>
#include <memory>

#include "bridge/service.h"
#include "services/window_state.h"

namespace jotlings::services {

// The `window-state` group: save_window_state, restore_state, filename. The
// permission table grants none of them to the page; the service does its work
// on its own through the window's events and the exit step.
class WindowStateService : public bridge::ImmediateService {
 public:
  using RestoreWindows = std::function<void()>;
  WindowStateService(std::shared_ptr<WindowStateKeeper> keeper, RestoreWindows restore_windows);

 private:
  std::shared_ptr<WindowStateKeeper> keeper_;
  RestoreWindows restore_windows_;
};

}  // namespace jotlings::services
