/*
 * Runs a context producer on a new POSIX thread with an 8 MiB stack and waits for it to finish. A
 * job struct on the caller's stack carries the producer in and the result out. The thread function
 * turns any exception into an empty result. The caller turns that empty result, or a failure to
 * set up the thread, into a start-up failure exit.
 */
#include "app/context_thread.h"

#include <pthread.h>

#include <optional>

#include "app/startup_failure.h"

namespace jotlings {
namespace {

struct ContextJob {
  const std::function<AppContext()>* produce = nullptr;
  std::optional<AppContext> result;
};

void* produce_context(void* argument) {
  auto& job = *static_cast<ContextJob*>(argument);
  try {
    job.result = (*job.produce)();
  } catch (...) {
    job.result.reset();
  }
  return nullptr;
}

class ThreadAttributes {
 public:
  // ok_ records whether init succeeded, so destroy and set_stack_size act only on initialised
  // attributes.
  ThreadAttributes() { ok_ = pthread_attr_init(&attributes_) == 0; }
  ~ThreadAttributes() {
    if (ok_) pthread_attr_destroy(&attributes_);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;

  bool set_stack_size(std::size_t bytes) {
    return ok_ && pthread_attr_setstacksize(&attributes_, bytes) == 0;
  }
  const pthread_attr_t* get() const { return &attributes_; }

 private:
  pthread_attr_t attributes_{};
  bool ok_ = false;
};

}  // namespace

AppContext produce_context_on_thread(const std::function<AppContext()>& produce) {
  ContextJob job{&produce, std::nullopt};
  ThreadAttributes attributes;
  pthread_t thread{};
  if (!attributes.set_stack_size(kContextThreadStack) ||
      pthread_create(&thread, attributes.get(), &produce_context, &job) != 0) {
    exit_with_startup_failure("unable to create thread with 8MiB stack\n");
  }
  pthread_join(thread, nullptr);
  if (!job.result) exit_with_startup_failure("the generated application context failed during creation\n");
  return std::move(*job.result);
}

}  // namespace jotlings
