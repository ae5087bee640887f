/*
 * Connects a GtkWindow to a WindowStateKeeper under a label. restore applies the keeper's plan for
 * that label to the window. The signal handlers report each configure, state and delete event with
 * a fresh observation of size, position, flags and visibility. While a restore is settling, moves
 * and resizes are reported with a restoring flag, so the keeper can tell them apart from the
 * user's own changes. The window's destroy signal clears window_, after which record_now and the
 * destructor leave the window alone.
 */
#include "platform/gtk_window_state.h"

#include <utility>
#include <vector>

namespace jotlings::platform {
namespace {

// Time for the window manager to act on a restored maximized or full-screen
// state; geometry events until then belong to the restore.
constexpr guint kRestoreSettleMs = 500;

// Gives one rectangle per connected monitor, in GDK's display coordinates, and this list is passed
// to the keeper's restore plan.
std::vector<services::ScreenArea> connected_screens(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  std::vector<services::ScreenArea> screens;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    screens.push_back({area.x, area.y, area.width, area.height});
  }
  return screens;
}

}  // namespace

GtkWindowState::GtkWindowState(services::WindowStateKeeper& keeper, GtkWindow* window, std::string label)
    : keeper_(keeper), window_(window), label_(std::move(label)) {
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_state), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

GtkWindowState::~GtkWindowState() {
  // Cancels a pending settle timer so that it cannot fire on this object once it is gone.
  if (restore_end_) g_source_remove(restore_end_);
  if (window_) g_signal_handlers_disconnect_by_data(window_, this);
}

services::WindowObservation GtkWindowState::observe() const {
  services::WindowObservation now;
  gtk_window_get_size(window_, &now.width, &now.height);
  gtk_window_get_position(window_, &now.x, &now.y);
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  // Before the window is realized there is no GdkWindow, so all state flags read as false.
  const GdkWindowState state = surface ? gdk_window_get_state(surface) : GdkWindowState{};
  now.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
  now.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
  now.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
  now.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  now.decorated = gtk_window_get_decorated(window_);
  return now;
}

void GtkWindowState::restore() {
  const auto screens = connected_screens(window_);
  const auto plan = keeper_.restore_plan(label_, screens, observe());
  // Without a plan, the window keeps the geometry GTK created it with.
  if (!plan) return;
  restoring_ = true;
  gtk_window_resize(window_, plan->width, plan->height);
  if (plan->position) gtk_window_move(window_, plan->position->first, plan->position->second);
  gtk_window_set_decorated(window_, plan->decorated);
  if (plan->maximized) gtk_window_maximize(window_);
  if (plan->fullscreen) gtk_window_fullscreen(window_);
  // A saved "not visible" is not applied: the only window would open hidden,
  // leaving the user no way to reach the program.
  restore_end_ = g_timeout_add(kRestoreSettleMs, [](gpointer self) {
    auto* state = static_cast<GtkWindowState*>(self);
    state->restoring_ = false;
    state->restore_end_ = 0;
    return G_SOURCE_REMOVE;
  }, this);
}

void GtkWindowState::record_now() {
  if (window_) keeper_.window_closing(label_, observe());
}

gboolean GtkWindowState::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  auto* state = static_cast<GtkWindowState*>(self);
  state->keeper_.window_moved_or_resized(state->label_, state->observe(), state->restoring_);
  return FALSE;
}

gboolean GtkWindowState::on_state(GtkWidget*, GdkEvent*, gpointer self) {
  auto* state = static_cast<GtkWindowState*>(self);
  state->keeper_.window_state_changed(state->label_, state->observe());
  return FALSE;
}

// Recording here, before GTK destroys the window, captures its last geometry; returning FALSE lets
// the close go ahead.
gboolean GtkWindowState::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkWindowState*>(self)->record_now();
  return FALSE;
}

void GtkWindowState::on_destroy(GtkWidget*, gpointer self) {
  auto* state = static_cast<GtkWindowState*>(self);
  state->window_ = nullptr;
}

}  // namespace jotlings::platform
