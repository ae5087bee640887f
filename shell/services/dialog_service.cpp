/*
 * Implements the dialog open command. handle parses the options argument and asks the FileChooser
 * to show the system dialog. When the choice arrives, it widens the shared FileScope to the chosen
 * paths and then replies. Option parsing treats a null value like an absent one and reports the
 * first wrongly typed option as a CommandError.
 */
#include "services/dialog_service.h"

#include <utility>

#include "bridge/arguments.h"

namespace jotlings::services {
namespace {

using bridge::CommandError;
using bridge::Json;

// A missing key and an explicit null both give nullptr, so callers keep their default in either
// case.
const Json* option(const Json& options, const char* name) {
  const auto found = options.find(name);
  return found == options.end() || found->is_null() ? nullptr : &*found;
}

CommandError wrong_type(const char* name, const char* expected) {
  // For example: "invalid option `title`: expected a string".
  return CommandError(std::string("invalid option `") + name + "`: expected " + expected);
}

void read_flag(const Json& options, const char* name, bool& field) {
  // An absent or null flag leaves the field's default untouched.
  if (const Json* value = option(options, name)) {
    if (!value->is_boolean()) throw wrong_type(name, "true or false");
    field = value->get<bool>();
  }
}

std::vector<FileFilter> read_filters(const Json& options) {
  std::vector<FileFilter> filters;
  const Json* value = option(options, "filters");
  if (!value) return filters;
  if (!value->is_array()) throw wrong_type("filters", "a list of {name, extensions}");
  for (const Json& item : *value) {
    // value() with a null default turns a missing name or extensions key into a failed type check.
    if (!item.is_object() || !item.value("name", Json()).is_string() || !item.value("extensions", Json()).is_array()) {
      throw wrong_type("filters", "a list of {name, extensions}");
    }
    FileFilter filter{item["name"].get<std::string>(), {}};
    for (const Json& extension : item["extensions"]) {
      if (!extension.is_string()) throw wrong_type("filters", "extensions given as text");
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace

OpenDialogOptions parse_open_options(const Json& options) {
  OpenDialogOptions parsed;
  // Null stands for no options at all and yields the struct's defaults, in which
  // can_create_directories is true.
  if (options.is_null()) return parsed;
  if (!options.is_object()) throw CommandError("invalid argument `options`: expected an object");
  if (const Json* title = option(options, "title")) {
    if (!title->is_string()) throw wrong_type("title", "a string");
    parsed.title = title->get<std::string>();
  }
  if (const Json* path = option(options, "defaultPath")) {
    if (!path->is_string()) throw wrong_type("defaultPath", "a string");
    parsed.default_path = path->get<std::string>();
  }
  read_flag(options, "directory", parsed.directory);
  read_flag(options, "multiple", parsed.multiple);
  read_flag(options, "recursive", parsed.recursive);
  read_flag(options, "canCreateDirectories", parsed.can_create_directories);
  parsed.filters = read_filters(options);
  return parsed;
}

void allow_chosen_paths(bridge::FileScope& scope, const std::vector<std::string>& paths,
                        const OpenDialogOptions& options) {
  for (const auto& path : paths) {
    // Folders are allowed with the recursive flag. Every returned path is allowed, including any
    // beyond the first that a single-choice reply leaves out.
    if (options.directory) {
      scope.allow_folder(path, options.recursive);
    } else {
      scope.allow_path(path);
    }
  }
}

DialogService::DialogService(std::shared_ptr<bridge::FileScope> scope, std::shared_ptr<FileChooser> chooser)
    : scope_(std::move(scope)), chooser_(std::move(chooser)) {}

bool DialogService::answers(std::string_view command) const { return command == "open"; }

void DialogService::handle(const bridge::Request& request, bridge::Reply reply) {
  OpenDialogOptions options;
  // Any exception from reading or parsing the options becomes a Failure reply, and the chooser is
  // then not shown.
  try {
    const Json* given = bridge::optional_argument(request, "options");
    options = parse_open_options(given ? *given : Json());
  } catch (const std::exception& error) {
    reply(bridge::Failure{error.what()});
    return;
  }
  // The callback runs after handle has returned, so options is copied and reply is moved into it,
  // and this object must outlive the pending choice. The scope is widened before the reply so that
  // the interface can use the paths immediately.
  chooser_->choose(options, [this, options, reply = std::move(reply)](std::vector<std::string> paths) {
    allow_chosen_paths(*scope_, paths, options);
    // No paths means the user cancelled, and the reply is null. With multiple the reply is a list;
    // otherwise it is only the first path.
    if (paths.empty()) {
      reply(Json(nullptr));
    } else if (options.multiple) {
      reply(Json(paths));
    } else {
      reply(Json(paths.front()));
    }
  });
}

}  // namespace jotlings::services
