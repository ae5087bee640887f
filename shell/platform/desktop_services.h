#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/glib_scheduler.h"
#include "platform/gtk_chooser_dialog.h"
#include "platform/gtk_window_state.h"
#include "platform/webkit_bridge.h"
#include "services/shell_services.h"

namespace jotlings::platform {

// The native services of the bridge on GTK and WebKit: what the application
// hands them (the main window, each of its web views) and its exit step.
class DesktopServices {
 public:
  DesktopServices(std::string main_window_label, std::string page_origin);

  // The window whose state is restored now (before it is shown) and kept,
  // and over which the folder dialog opens.
  void attach_main_window(GtkWindow* window);
  // Gives a web view of the main window the bridge; before it loads anything.
  void attach_web_view(WebKitWebView* view);
  // At exit: the window-state file and every open store are written.
  void exit_step() noexcept;

 private:
  const std::string main_window_label_;
  GlibScheduler scheduler_;
  std::shared_ptr<GtkChooserDialog> file_chooser_;
  std::unique_ptr<GtkWindowState> window_state_;
  services::ShellServices services_;
  WebKitBridge bridge_;
};

}  // namespace jotlings::platform
