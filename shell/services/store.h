#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "bridge/command.h"
#include "services/resource_table.h"
#include "services/scheduler.h"

namespace jotlings::services {

// One key-value store file: a JSON object kept in memory and written whole,
// atomically, with two-space indentation. With an automatic-save delay every
// change (re)starts one timer, so a burst of changes is written once.
class Store : public Resource {
 public:
  using Json = bridge::Json;

  Store(std::filesystem::path file, Json defaults, std::optional<std::chrono::milliseconds> auto_save_delay,
        Scheduler& scheduler);
  ~Store() override;

  // Puts the file's entries over the defaults. A missing, unreadable or
  // damaged file leaves the defaults; the next save replaces it.
  void load_file();
  // Like load_file, but a file that cannot be read is an error and nothing changes.
  void reload(bool ignore_defaults);

  const std::filesystem::path& file() const { return file_; }
  std::optional<Json> get(const std::string& key) const;
  bool has(const std::string& key) const;
  void set(const std::string& key, Json value);
  bool erase(const std::string& key);
  void clear();
  void reset();
  void replace_defaults(Json defaults);
  Json keys() const;
  Json values() const;
  Json entries() const;
  std::size_t length() const;

  // Writes the file now; throws CommandError when it cannot.
  void save();
  // Writes the file now; a failure keeps the content in memory and is only logged.
  void save_quietly() noexcept;
  // Dropping the store writes what a pending timer would have written.
  void close() override;

 private:
  void content_changed();
  void cancel_pending_save();

  const std::filesystem::path file_;
  const std::optional<std::chrono::milliseconds> auto_save_delay_;
  Scheduler& scheduler_;
  mutable std::mutex mutex_;
  std::mutex save_mutex_;
  Json defaults_;
  Json content_;
  std::optional<Scheduler::TaskId> pending_save_;
};

}  // namespace jotlings::services
