/*
 * Hands out numbered handles for native objects the page holds and drops them through the
 * resources close command. One mutex guards both the id counter and the map.
 */
#include "services/resource_table.h"

#include <string>
#include <utility>

#include "bridge/arguments.h"

namespace jotlings::services {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
  const std::lock_guard lock(mutex_);
  // Ids start at 1, and each add takes the next one.
  const ResourceId id = next_id_++;
  resources_.emplace(id, std::move(resource));
  return id;
}

std::shared_ptr<Resource> ResourceTable::get(ResourceId id) const {
  const std::lock_guard lock(mutex_);
  const auto found = resources_.find(id);
  if (found == resources_.end()) throw bridge::CommandError("resource id " + std::to_string(id) + " is invalid");
  return found->second;
}

bool ResourceTable::contains(ResourceId id) const {
  const std::lock_guard lock(mutex_);
  return resources_.contains(id);
}

void ResourceTable::close(ResourceId id) {
  // get throws first for an unknown id, so closing the same id twice fails the second time.
  std::shared_ptr<Resource> resource = get(id);
  {
    const std::lock_guard lock(mutex_);
    resources_.erase(id);
  }
  // The resource's own close runs after it has left the table and outside the lock.
  resource->close();
}

ResourcesService::ResourcesService(std::shared_ptr<ResourceTable> table) : table_(std::move(table)) {
  define("close", [this](const bridge::Request& request) {
    const auto id = bridge::unsigned_argument(request, "rid");
    // The argument is read wider than ResourceId, so larger values are refused instead of being
    // cut down by the cast.
    if (id > UINT32_MAX) throw bridge::CommandError("resource id " + std::to_string(id) + " is invalid");
    table_->close(static_cast<ResourceId>(id));
    return bridge::Answer(bridge::Json(nullptr));
  });
}

}  // namespace jotlings::services
