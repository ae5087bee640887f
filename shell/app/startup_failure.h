#pragma once

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace jotlings {

inline constexpr int kStartupFailureStatus = 101;

// Every start-up failure ends the process the same way: its message on standard
// error and status 101.
[[noreturn]] inline void exit_with_startup_failure(std::string_view message) {
  std::cerr << message << std::flush;
  std::exit(kStartupFailureStatus);
}

}  // namespace jotlings
