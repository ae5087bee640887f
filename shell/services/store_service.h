#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "bridge/service.h"
#include "services/resource_table.h"
#include "services/scheduler.h"
#include "services/store.h"

namespace jotlings::services {

// The `store` group: key-value store files inside the per-user shell folder,
// one open store per resolved path, each held by the page as a resource.
class StoreService : public bridge::ImmediateService {
 public:
  StoreService(std::filesystem::path shell_folder, std::shared_ptr<ResourceTable> resources, Scheduler& scheduler);

  // The exit step: writes every open store, whatever timers are pending.
  void save_all() noexcept;

 private:
  ResourceId load(const bridge::Request& request);
  std::optional<ResourceId> open_store(const std::filesystem::path& file);
  std::shared_ptr<Store> store_of(const bridge::Request& request) const;
  std::filesystem::path resolve(const std::string& path) const;

  const std::filesystem::path shell_folder_;
  std::shared_ptr<ResourceTable> resources_;
  Scheduler& scheduler_;
  std::mutex mutex_;
  std::map<std::filesystem::path, ResourceId> open_;
};

}  // namespace jotlings::services
