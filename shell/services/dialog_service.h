#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/file_scope.h"
#include "bridge/service.h"

namespace jotlings::services {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

// The options of `dialog` `open`.
struct OpenDialogOptions {
  std::string title;
  bool directory = false;
  bool multiple = false;
  bool recursive = false;
  bool can_create_directories = true;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
};

// Throws CommandError naming the option that has the wrong type.
OpenDialogOptions parse_open_options(const bridge::Json& options);

// Shows the system's chooser for the main window; calls `done` once with the
// chosen paths, none when the user cancelled.
class FileChooser {
 public:
  using Done = std::function<void(std::vector<std::string>)>;
  virtual ~FileChooser() = default;
  virtual void choose(const OpenDialogOptions& options, Done done) = 0;
};

// Grows the scope the way a choice in the dialog does: a folder with its
// direct entries (or everything beneath it when recursive), a file by itself.
void allow_chosen_paths(bridge::FileScope& scope, const std::vector<std::string>& paths, const OpenDialogOptions& options);

// The `dialog` group: `open`. The answer is the chosen path (a list when
// `multiple`), or null when the user cancelled.
class DialogService : public bridge::Service {
 public:
  DialogService(std::shared_ptr<bridge::FileScope> scope, std::shared_ptr<FileChooser> chooser);

  bool answers(std::string_view command) const override;
  void handle(const bridge::Request& request, bridge::Reply reply) override;

 private:
  std::shared_ptr<bridge::FileScope> scope_;
  std::shared_ptr<FileChooser> chooser_;
};

}  // namespace jotlings::services
