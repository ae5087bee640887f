#pragma once

#include <gtk/gtk.h>

#include "app/app_context.h"

namespace jotlings::platform {

// The standard application menu: Jotlings (About, Quit), File, Edit, View,
// Window and Help, with their actions registered on the application.
void install_application_menu(GtkApplication* application, const AppContext& context);

}  // namespace jotlings::platform
