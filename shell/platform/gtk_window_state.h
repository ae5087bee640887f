#pragma once

#include <gtk/gtk.h>

#include <string>

#include "services/window_state.h"

namespace jotlings::platform {

// Restores a window's saved geometry before it is shown, and keeps its record
// current from its resize, move, state and close events.
class GtkWindowState {
 public:
  GtkWindowState(services::WindowStateKeeper& keeper, GtkWindow* window, std::string label);
  GtkWindowState(const GtkWindowState&) = delete;
  GtkWindowState& operator=(const GtkWindowState&) = delete;
  ~GtkWindowState();

  // Applies the saved record (or takes the window's state as its record).
  void restore();
  // Brings the record up to date, as at a close request.
  void record_now();

 private:
  services::WindowObservation observe() const;
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_state(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  services::WindowStateKeeper& keeper_;
  GtkWindow* window_;
  const std::string label_;
  bool restoring_ = false;
  guint restore_end_ = 0;
};

}  // namespace jotlings::platform
