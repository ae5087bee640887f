#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "bridge/arguments.h"
#include "bridge/background_service.h"

namespace jotlings::bridge {
namespace {

const Caller kMainPage{"main", "jotlings://localhost"};

// Answers read_dir with its path argument and counts calls, so a test can show that a denied
// request never reached it.
class EchoService : public ImmediateService {
 public:
  EchoService() {
    define("read_dir", [this](const Request& request) {
      ++calls;
      return Answer(Json(string_argument(request, "path")));
    });
  }
  int calls = 0;
};

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() : dispatcher_(PermissionTable::for_main_window("main", "jotlings://localhost")) {
    dispatcher_.add_service("fs", echo_);
    // window-state has a service, so its denials below come from the table and not from a missing
    // service.
    dispatcher_.add_service("window-state", echo_);
  }

  Answer send(const std::string& group, const std::string& command, Json args = Json::object(),
              const Caller& caller = kMainPage) {
    std::optional<Answer> answer;
    // The reply is captured by reference, so the test expects dispatch to answer before it
    // returns.
    dispatcher_.dispatch({{group, command}, caller, std::move(args)}, [&](Answer a) { answer = std::move(a); });
    EXPECT_TRUE(answer.has_value());
    return *answer;
  }

  static std::string error_of(const Answer& answer) {
    const auto* failure = std::get_if<Failure>(&answer);
    return failure ? failure->message : "<no failure>";
  }

  std::shared_ptr<EchoService> echo_ = std::make_shared<EchoService>();
  Dispatcher dispatcher_;
};

TEST_F(DispatcherTest, PermittedCommandReachesItsService) {
  EXPECT_EQ(std::get<Json>(send("fs", "read_dir", {{"path", "/x"}})), "/x");
  EXPECT_EQ(echo_->calls, 1);
}

TEST_F(DispatcherTest, CommandsOutsideThePermissionTableAreDeniedBeforeAnyService) {
  struct Case {
    std::string group, command, text;
  };
  // The empty group and command still get the full text, with the separator between two empty
  // parts.
  for (const auto& c : {Case{"window-state", "restore_state", "Command window-state|restore_state not allowed by ACL"},
                        Case{"window-state", "save_window_state", "Command window-state|save_window_state not allowed by ACL"},
                        Case{"fs", "chmod", "Command fs|chmod not allowed by ACL"},
                        Case{"shell", "execute", "Command shell|execute not allowed by ACL"},
                        Case{"", "", "Command | not allowed by ACL"}}) {
    EXPECT_EQ(error_of(send(c.group, c.command)), c.text);
  }
  EXPECT_EQ(echo_->calls, 0);
}

TEST_F(DispatcherTest, PermittedCommandsWithoutAServiceAreNotFound) {
  // Reaching "not found" shows the table permits these. tray and path have no registered service,
  // and the fs service does not answer copy_file.
  EXPECT_EQ(error_of(send("tray", "new")), "Command tray|new not found");
  EXPECT_EQ(error_of(send("fs", "copy_file")), "Command fs|copy_file not found");
  EXPECT_EQ(error_of(send("path", "join")), "Command path|join not found");
}

TEST_F(DispatcherTest, OtherWindowsAndOriginsGetNothing) {
  // Both the window label and the origin must match exactly: another label, another host or empty
  // values are refused.
  for (const Caller& caller : {Caller{"other", "jotlings://localhost"}, Caller{"main", "https://example.com"},
                               Caller{"main", "jotlings://evil"}, Caller{"", ""}}) {
    EXPECT_EQ(error_of(send("fs", "read_dir", {{"path", "/x"}}, caller)), "Command fs|read_dir not allowed by ACL");
  }
  EXPECT_EQ(echo_->calls, 0);
}

TEST_F(DispatcherTest, MissingOrMistypedArgumentsAreRejectedWithTheirName) {
  EXPECT_EQ(error_of(send("fs", "read_dir")), "missing required argument `path`");
  EXPECT_EQ(error_of(send("fs", "read_dir", {{"path", 3}})), "invalid argument `path`: expected a string");
  // An array as arguments fails the object check before the path is looked up.
  EXPECT_EQ(error_of(send("fs", "read_dir", Json::array({1}))), "invalid arguments: expected an object of named arguments");
}

TEST(BackgroundServiceTest, RunsInOrderOffTheCallingThreadAndAnswersThroughTheOwner) {
  auto echo = std::make_shared<EchoService>();
  std::vector<std::function<void()>> posted;
  std::mutex posted_mutex;
  std::vector<std::string> answers;
  {
    // Posting only stores the work, so nothing the worker produces can reach answers until the
    // test runs the stored work below.
    BackgroundService background(echo, [&](std::function<void()> work) {
      const std::lock_guard lock(posted_mutex);
      posted.push_back(std::move(work));
    });
    for (const char* path : {"/1", "/2", "/3"}) {
      background.handle({{"fs", "read_dir"}, kMainPage, {{"path", path}}},
                        [&](Answer answer) { answers.push_back(std::get<Json>(answer).get<std::string>()); });
    }
  }  // the destructor finishes queued work
  EXPECT_TRUE(answers.empty()) << "answers arrive only through the owner thread";
  // Running the posted work here, on the test thread, delivers the answers in the order the worker
  // finished them.
  for (auto& work : posted) work();
  EXPECT_EQ(answers, (std::vector<std::string>{"/1", "/2", "/3"}));
}

}  // namespace
}  // namespace jotlings::bridge
