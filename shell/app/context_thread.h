#pragma once

#include <cstddef>
#include <functional>

#include "app/app_context.h"

namespace jotlings {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Produces the application context on a thread of its own with an 8 MiB stack
// and waits for it; ends the process with status 101 when either step fails.
AppContext produce_context_on_thread(const std::function<AppContext()>& produce);

}  // namespace jotlings
