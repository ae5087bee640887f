/*
 * Runs the desktop program on GTK. run_application creates the services and the WebKit context,
 * then runs a GtkApplication. Its startup handler installs the menu, the signal handlers and the
 * default icon. Its activate handler creates each window marked for creation, with a web view. All
 * callbacks share one DesktopApplication on run_application's stack, and the exit step writes
 * state after the loop returns, before the application and web context are released.
 */
#include "platform/gtk_application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "app/startup_failure.h"
#include "platform/app_icon.h"
#include "platform/desktop_services.h"
#include "platform/gtk_menu.h"
#include "platform/webkit_view.h"
#include "scheme/page_server.h"

namespace jotlings::platform {
namespace {

// What the GTK callbacks share; lives on run_application's stack for the whole loop.
struct DesktopApplication {
  const AppContext* context = nullptr;
  WebKitWebContext* web_context = nullptr;
  GtkWindow* main_window = nullptr;
  const WindowDescription* main_description = nullptr;
  DesktopServices* services = nullptr;
};

void show_web_view(DesktopApplication& app, WebKitWebView* view) {
  // The window holds a single child, so any existing view is removed before the new one is added.
  GtkWidget* current = gtk_bin_get_child(GTK_BIN(app.main_window));
  if (current) gtk_container_remove(GTK_CONTAINER(app.main_window), current);
  // The bridge is attached before the load starts, as DesktopServices requires.
  app.services->attach_web_view(view);
  gtk_container_add(GTK_CONTAINER(app.main_window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
  // Every view, automated or not, loads the main window description's address.
  webkit_web_view_load_uri(view, app_address(app.main_description->url).c_str());
}

// The WebDriver asks for a browsing context: it gets an automation-controlled
// view in the main window, with the same context, scheme and bridge.
WebKitWebView* create_automation_view(WebKitAutomationSession*, gpointer data) {
  auto& app = *static_cast<DesktopApplication*>(data);
  WebKitWebView* view = create_main_web_view(app.web_context, true);
  show_web_view(app, view);
  // Brings the main window forward so the automated view is visible.
  gtk_window_present(app.main_window);
  return view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& app = *static_cast<DesktopApplication*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app.context->product_name.c_str());
  // The session reports the product name as its application name.
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(create_automation_view), data);
}

GtkWindow* create_window(GtkApplication* application, const WindowDescription& description) {
  GtkWidget* widget = gtk_application_window_new(application);
  if (!widget) return nullptr;
  auto* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, description.title.c_str());
  gtk_window_set_default_size(window, description.width, description.height);
  gtk_window_set_resizable(window, description.resizable);
  gtk_window_set_decorated(window, description.decorations);
  // Hints are set only when at least one minimum is given; a missing one becomes 0, so that side
  // has no limit.
  if (description.min_width || description.min_height) {
    GdkGeometry hints{};
    hints.min_width = description.min_width.value_or(0);
    hints.min_height = description.min_height.value_or(0);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (description.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (description.maximized) gtk_window_maximize(window);
  if (description.fullscreen) gtk_window_fullscreen(window);
  return window;
}

// A termination request (log-out, shutdown, kill) ends the program the way Quit
// does, so settings and window state are written; a second one ends it at once.
gboolean quit_on_signal(gpointer application) {
  // Uses the application's "quit" action; returning G_SOURCE_REMOVE removes this handler after its
  // first signal.
  g_action_group_activate_action(G_ACTION_GROUP(application), "quit", nullptr);
  return G_SOURCE_REMOVE;
}

void on_startup(GApplication* application, gpointer data) {
  auto& app = *static_cast<DesktopApplication*>(data);
  install_application_menu(GTK_APPLICATION(application), *app.context);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, quit_on_signal, application);
  // The window keeps its own reference to the default icon, so ours is dropped right away.
  if (GdkPixbuf* icon = load_app_icon(*app.context->pages, 256)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
}

void on_activate(GApplication* application, gpointer data) {
  auto& app = *static_cast<DesktopApplication*>(data);
  // A later activation only raises the existing window instead of building another.
  if (app.main_window) {
    gtk_window_present(app.main_window);
    return;
  }
  for (const auto& description : app.context->windows) {
    if (!description.create) continue;
    GtkWindow* window = create_window(GTK_APPLICATION(application), description);
    if (!window) exit_with_startup_failure("Failed to setup app: cannot create window " + description.label + "\n");
    app.main_window = window;
    app.main_description = &description;
    app.services->attach_main_window(window);
    show_web_view(app, create_main_web_view(app.web_context, false));
    // The window is shown last, after its state has been restored and its view attached.
    if (description.visible) gtk_widget_show(GTK_WIDGET(window));
  }
}

}  // namespace

int run_application(const AppContext& context) {
  // A display must be reachable before any widget or web context is created.
  if (!gtk_init_check(nullptr, nullptr)) {
    exit_with_startup_failure(
        "error while running desktop application: failed to initialize GTK: cannot open display\n");
  }
  // context.windows must not be empty, because its first entry supplies the main window label.
  DesktopServices services(context.windows.front().label, std::string(scheme::kPageOrigin));
  DesktopApplication app;
  app.context = &context;
  app.services = &services;
  app.web_context = create_web_context(context);
  g_signal_connect(app.web_context, "automation-started", G_CALLBACK(on_automation_started), &app);

  // NON_UNIQUE lets each launch run its own instance instead of handing off to a running one.
  GtkApplication* application = gtk_application_new(context.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  if (!application) exit_with_startup_failure("error while running desktop application: cannot create the event loop\n");
  g_signal_connect(application, "startup", G_CALLBACK(on_startup), &app);
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &app);

  // The program takes no command-line options; the WebDriver's launch flags are
  // WebKit's business, so the arguments are not handed to GTK.
  const int status = g_application_run(G_APPLICATION(application), 0, nullptr);
  // Runs only after the loop ends, so state and stores are written before the GTK objects are
  // released.
  services.exit_step();
  g_object_unref(application);
  g_object_unref(app.web_context);
  return status;
}

}  // namespace jotlings::platform
