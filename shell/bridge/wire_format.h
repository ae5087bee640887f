#pragma once

#include <string>

#include "bridge/command.h"

namespace jotlings::bridge {

// The JSON form in which transports carry requests and answers:
//   request  {"group", "command", "args"} or {"group", "command", "payload": base64, "headers": {...}}
//   answer   {"ok": true, "result": json} | {"ok": true, "bytes": base64} | {"ok": false, "error": text}
// A malformed request throws CommandError with the reason.
Request request_from_wire(const Json& message, Caller caller);
Json answer_to_wire(const Answer& answer);

}  // namespace jotlings::bridge
