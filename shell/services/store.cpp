/*
 * Keeps a JSON object in memory, layered over defaults and backed by one file, with optional
 * delayed saving through a Scheduler. mutex_ guards the content, the defaults and the pending save
 * id, while save_mutex_ serializes saves. Every change goes through content_changed, which saves
 * at once for a zero delay, schedules a single save replacing any pending one for a positive
 * delay, or does nothing when no delay is set. load_file falls back to the defaults on a missing
 * or malformed file, while reload throws.
 */
#include "services/store.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "services/atomic_file.h"

namespace jotlings::services {
namespace {

// Parses without throwing and accepts only a top-level object. On failure it returns nothing and
// fills problem; for example, a file holding [1] gives "does not hold a JSON object".
std::optional<bridge::Json> read_object(const std::filesystem::path& file, std::string& problem) {
  std::ifstream input(file, std::ios::binary);
  if (!input) {
    problem = "cannot open " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << input.rdbuf();
  auto parsed = bridge::Json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    problem = file.string() + " does not hold a JSON object";
    return std::nullopt;
  }
  return parsed;
}

bridge::Json merged(bridge::Json base, const bridge::Json& over) {
  // This is a shallow merge: defaults {a:1, b:{x:1}} with stored {b:{y:2}} give {a:1, b:{y:2}}.
  for (const auto& [key, value] : over.items()) base[key] = value;
  return base;
}

}  // namespace

Store::Store(std::filesystem::path file, Json defaults, std::optional<std::chrono::milliseconds> auto_save_delay,
             Scheduler& scheduler)
    : file_(std::move(file)),
      auto_save_delay_(auto_save_delay),
      scheduler_(scheduler),
      defaults_(std::move(defaults)),
      content_(defaults_) {}

// Cancelling keeps the scheduled task, which captures this, from running after destruction; a
// pending change is not written here.
Store::~Store() { cancel_pending_save(); }

void Store::load_file() {
  std::string problem;
  const auto stored = read_object(file_, problem);
  const std::lock_guard lock(mutex_);
  content_ = stored ? merged(defaults_, *stored) : defaults_;
}

// Unlike load_file, a bad file throws and leaves the content as it was, and ignore_defaults merges
// onto an empty object.
void Store::reload(bool ignore_defaults) {
  std::string problem;
  const auto stored = read_object(file_, problem);
  if (!stored) throw bridge::CommandError("failed to reload store: " + problem);
  const std::lock_guard lock(mutex_);
  content_ = merged(ignore_defaults ? Json::object() : defaults_, *stored);
}

std::optional<bridge::Json> Store::get(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  const auto found = content_.find(key);
  if (found == content_.end()) return std::nullopt;
  return *found;
}

bool Store::has(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  return content_.contains(key);
}

void Store::set(const std::string& key, Json value) {
  {
    const std::lock_guard lock(mutex_);
    content_[key] = std::move(value);
  }
  content_changed();
}

bool Store::erase(const std::string& key) {
  bool removed = false;
  {
    const std::lock_guard lock(mutex_);
    removed = content_.erase(key) > 0;
  }
  // Erasing an absent key is no change, so no save is scheduled.
  if (removed) content_changed();
  return removed;
}

void Store::clear() {
  {
    const std::lock_guard lock(mutex_);
    content_ = Json::object();
  }
  content_changed();
}

void Store::reset() {
  {
    const std::lock_guard lock(mutex_);
    content_ = defaults_;
  }
  content_changed();
}

// Only a later reset, load_file or reload sees the new defaults; the content stays and nothing is
// saved.
void Store::replace_defaults(Json defaults) {
  const std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

bridge::Json Store::keys() const {
  const std::lock_guard lock(mutex_);
  Json list = Json::array();
  for (const auto& [key, value] : content_.items()) list.push_back(key);
  return list;
}

bridge::Json Store::values() const {
  const std::lock_guard lock(mutex_);
  Json list = Json::array();
  for (const auto& [key, value] : content_.items()) list.push_back(value);
  return list;
}

bridge::Json Store::entries() const {
  const std::lock_guard lock(mutex_);
  Json list = Json::array();
  for (const auto& [key, value] : content_.items()) list.push_back(Json::array({key, value}));
  return list;
}

std::size_t Store::length() const {
  const std::lock_guard lock(mutex_);
  return content_.size();
}

void Store::save() {
  // One save at a time, so an older snapshot never lands after a newer one.
  const std::lock_guard saving(save_mutex_);
  std::string text;
  {
    const std::lock_guard lock(mutex_);
    // The snapshot is taken under mutex_ so the disk write does not block readers, and replace
    // keeps strings that are not valid UTF-8 from throwing.
    text = content_.dump(2, ' ', false, Json::error_handler_t::replace);
  }
  try {
    // The parent folder is created first because the shell folder may not exist yet.
    std::filesystem::create_directories(file_.parent_path());
    replace_file_atomically(file_.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const std::exception& error) {
    throw bridge::CommandError("failed to save store " + file_.string() + ": " + error.what());
  }
}

void Store::save_quietly() noexcept {
  try {
    save();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "[store] %s\n", error.what());
  }
}

void Store::close() {
  bool was_pending = false;
  {
    const std::lock_guard lock(mutex_);
    // A pending save means there are unsaved changes under a positive delay; with a zero delay
    // each change was already written.
    was_pending = pending_save_.has_value();
  }
  cancel_pending_save();
  if (was_pending) save_quietly();
}

void Store::content_changed() {
  if (!auto_save_delay_) return;
  if (*auto_save_delay_ == std::chrono::milliseconds::zero()) {
    save_quietly();
    return;
  }
  const std::lock_guard lock(mutex_);
  // For example, with a 500 ms delay, three sets 100 ms apart each cancel the previous task,
  // leaving one save 500 ms after the last. The task locks mutex_ itself, so call_after must not
  // run it before returning.
  if (pending_save_) scheduler_.cancel(*pending_save_);
  pending_save_ = scheduler_.call_after(*auto_save_delay_, [this] {
    {
      const std::lock_guard lock(mutex_);
      pending_save_.reset();
    }
    save_quietly();
  });
}

void Store::cancel_pending_save() {
  const std::lock_guard lock(mutex_);
  if (pending_save_) scheduler_.cancel(*pending_save_);
  pending_save_.reset();
}

}  // namespace jotlings::services
