#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <utility>

#include "services/scheduler.h"

namespace jotlings::testing {

// A scheduler on a clock that only moves when the test says so.
class ManualScheduler : public services::Scheduler {
 public:
  TaskId call_after(std::chrono::milliseconds delay, std::function<void()> task) override {
    const TaskId id = next_id_++;
    tasks_.emplace(id, Task{now_ + delay, std::move(task)});
    return id;
  }

  void cancel(TaskId task) override { tasks_.erase(task); }

  // Moves the clock forward, running every task that falls due, in time order.
  void advance(std::chrono::milliseconds by) {
    const auto until = now_ + by;
    while (true) {
      auto due = tasks_.end();
      for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->second.at <= until && (due == tasks_.end() || it->second.at < due->second.at)) due = it;
      }
      if (due == tasks_.end()) break;
      now_ = due->second.at;
      auto task = std::move(due->second.run);
      tasks_.erase(due);
      task();
    }
    now_ = until;
  }

  std::chrono::milliseconds now() const { return now_; }
  std::size_t pending() const { return tasks_.size(); }

 private:
  struct Task {
    std::chrono::milliseconds at;
    std::function<void()> run;
  };
  std::chrono::milliseconds now_{0};
  TaskId next_id_ = 1;
  std::map<TaskId, Task> tasks_;
};

}  // namespace jotlings::testing
