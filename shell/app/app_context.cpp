/*
 * Builds the fixed application context: one main window loading index.html at 1200 by 800 with a
 * 600 by 400 minimum, plus the embedded page table.
 */
#include "app/app_context.h"

namespace jotlings {

AppContext generate_app_context() {
  WindowDescription main_window;
  main_window.label = "main";
  main_window.url = "index.html";
  main_window.title = "Jotlings";
  main_window.width = 1200;
  main_window.height = 800;
  main_window.min_width = 600;
  main_window.min_height = 400;

  AppContext context;
  context.product_name = "Jotlings";
  context.version = JOTLINGS_VERSION;
  context.identifier = "app.jotlings.desktop";
  context.windows.push_back(std::move(main_window));
  context.pages = &scheme::embedded_pages();
  return context;
}

}  // namespace jotlings
