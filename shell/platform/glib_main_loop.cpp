/*
 * Implements the main-loop poster and the folder lookups on GLib.
 */
#include "platform/glib_main_loop.h"

#include <glib.h>

#include <functional>
#include <utility>

namespace jotlings::platform {

bridge::PostToOwner post_to_main_loop() {
  return [](std::function<void()> work) {
    // The function is moved to the heap. GLib calls it once, because the callback returns
    // G_SOURCE_REMOVE, and the destroy notify frees it afterwards.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  };
}

std::filesystem::path user_home_folder() { return g_get_home_dir(); }

std::filesystem::path user_config_folder() { return g_get_user_config_dir(); }

}  // namespace jotlings::platform
