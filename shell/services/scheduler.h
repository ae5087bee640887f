#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace jotlings::services {

// Runs a function once after a delay on the thread that owns the event loop.
// The program uses the event loop's timers; tests use a clock they move by hand.
class Scheduler {
 public:
  using TaskId = std::uint64_t;

  virtual ~Scheduler() = default;
  virtual TaskId call_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  // Cancelling a task that already ran or was cancelled does nothing.
  virtual void cancel(TaskId task) = 0;
};

}  // namespace jotlings::services
