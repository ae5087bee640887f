#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "bridge/service.h"

namespace jotlings::bridge {

// Hands a function to the thread that owns the transport (the event loop).
using PostToOwner = std::function<void(std::function<void()>)>;

// Runs another service's commands one after another on a worker thread of its
// own, so slow file work never blocks the event loop; commands keep the order
// in which they arrived, and each answer is posted back to the owner thread.
class BackgroundService : public Service {
 public:
  BackgroundService(std::shared_ptr<Service> inner, PostToOwner post_to_owner);
  ~BackgroundService() override;

  bool answers(std::string_view command) const override;
  void handle(const Request& request, Reply reply) override;

 private:
  void work();

  std::shared_ptr<Service> inner_;
  PostToOwner post_to_owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace jotlings::bridge
