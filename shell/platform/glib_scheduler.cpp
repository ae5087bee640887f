/*
 * Runs delayed tasks as GLib timeout sources. Each task id is mapped to its source under a mutex
 * so that cancel can remove it. Each heap Pending record is freed by its source's destroy notify,
 * whether the source fired or was removed.
 */
#include "platform/glib_scheduler.h"

#include <memory>
#include <utility>

namespace jotlings::platform {

struct GlibScheduler::Pending {
  GlibScheduler* owner;
  TaskId id;
  std::function<void()> task;
};

GlibScheduler::~GlibScheduler() {
  for (const auto& [id, source] : sources_) g_source_remove(source);
}

GlibScheduler::TaskId GlibScheduler::call_after(std::chrono::milliseconds delay, std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  const TaskId id = next_id_++;
  auto* pending = new Pending{this, id, std::move(task)};
  sources_[id] = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), &GlibScheduler::fire, pending,
      [](gpointer data) { delete static_cast<Pending*>(data); });
  return id;
}

void GlibScheduler::cancel(TaskId task) {
  const std::lock_guard lock(mutex_);
  const auto found = sources_.find(task);
  if (found == sources_.end()) return;
  g_source_remove(found->second);
  sources_.erase(found);
}

gboolean GlibScheduler::fire(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  {
    const std::lock_guard lock(pending->owner->mutex_);
    // The entry is erased under the lock, but the task runs outside it, so the task may call
    // call_after or cancel; a later cancel of this id does nothing.
    pending->owner->sources_.erase(pending->id);
  }
  pending->task();
  return G_SOURCE_REMOVE;
}

}  // namespace jotlings::platform
