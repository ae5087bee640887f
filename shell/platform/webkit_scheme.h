#pragma once

#include <webkit2/webkit2.h>

#include "scheme/page_table.h"

namespace jotlings::platform {

// Serves the embedded pages under the app scheme of `context` and marks the
// scheme secure and CORS-enabled, so its origin keeps its storage between runs.
void register_app_scheme(WebKitWebContext* context, const scheme::PageTable& pages);

}  // namespace jotlings::platform
