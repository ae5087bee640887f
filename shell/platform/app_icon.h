#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "scheme/page_table.h"

namespace jotlings::platform {

// The application icon from the embedded pages at `size` pixels, or null.
// The caller owns the returned reference.
GdkPixbuf* load_app_icon(const scheme::PageTable& pages, int size);

}  // namespace jotlings::platform
