/*
 * Adapts command handlers to the reply protocol. answer_of turns exceptions into Failure answers,
 * and ImmediateService finds a handler by command name and replies synchronously.
 */
#include "bridge/service.h"

#include <utility>

namespace jotlings::bridge {

Answer answer_of(const std::function<Answer()>& handler) {
  try {
    return handler();
  } catch (const CommandError& error) {
    return Failure{error.what()};
  } catch (const Json::exception& error) {
    return Failure{std::string("invalid arguments: ") + error.what()};
  } catch (const std::exception& error) {
    return Failure{error.what()};
  }
}

bool ImmediateService::answers(std::string_view command) const { return handlers_.contains(command); }

void ImmediateService::handle(const Request& request, Reply reply) {
  const auto handler = handlers_.find(request.id.command);
  reply(answer_of([&] { return handler->second(request); }));
}

void ImmediateService::define(std::string command, Handler handler) {
  // emplace keeps the first handler when a name is defined twice.
  handlers_.emplace(std::move(command), std::move(handler));
}

}  // namespace jotlings::bridge
