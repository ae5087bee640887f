/*
 * Serves the store command group: each request is validated, its path is confined to the shell
 * folder, and its rid is mapped to a Store in the shared resource table. load and get_store
 * consult open_ under mutex_, so one resolved path has at most one live store, and entries whose
 * resource was closed elsewhere are pruned when looked up. Data commands forward to the Store, and
 * save_all, the exit step, writes every store still open.
 */
#include "services/store_service.h"

#include <utility>

#include "bridge/arguments.h"

namespace jotlings::services {
namespace {

using bridge::Answer;
using bridge::CommandError;
using bridge::Json;
using bridge::Request;

// Used when autoSave is absent, null or true: changes less than 100 ms apart are written once, 100
// ms after the last.
constexpr std::chrono::milliseconds kDefaultAutoSaveDelay{100};

// true or absent gives 100 ms; false gives no timer, so changes are written only by save, close or
// exit; a number gives that many milliseconds, and 0 writes during set. Strings, negative and
// fractional numbers are refused.
std::optional<std::chrono::milliseconds> auto_save_delay(const Json& options) {
  const auto setting = options.find("autoSave");
  if (setting == options.end() || setting->is_null()) return kDefaultAutoSaveDelay;
  if (setting->is_boolean()) return setting->get<bool>() ? std::optional(kDefaultAutoSaveDelay) : std::nullopt;
  if (bridge::is_non_negative_integer(*setting)) return std::chrono::milliseconds(setting->get<std::uint64_t>());
  throw CommandError("invalid option `autoSave`: expected true, false or a number of milliseconds");
}

// Absent or null means false; any other non-boolean value is an error.
bool flag(const Json& options, const char* name) {
  const auto found = options.find(name);
  if (found == options.end() || found->is_null()) return false;
  if (!found->is_boolean()) throw CommandError(std::string("invalid option `") + name + "`: expected true or false");
  return found->get<bool>();
}

Json defaults_of(const Json& options) {
  const auto found = options.find("defaults");
  if (found == options.end() || found->is_null()) return Json::object();
  if (!found->is_object()) throw CommandError("invalid option `defaults`: expected an object");
  return *found;
}

// Naming a serializer is refused outright instead of being silently ignored.
void refuse_custom_serializers(const Json& options) {
  for (const char* name : {"serializeFnName", "deserializeFnName"}) {
    const auto found = options.find(name);
    if (found != options.end() && !found->is_null()) {
      throw CommandError(std::string("option `") + name + "` is not supported: stores are plain JSON files");
    }
  }
}

std::string key_of(const Request& request) { return bridge::string_argument(request, "key"); }

}  // namespace

StoreService::StoreService(std::filesystem::path shell_folder, std::shared_ptr<ResourceTable> resources,
                           Scheduler& scheduler)
    : shell_folder_(std::move(shell_folder)), resources_(std::move(resources)), scheduler_(scheduler) {
  define("load", [this](const Request& r) { return Answer(Json(load(r))); });
  // Answers null rather than an error when no live store is open at the resolved path.
  define("get_store", [this](const Request& r) {
    const auto id = open_store(resolve(bridge::string_argument(r, "path")));
    return Answer(id ? Json(*id) : Json(nullptr));
  });
  // The pair tells a stored null, answered as [null, true], from a missing key, answered as [null,
  // false].
  define("get", [this](const Request& r) {
    const auto value = store_of(r)->get(key_of(r));
    return Answer(Json::array({value.value_or(nullptr), value.has_value()}));
  });
  define("set", [this](const Request& r) {
    store_of(r)->set(key_of(r), bridge::required_argument(r, "value"));
    return Answer(Json(nullptr));
  });
  define("has", [this](const Request& r) { return Answer(Json(store_of(r)->has(key_of(r)))); });
  define("delete", [this](const Request& r) { return Answer(Json(store_of(r)->erase(key_of(r)))); });
  define("clear", [this](const Request& r) {
    store_of(r)->clear();
    return Answer(Json(nullptr));
  });
  define("reset", [this](const Request& r) {
    store_of(r)->reset();
    return Answer(Json(nullptr));
  });
  define("keys", [this](const Request& r) { return Answer(store_of(r)->keys()); });
  define("values", [this](const Request& r) { return Answer(store_of(r)->values()); });
  define("entries", [this](const Request& r) { return Answer(store_of(r)->entries()); });
  define("length", [this](const Request& r) { return Answer(Json(store_of(r)->length())); });
  define("save", [this](const Request& r) {
    store_of(r)->save();
    return Answer(Json(nullptr));
  });
  define("reload", [this](const Request& r) {
    const Json* ignore = bridge::optional_argument(r, "ignoreDefaults");
    if (ignore && !ignore->is_boolean() && !ignore->is_null()) {
      throw CommandError("invalid argument `ignoreDefaults`: expected true or false");
    }
    store_of(r)->reload(ignore && ignore->is_boolean() && ignore->get<bool>());
    return Answer(Json(nullptr));
  });
}

// Ids are copied under the lock and the stores written after it, so a slow write never holds
// mutex_; an id closed in between is skipped.
void StoreService::save_all() noexcept {
  std::vector<ResourceId> ids;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& [file, id] : open_) ids.push_back(id);
  }
  for (const ResourceId id : ids) {
    if (!resources_->contains(id)) continue;
    if (const auto store = std::dynamic_pointer_cast<Store>(resources_->get(id))) store->save_quietly();
  }
}

// Every option is checked before any store is closed or created, so a bad option leaves an open
// store as it was.
ResourceId StoreService::load(const Request& request) {
  const std::filesystem::path file = resolve(bridge::string_argument(request, "path"));
  const Json* given = bridge::optional_argument(request, "options");
  const Json options = given && !given->is_null() ? *given : Json::object();
  if (!options.is_object()) throw CommandError("invalid argument `options`: expected an object");
  refuse_custom_serializers(options);
  const Json defaults = defaults_of(options);
  const auto delay = auto_save_delay(options);
  const bool create_new = flag(options, "createNew");
  const bool override_defaults = flag(options, "overrideDefaults");

  // An open store is reused without re-reading its file. With createNew the old store is closed
  // first, and the new one starts from the defaults alone, never reading the file.
  if (const auto id = open_store(file); id && !create_new) {
    if (override_defaults) std::dynamic_pointer_cast<Store>(resources_->get(*id))->replace_defaults(defaults);
    return *id;
  } else if (id) {
    resources_->close(*id);
  }
  auto store = std::make_shared<Store>(file, defaults, delay, scheduler_);
  if (!create_new) store->load_file();
  // open_ is keyed by the normalized path, so "config.json" and its absolute form inside the shell
  // folder map to one store.
  const ResourceId id = resources_->add(store);
  const std::lock_guard lock(mutex_);
  open_[file] = id;
  return id;
}

// Drops an entry whose store was closed through the resources group, so a later load creates a
// fresh store.
std::optional<ResourceId> StoreService::open_store(const std::filesystem::path& file) {
  const std::lock_guard lock(mutex_);
  const auto found = open_.find(file);
  if (found == open_.end()) return std::nullopt;
  if (resources_->contains(found->second)) return found->second;
  open_.erase(found);
  return std::nullopt;
}

std::shared_ptr<Store> StoreService::store_of(const Request& request) const {
  // Ids above UINT32_MAX are refused before the cast; otherwise 4294967297 would wrap to 1 and
  // reach another resource.
  const auto id = bridge::unsigned_argument(request, "rid");
  auto store = id <= UINT32_MAX ? std::dynamic_pointer_cast<Store>(resources_->get(static_cast<ResourceId>(id)))
                                : nullptr;
  if (!store) throw CommandError("resource id " + std::to_string(id) + " is not a store");
  return store;
}

// Store files live in the shell folder and nowhere else, so a page cannot
// use a store to write JSON over arbitrary files; hidden names are kept for
// the shell's own files.
std::filesystem::path StoreService::resolve(const std::string& path) const {
  const auto refuse = [&] { return CommandError("store path not allowed: " + path); };
  if (path.empty() || path.find('\0') != std::string::npos) throw refuse();
  // An absolute path inside the folder becomes its relative rest; one outside gains a leading ".."
  // part, refused below.
  std::filesystem::path relative = std::filesystem::path(path).lexically_relative(shell_folder_);
  if (std::filesystem::path(path).is_relative()) relative = std::filesystem::path(path);
  if (relative.empty()) throw refuse();
  // Each part is checked, so "..", ".", hidden names and the empty part left by a trailing slash
  // are refused anywhere; "sub/../../x.json" fails on its "..".
  for (const auto& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name.starts_with('.')) throw refuse();
  }
  return (shell_folder_ / relative).lexically_normal();
}

}  // namespace jotlings::services
