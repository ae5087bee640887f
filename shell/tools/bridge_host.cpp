// Test transport of the command bridge: the same dispatcher and services as
// the program, driven by JSON lines on stdin, answering JSON lines on stdout.
// Requests come from window "main" on the app origin, as from the real page.
//
//   {"id":1,"group":"fs","command":"read_dir","args":{"path":"/home/x"}}
//   {"id":2,"group":"fs","command":"write_text_file","payload":"<base64>","headers":{"path":"<uri-encoded>"}}
//   → {"id":1,"ok":true,"result":...} | {"id":3,"ok":true,"bytes":"<base64>"} | {"id":1,"ok":false,"error":"..."}
// Host-only requests, never reachable from a page:
//   {"id":4,"host":"grant_folder","path":"/abs"}   as if the user chose that folder in the dialog
//   {"id":5,"host":"choose_folder","path":"/abs"|null}
//        the user's answer to the open folder dialog (or to the next one); null cancels
//   {"id":6,"host":"exit"}   the program's exit step, then the host ends (EOF does the same)
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bridge/wire_format.h"
#include "platform/glib_main_loop.h"
#include "platform/glib_scheduler.h"
#include "scheme/page_server.h"
#include "services/shell_services.h"

namespace {

using jotlings::bridge::Json;

void write_line(const Json& message) {
  const std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void answer(const Json& id, const jotlings::bridge::Answer& result) {
  Json message = jotlings::bridge::answer_to_wire(result);
  message["id"] = id;
  write_line(message);
}

// Stands in for the user at the folder dialog: each dialog waits for the next
// answer the test gives, and an answer given early waits for the next dialog.
class ScriptedChooser : public jotlings::services::FileChooser {
 public:
  void choose(const jotlings::services::OpenDialogOptions&, Done done) override {
    if (answers_.empty()) {
      waiting_.push_back(std::move(done));
      return;
    }
    auto paths = std::move(answers_.front());
    answers_.pop_front();
    done(std::move(paths));
  }

  std::size_t dialogs_waiting() const { return waiting_.size(); }

  void user_answers(std::vector<std::string> paths) {
    if (waiting_.empty()) {
      answers_.push_back(std::move(paths));
      return;
    }
    auto done = std::move(waiting_.front());
    waiting_.pop_front();
    done(std::move(paths));
  }

 private:
  std::deque<Done> waiting_;
  std::deque<std::vector<std::string>> answers_;
};

class BridgeHost {
 public:
  BridgeHost()
      : chooser_(std::make_shared<ScriptedChooser>()),
        services_({jotlings::platform::user_home_folder(), jotlings::platform::user_config_folder(), "main",
                   std::string(jotlings::scheme::kPageOrigin), &scheduler_,
                   jotlings::platform::post_to_main_loop(), chooser_, nullptr}),
        loop_(g_main_loop_new(nullptr, FALSE), &g_main_loop_unref) {}

  void run() {
    std::thread reader([post = jotlings::platform::post_to_main_loop(), this] {
      std::string line;
      while (std::getline(std::cin, line)) {
        post([this, line] { handle_line(line); });
      }
      post([this] { exit(std::nullopt); });
    });
    reader.detach();
    g_main_loop_run(loop_.get());
  }

 private:
  void handle_line(const std::string& line) {
    if (exiting_ || line.empty()) return;
    const Json message = Json::parse(line, nullptr, false);
    const Json id = message.is_object() ? message.value("id", Json()) : Json();
    if (!message.is_object()) {
      answer(id, jotlings::bridge::Failure{"malformed request: expected a JSON object"});
    } else if (message.contains("host")) {
      handle_host_request(id, message);
    } else {
      dispatch(id, message);
    }
  }

  void dispatch(const Json& id, const Json& message) {
    try {
      const auto request = jotlings::bridge::request_from_wire(
          message, {"main", std::string(jotlings::scheme::kPageOrigin)});
      ++outstanding_;
      services_.dispatcher().dispatch(request, [this, id](jotlings::bridge::Answer result) {
        answer(id, result);
        --outstanding_;
        finish_if_exiting();
      });
    } catch (const std::exception& error) {
      answer(id, jotlings::bridge::Failure{error.what()});
    }
  }

  void handle_host_request(const Json& id, const Json& message) {
    const std::string kind = message.value("host", "");
    const Json path = message.value("path", Json());
    if (kind == "exit") {
      exit(id);
    } else if (kind == "grant_folder" && path.is_string()) {
      services_.scope().allow_folder(path.get<std::string>(), false);
      answer(id, Json(nullptr));
    } else if (kind == "choose_folder" && (path.is_string() || path.is_null())) {
      chooser_->user_answers(path.is_null() ? std::vector<std::string>{} : std::vector{path.get<std::string>()});
      answer(id, Json(nullptr));
    } else {
      answer(id, jotlings::bridge::Failure{"unknown host request: " + message.dump()});
    }
  }

  // The exit waits for the answers still under way, except those of dialogs
  // that nobody will answer any more.
  void exit(std::optional<Json> answer_to) {
    if (exiting_) return;
    exiting_ = true;
    exit_answer_to_ = std::move(answer_to);
    finish_if_exiting();
  }

  void finish_if_exiting() {
    if (!exiting_ || finished_ || outstanding_ > chooser_->dialogs_waiting()) return;
    finished_ = true;
    services_.exit_step();
    if (exit_answer_to_) answer(*exit_answer_to_, Json(nullptr));
    g_main_loop_quit(loop_.get());
  }

  jotlings::platform::GlibScheduler scheduler_;
  std::shared_ptr<ScriptedChooser> chooser_;
  jotlings::services::ShellServices services_;
  std::unique_ptr<GMainLoop, void (*)(GMainLoop*)> loop_;
  std::size_t outstanding_ = 0;
  bool exiting_ = false;
  std::optional<Json> exit_answer_to_;
  bool finished_ = false;
};

}  // namespace

int main() {
  {
    BridgeHost host;
    host.run();
  }
  // The reader thread may still wait on stdin; end without tearing down the streams under it.
  std::fflush(stdout);
  std::_Exit(0);
}
