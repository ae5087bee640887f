/*
 * Builds the application menu bar and the app-level actions behind it, and binds keyboard
 * accelerators for the window actions. install_application_menu stores the AppContext on the
 * application object and registers the action callbacks with the application as their user data.
 * It then assembles the nested GMenu models. The callbacks act on whichever window GTK reports as
 * active and do nothing when there is none. The editing actions forward a WebKit editing command
 * to the web view that is that window's direct child.
 */
#include "platform/gtk_menu.h"

#include <webkit2/webkit2.h>

#include <array>

#include "platform/app_icon.h"

namespace jotlings::platform {
namespace {

GtkWindow* active_window(gpointer application) {
  return gtk_application_get_active_window(GTK_APPLICATION(application));
}

// Only a web view placed directly in the window counts; any other child, or none, yields nullptr,
// so the editing actions then do nothing.
WebKitWebView* active_web_view(gpointer application) {
  GtkWindow* window = active_window(application);
  if (!window) return nullptr;
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
  return child && WEBKIT_IS_WEB_VIEW(child) ? WEBKIT_WEB_VIEW(child) : nullptr;
}

void show_about(GSimpleAction*, GVariant*, gpointer application) {
  // The context pointer was stored by install_application_menu, so the AppContext given there must
  // outlive the application.
  const auto* context = static_cast<const AppContext*>(g_object_get_data(G_OBJECT(application), "app-context"));
  GtkWidget* dialog = gtk_about_dialog_new();
  auto* about = GTK_ABOUT_DIALOG(dialog);
  gtk_about_dialog_set_program_name(about, context->product_name.c_str());
  gtk_about_dialog_set_version(about, context->version.c_str());
  gtk_about_dialog_set_comments(about, "A fast, privacy-first markdown note-taking app");
  // The logo is set only when the icon loads, and this function's own reference is dropped after
  // handing it to the dialog.
  if (GdkPixbuf* logo = load_app_icon(*context->pages, 128)) {
    gtk_about_dialog_set_logo(about, logo);
    g_object_unref(logo);
  }
  gtk_window_set_transient_for(GTK_WINDOW(dialog), active_window(application));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

// Quitting closes the windows the same way the close button does, so every
// close handler (window state among them) runs before the loop ends.
void quit(GSimpleAction*, GVariant*, gpointer application) {
  // Closing a window removes it from the application's list, so the loop walks a copy instead of
  // the live list.
  GList* windows = g_list_copy(gtk_application_get_windows(GTK_APPLICATION(application)));
  for (GList* item = windows; item; item = item->next) gtk_window_close(GTK_WINDOW(item->data));
  g_list_free(windows);
}

void close_window(GSimpleAction*, GVariant*, gpointer application) {
  if (GtkWindow* window = active_window(application)) gtk_window_close(window);
}

void toggle_fullscreen(GSimpleAction*, GVariant*, gpointer application) {
  GtkWindow* window = active_window(application);
  if (!window) return;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  // A window with no GdkWindow yet is treated as not full screen, so the action enters full
  // screen.
  const bool fullscreen = surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN);
  fullscreen ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
}

void minimize(GSimpleAction*, GVariant*, gpointer application) {
  if (GtkWindow* window = active_window(application)) gtk_window_iconify(window);
}

void toggle_maximize(GSimpleAction*, GVariant*, gpointer application) {
  GtkWindow* window = active_window(application);
  if (!window) return;
  gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
}

// Passing the command string as a template argument gives one plain callback per editing command,
// which fits GActionEntry's function pointer.
template <const char* Command>
void edit(GSimpleAction*, GVariant*, gpointer application) {
  if (WebKitWebView* view = active_web_view(application)) webkit_web_view_execute_editing_command(view, Command);
}

// Template arguments of pointer type need objects with linkage, hence these named arrays rather
// than string literals.
constexpr char kUndo[] = WEBKIT_EDITING_COMMAND_UNDO;
constexpr char kRedo[] = WEBKIT_EDITING_COMMAND_REDO;
constexpr char kCut[] = WEBKIT_EDITING_COMMAND_CUT;
constexpr char kCopy[] = WEBKIT_EDITING_COMMAND_COPY;
constexpr char kPaste[] = WEBKIT_EDITING_COMMAND_PASTE;
constexpr char kSelectAll[] = WEBKIT_EDITING_COMMAND_SELECT_ALL;

GMenu* section(std::initializer_list<std::pair<const char*, const char*>> items) {
  GMenu* menu = g_menu_new();
  for (const auto& [label, action] : items) g_menu_append(menu, label, action);
  return menu;
}

// Takes over the section references it is given: each one is unreferenced once appended, and the
// submenu is unreferenced once attached to the bar.
void append_submenu(GMenu* bar, const char* label, std::initializer_list<GMenu*> sections) {
  GMenu* submenu = g_menu_new();
  for (GMenu* part : sections) {
    g_menu_append_section(submenu, nullptr, G_MENU_MODEL(part));
    g_object_unref(part);
  }
  g_menu_append_submenu(bar, label, G_MENU_MODEL(submenu));
  g_object_unref(submenu);
}

}  // namespace

void install_application_menu(GtkApplication* application, const AppContext& context) {
  g_object_set_data(G_OBJECT(application), "app-context", const_cast<AppContext*>(&context));

  // No entry has a parameter or state; the application is passed as user data to every callback
  // here.
  static const std::array<GActionEntry, 12> kActions = {{
      {"about", show_about, nullptr, nullptr, nullptr, {}},
      {"quit", quit, nullptr, nullptr, nullptr, {}},
      {"close-window", close_window, nullptr, nullptr, nullptr, {}},
      {"undo", edit<kUndo>, nullptr, nullptr, nullptr, {}},
      {"redo", edit<kRedo>, nullptr, nullptr, nullptr, {}},
      {"cut", edit<kCut>, nullptr, nullptr, nullptr, {}},
      {"copy", edit<kCopy>, nullptr, nullptr, nullptr, {}},
      {"paste", edit<kPaste>, nullptr, nullptr, nullptr, {}},
      {"select-all", edit<kSelectAll>, nullptr, nullptr, nullptr, {}},
      {"fullscreen", toggle_fullscreen, nullptr, nullptr, nullptr, {}},
      {"minimize", minimize, nullptr, nullptr, nullptr, {}},
      {"maximize", toggle_maximize, nullptr, nullptr, nullptr, {}},
  }};
  g_action_map_add_action_entries(G_ACTION_MAP(application), kActions.data(), kActions.size(), application);

  // Editing keys get no accelerators here: the page's editor handles them itself
  // and must receive them.
  const std::array<std::pair<const char*, const char*>, 4> accelerators = {{
      {"app.quit", "<Control>q"},
      {"app.close-window", "<Control>w"},
      {"app.fullscreen", "F11"},
      {"app.minimize", "<Control>m"},
  }};
  for (const auto& [action, accelerator] : accelerators) {
    // GTK expects a null-terminated list of accelerator strings for each action.
    const char* accels[] = {accelerator, nullptr};
    gtk_application_set_accels_for_action(application, action, accels);
  }

  GMenu* bar = g_menu_new();
  append_submenu(bar, context.product_name.c_str(), {section({{"About Jotlings", "app.about"}}),
                                                     section({{"Quit", "app.quit"}})});
  append_submenu(bar, "File", {section({{"Close Window", "app.close-window"}})});
  append_submenu(bar, "Edit", {section({{"Undo", "app.undo"}, {"Redo", "app.redo"}}),
                               section({{"Cut", "app.cut"},
                                        {"Copy", "app.copy"},
                                        {"Paste", "app.paste"},
                                        {"Select All", "app.select-all"}})});
  append_submenu(bar, "View", {section({{"Fullscreen", "app.fullscreen"}})});
  append_submenu(bar, "Window", {section({{"Minimize", "app.minimize"}, {"Maximize", "app.maximize"}}),
                                 section({{"Close Window", "app.close-window"}})});
  // The Help submenu is given no sections, so it has no entries.
  append_submenu(bar, "Help", {});
  gtk_application_set_menubar(application, G_MENU_MODEL(bar));
  g_object_unref(bar);
}

}  // namespace jotlings::platform
