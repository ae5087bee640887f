#pragma once

namespace jotlings::platform {

// The text of bridge_script.js, embedded when the program is built.
extern const char kBridgeScript[];

}  // namespace jotlings::platform
