/*
 * Builds the objects the services share from the platform environment, then registers each service
 * with the dispatcher. fs runs behind a BackgroundService that posts results through
 * post_to_owner, dialog shares fs's scope, and store and resources share one ResourceTable.
 */
#include "services/shell_services.h"

#include "services/fs_service.h"
#include "services/shell_folder.h"

namespace jotlings::services {

// Members initialize in header order, so resources_ exists before store_ takes it;
// environment.scheduler is dereferenced and must not be null.
ShellServices::ShellServices(const ServiceEnvironment& environment)
    : scope_(std::make_shared<bridge::FileScope>(environment.home_folder.string())),
      resources_(std::make_shared<ResourceTable>()),
      window_state_(std::make_shared<WindowStateKeeper>(shell_folder(environment.user_config_folder) /
                                                        kWindowStateFileName)),
      store_(std::make_shared<StoreService>(shell_folder(environment.user_config_folder), resources_,
                                            *environment.scheduler)),
      dispatcher_(bridge::PermissionTable::for_main_window(environment.window_label, environment.page_origin)) {
  dispatcher_.add_service(
      "fs", std::make_shared<bridge::BackgroundService>(std::make_shared<FsService>(scope_), environment.post_to_owner));
  dispatcher_.add_service("dialog", std::make_shared<DialogService>(scope_, environment.file_chooser));
  dispatcher_.add_service("window-state",
                          std::make_shared<WindowStateService>(window_state_, environment.restore_windows));
  dispatcher_.add_service("store", store_);
  dispatcher_.add_service("resources", std::make_shared<ResourcesService>(resources_));
}

void ShellServices::exit_step() noexcept {
  window_state_->write();
  store_->save_all();
}

}  // namespace jotlings::services
