#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "app/app_context.h"

namespace jotlings::platform {

// The web context shared by every view of the main window: persistent storage
// under the user's data and cache folders, the app scheme, automation allowed.
WebKitWebContext* create_web_context(const AppContext& context);

// A web view for the main window that stays on the app scheme: navigations to
// other addresses are handed to the system's browser.
WebKitWebView* create_main_web_view(WebKitWebContext* web_context, bool controlled_by_automation);

// The address the window description's url resolves to on the app scheme.
std::string app_address(const std::string& window_url);

}  // namespace jotlings::platform
