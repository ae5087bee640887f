/*
 * Produces the context on the large-stack thread, then exits with the status the platform
 * application returns.
 */
#include "app/run.h"

#include <cstdlib>

#include "app/app_context.h"
#include "app/context_thread.h"
#include "platform/gtk_application.h"

namespace jotlings {

void run() {
  const AppContext context = produce_context_on_thread(&generate_app_context);
  std::exit(platform::run_application(context));
}

}  // namespace jotlings
