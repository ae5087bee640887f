/*
 * Checks a request against the permission table before it looks up the group's service, so a
 * denied command never reaches a service. Each rejection answers with a Failure that names the
 * command as group|command.
 */
#include "bridge/dispatcher.h"

#include <utility>

namespace jotlings::bridge {

Dispatcher::Dispatcher(PermissionTable permissions) : permissions_(std::move(permissions)) {}

void Dispatcher::add_service(std::string group, std::shared_ptr<Service> service) {
  // Adding a group again replaces its earlier service.
  services_[std::move(group)] = std::move(service);
}

void Dispatcher::dispatch(const Request& request, Reply reply) const {
  if (!permissions_.permits(request.caller, request.id)) {
    reply(Failure{"Command " + request.id.text() + " not allowed by ACL"});
    return;
  }
  const auto service = services_.find(request.id.group);
  if (service == services_.end() || !service->second->answers(request.id.command)) {
    reply(Failure{"Command " + request.id.text() + " not found"});
    return;
  }
  service->second->handle(request, std::move(reply));
}

}  // namespace jotlings::bridge
