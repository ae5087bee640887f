/*
 * Wires the shell services to GTK. The constructor builds the shared services from the platform
 * folders, scheduler, main-loop poster and file chooser, and builds the bridge over their
 * dispatcher; the window and web views are attached later.
 */
#include "platform/desktop_services.h"

#include <utility>

#include "platform/glib_main_loop.h"

namespace jotlings::platform {

DesktopServices::DesktopServices(std::string main_window_label, std::string page_origin)
    : main_window_label_(std::move(main_window_label)),
      file_chooser_(std::make_shared<GtkChooserDialog>()),
      services_({user_home_folder(), user_config_folder(), main_window_label_, std::move(page_origin), &scheduler_,
                 post_to_main_loop(), file_chooser_,
                 [this] {
                   // The window-state object exists only after attach_main_window, so this
                   // callback does nothing before then.
                   if (window_state_) window_state_->restore();
                 }}),
      bridge_(services_.dispatcher(), main_window_label_) {}

void DesktopServices::attach_main_window(GtkWindow* window) {
  file_chooser_->set_parent(window);
  window_state_ = std::make_unique<GtkWindowState>(services_.window_state(), window, main_window_label_);
  window_state_->restore();
}

void DesktopServices::attach_web_view(WebKitWebView* view) { bridge_.attach(view); }

void DesktopServices::exit_step() noexcept {
  if (window_state_) window_state_->record_now();
  services_.exit_step();
}

}  // namespace jotlings::platform
