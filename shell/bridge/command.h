#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace jotlings::bridge {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

struct CommandId {
  std::string group;
  std::string command;

  // The full identifier used in rejection texts, e.g. "fs|read_dir".
  std::string text() const { return group + "|" + command; }
};

// Who sent a request, as the transport established it (never as the page claims).
struct Caller {
  std::string window_label;
  std::string origin;
};

// A byte body with text headers, the second form a request can take.
struct RawPayload {
  Bytes bytes;
  std::map<std::string, std::string> headers;
};

struct Request {
  Request(CommandId id, Caller caller, Json args = Json::object())
      : id(std::move(id)), caller(std::move(caller)), args(std::move(args)) {}

  CommandId id;
  Caller caller;
  Json args;  // named arguments, used when there is no payload
  std::optional<RawPayload> payload;
};

struct Failure {
  std::string message;
};

// Exactly one of: a JSON result, raw bytes, or a rejection text.
using Answer = std::variant<Json, Bytes, Failure>;

// Called exactly once per request, possibly later and from the thread the
// transport chose to answer on.
using Reply = std::function<void(Answer)>;

// Thrown by command handlers; its text reaches the page unchanged.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace jotlings::bridge
