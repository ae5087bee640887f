#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/background_service.h"
#include "bridge/dispatcher.h"
#include "bridge/file_scope.h"
#include "services/dialog_service.h"
#include "services/resource_table.h"
#include "services/scheduler.h"
#include "services/store_service.h"
#include "services/window_state.h"
#include "services/window_state_service.h"

namespace jotlings::services {

// What the services need from the platform they run on.
struct ServiceEnvironment {
  std::filesystem::path home_folder;
  std::filesystem::path user_config_folder;
  std::string window_label;  // the only window granted commands
  std::string page_origin;   // the only page origin granted commands
  Scheduler* scheduler = nullptr;
  bridge::PostToOwner post_to_owner;
  std::shared_ptr<FileChooser> file_chooser;
  WindowStateService::RestoreWindows restore_windows;
};

// The native services behind the command bridge, assembled in their order
// (fs, dialog, window-state, store, then resources), and the exit step.
class ShellServices {
 public:
  explicit ShellServices(const ServiceEnvironment& environment);

  const bridge::Dispatcher& dispatcher() const { return dispatcher_; }
  bridge::FileScope& scope() { return *scope_; }
  WindowStateKeeper& window_state() { return *window_state_; }

  // Writes the window-state file and every open store.
  void exit_step() noexcept;

 private:
  std::shared_ptr<bridge::FileScope> scope_;
  std::shared_ptr<ResourceTable> resources_;
  std::shared_ptr<WindowStateKeeper> window_state_;
  std::shared_ptr<StoreService> store_;
  bridge::Dispatcher dispatcher_;
};

}  // namespace jotlings::services
