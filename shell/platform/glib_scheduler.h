#pragma once

#include <glib.h>

#include <map>
#include <mutex>

#include "services/scheduler.h"

namespace jotlings::platform {

// Timers of the default GLib main context: tasks run on the event loop's thread.
class GlibScheduler : public services::Scheduler {
 public:
  GlibScheduler() = default;
  GlibScheduler(const GlibScheduler&) = delete;
  GlibScheduler& operator=(const GlibScheduler&) = delete;
  ~GlibScheduler() override;

  TaskId call_after(std::chrono::milliseconds delay, std::function<void()> task) override;
  void cancel(TaskId task) override;

 private:
  struct Pending;
  static gboolean fire(gpointer data);

  std::mutex mutex_;
  TaskId next_id_ = 1;
  std::map<TaskId, guint> sources_;
};

}  // namespace jotlings::platform
