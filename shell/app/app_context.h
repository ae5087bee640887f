#pragma once

#include <string>
#include <vector>

#include "app/window_description.h"
#include "scheme/page_table.h"

namespace jotlings {

// Everything the program is configured with; there are no options at run time.
struct AppContext {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowDescription> windows;
  const scheme::PageTable* pages = nullptr;
};

AppContext generate_app_context();

}  // namespace jotlings
