#pragma once

#include "app/app_context.h"

namespace jotlings::platform {

// Builds the GTK application (menu, window "main" with its web view), runs the
// event loop until the window closes or Quit is chosen, and returns the exit status.
// Start-up failures end the process with status 101.
int run_application(const AppContext& context);

}  // namespace jotlings::platform
