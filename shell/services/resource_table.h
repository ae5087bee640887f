#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "bridge/service.h"

namespace jotlings::services {

// A native object the page holds by number.
class Resource {
 public:
  virtual ~Resource() = default;
  // Called when the page drops the resource, before it is destroyed.
  virtual void close() {}
};

using ResourceId = std::uint32_t;

class ResourceTable {
 public:
  ResourceId add(std::shared_ptr<Resource> resource);
  // Throws CommandError for an id that names nothing.
  std::shared_ptr<Resource> get(ResourceId id) const;
  bool contains(ResourceId id) const;
  void close(ResourceId id);

 private:
  mutable std::mutex mutex_;
  ResourceId next_id_ = 1;
  std::map<ResourceId, std::shared_ptr<Resource>> resources_;
};

// The `resources` group: `close` with argument `rid`.
class ResourcesService : public bridge::ImmediateService {
 public:
  explicit ResourcesService(std::shared_ptr<ResourceTable> table);

 private:
  std::shared_ptr<ResourceTable> table_;
};

}  // namespace jotlings::services
