#pragma once

#include <map>
#include <memory>
#include <string>

#include "bridge/command.h"
#include "bridge/permission_table.h"
#include "bridge/service.h"

namespace jotlings::bridge {

// Routes a request to its group's service after the permission table allowed
// it. Free of any window system, so every transport (the web view, the test
// host) goes through the same checks.
class Dispatcher {
 public:
  explicit Dispatcher(PermissionTable permissions);

  void add_service(std::string group, std::shared_ptr<Service> service);

  void dispatch(const Request& request, Reply reply) const;

 private:
  PermissionTable permissions_;
  std::map<std::string, std::shared_ptr<Service>, std::less<>> services_;
};

}  // namespace jotlings::bridge
