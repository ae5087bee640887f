/*
 * Converts between JSON wire messages and Request and Answer values. Group and command must be
 * strings, a "payload" key takes precedence over "args", and each answer is tagged by the
 * alternative it holds.
 */
#include "bridge/wire_format.h"

#include <utility>

#include "bridge/base64.h"

namespace jotlings::bridge {
namespace {

std::string text_field(const Json& message, const char* name) {
  const auto found = message.find(name);
  // A missing field and a field of another JSON type get the same rejection, which names the
  // field.
  if (found == message.end() || !found->is_string()) {
    throw CommandError(std::string("malformed request: `") + name + "` must be a string");
  }
  return found->get<std::string>();
}

// A payload that is not base64 text counts as absent; the command then
// rejects the request for its missing body.
std::optional<RawPayload> payload_from_wire(const Json& message) {
  // at cannot fail here, because request_from_wire calls this only when "payload" exists.
  const Json& payload = message.at("payload");
  if (!payload.is_string()) return std::nullopt;
  auto bytes = base64_decode(payload.get_ref<const std::string&>());
  if (!bytes) return std::nullopt;
  RawPayload raw{std::move(*bytes), {}};
  const auto headers = message.find("headers");
  if (headers != message.end() && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      // Header values that are not strings are dropped, not converted.
      if (value.is_string()) raw.headers.emplace(name, value.get<std::string>());
    }
  }
  return raw;
}

}  // namespace

Request request_from_wire(const Json& message, Caller caller) {
  if (!message.is_object()) throw CommandError("malformed request: expected an object");
  Request request{{text_field(message, "group"), text_field(message, "command")}, std::move(caller)};
  if (message.contains("payload")) {
    request.payload = payload_from_wire(message);
  } else if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
    request.args = *args;
  }
  return request;
}

Json answer_to_wire(const Answer& answer) {
  // Json results and Bytes are checked first; any other answer is read as a Failure.
  if (const auto* result = std::get_if<Json>(&answer)) return {{"ok", true}, {"result", *result}};
  if (const auto* bytes = std::get_if<Bytes>(&answer)) return {{"ok", true}, {"bytes", base64_encode(*bytes)}};
  return {{"ok", false}, {"error", std::get<Failure>(answer).message}};
}

}  // namespace jotlings::bridge
