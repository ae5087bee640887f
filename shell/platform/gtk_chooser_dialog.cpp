/*
 * Shows a modal GTK file chooser set up from OpenDialogOptions and hands the chosen paths to the
 * caller's Done callback exactly once, when the dialog answers. choose configures the dialog and
 * attaches a heap copy of the callback to the response signal. on_response takes that copy back,
 * reads the selection, destroys the dialog and then calls the callback. A cancelled or closed
 * dialog reports an empty list.
 */
#include "platform/gtk_chooser_dialog.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jotlings::platform {
namespace {

// Copies each selected filename into a string, then frees the GTK-owned list and its strings.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item; item = item->next) paths.emplace_back(static_cast<char*>(item->data));
  g_slist_free_full(names, g_free);
  return paths;
}

void add_filters(GtkFileChooser* chooser, const std::vector<services::FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    // Each extension becomes a glob, so "md" turns into "*.md"; a filter with no extensions gets
    // no pattern at all.
    for (const auto& extension : filter.extensions) gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  // Takes ownership of the callback allocated in choose, so it is deleted after this single call.
  std::unique_ptr<services::FileChooser::Done> done(static_cast<services::FileChooser::Done*>(data));
  auto paths = response == GTK_RESPONSE_ACCEPT ? chosen_paths(GTK_FILE_CHOOSER(dialog)) : std::vector<std::string>{};
  gtk_widget_destroy(GTK_WIDGET(dialog));
  (*done)(std::move(paths));
}

}  // namespace

void GtkChooserDialog::choose(const services::OpenDialogOptions& options, Done done) {
  const GtkFileChooserAction action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(options.title.c_str(), parent_, action, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  gtk_file_chooser_set_create_folders(chooser, options.can_create_directories);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Opens on a real folder (not the recent files), so that folder can be chosen at once.
  gtk_file_chooser_set_current_folder(chooser, options.default_path ? options.default_path->c_str() : g_get_home_dir());
  add_filters(chooser, options.filters);
  // Every way the dialog ends (buttons, Escape, closing it) is one response.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new Done(std::move(done)));
  gtk_widget_show(dialog);
}

}  // namespace jotlings::platform
