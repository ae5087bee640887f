#pragma once

namespace jotlings {

// Starts the desktop program and returns only by ending the process.
[[noreturn]] void run();

}  // namespace jotlings
