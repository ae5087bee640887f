/*
 * Reads named arguments out of a request's JSON object and throws CommandError with a text naming
 * the argument. Every accessor goes through optional_argument, so a request with a raw payload, or
 * with arguments that are not an object, is rejected before any name is looked up.
 */
#include "bridge/arguments.h"

namespace jotlings::bridge {
namespace {

std::string quoted(std::string_view name) { return "`" + std::string(name) + "`"; }

}  // namespace

const Json* optional_argument(const Request& request, std::string_view name) {
  if (request.payload) throw CommandError("unexpected invoke body");
  if (!request.args.is_object()) throw CommandError("invalid arguments: expected an object of named arguments");
  const auto found = request.args.find(name);
  return found == request.args.end() ? nullptr : &*found;
}

const Json& required_argument(const Request& request, std::string_view name) {
  const Json* value = optional_argument(request, name);
  if (!value) throw CommandError("missing required argument " + quoted(name));
  return *value;
}

bool is_non_negative_integer(const Json& value) {
  // A parsed negative number is stored as a signed integer, so only that kind needs the sign test;
  // e.g. 5 passes, -1 fails, and 2.5 is not an integer at all.
  return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

std::string string_argument(const Request& request, std::string_view name) {
  const Json& value = required_argument(request, name);
  if (!value.is_string()) throw CommandError("invalid argument " + quoted(name) + ": expected a string");
  return value.get<std::string>();
}

std::uint64_t unsigned_argument(const Request& request, std::string_view name) {
  const Json& value = required_argument(request, name);
  if (!is_non_negative_integer(value)) {
    throw CommandError("invalid argument " + quoted(name) + ": expected a non-negative integer");
  }
  return value.get<std::uint64_t>();
}

}  // namespace jotlings::bridge
