/*
 * Wraps a service so that its handle calls run on one worker thread, fed through a mutex-guarded
 * queue. The inner service's reply is wrapped so that the answer is posted to the owner thread
 * instead of being delivered on the worker.
 */
#include "bridge/background_service.h"

#include <utility>

namespace jotlings::bridge {

BackgroundService::BackgroundService(std::shared_ptr<Service> inner, PostToOwner post_to_owner)
    : inner_(std::move(inner)), post_to_owner_(std::move(post_to_owner)), worker_([this] { work(); }) {}

BackgroundService::~BackgroundService() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

bool BackgroundService::answers(std::string_view command) const { return inner_->answers(command); }

void BackgroundService::handle(const Request& request, Reply reply) {
  auto job = [this, request, reply = std::move(reply)]() mutable {
    inner_->handle(request, [this, reply = std::move(reply)](Answer answer) mutable {
      post_to_owner_([reply = std::move(reply), answer = std::move(answer)]() mutable {
        reply(std::move(answer));
      });
    });
  };
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundService::work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // The worker leaves only when the queue is empty, so the destructor still runs every job
      // queued before it.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace jotlings::bridge
