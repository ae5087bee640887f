#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace jotlings::bridge {

// The native side of one command group.
class Service {
 public:
  virtual ~Service() = default;
  virtual bool answers(std::string_view command) const = 0;
  // Answers through `reply`, exactly once, now or later.
  virtual void handle(const Request& request, Reply reply) = 0;
};

// A group whose commands answer at once: each handler returns its result or
// throws CommandError, and the throw becomes the rejection text.
class ImmediateService : public Service {
 public:
  using Handler = std::function<Answer(const Request&)>;

  bool answers(std::string_view command) const override;
  void handle(const Request& request, Reply reply) override;

 protected:
  void define(std::string command, Handler handler);

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// Runs a handler and turns whatever it throws into a Failure.
Answer answer_of(const std::function<Answer()>& handler);

}  // namespace jotlings::bridge
