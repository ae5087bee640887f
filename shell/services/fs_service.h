#pragma once

#include <memory>

#include "bridge/file_scope.h"
#include "bridge/service.h"

namespace jotlings::services {

// The file commands the interface uses: read_dir, stat, read_text_file,
// write_text_file, remove, exists. Every path passes the scope first and the
// command then works on the canonical path the scope returned.
class FsService : public bridge::ImmediateService {
 public:
  explicit FsService(std::shared_ptr<const bridge::FileScope> scope);

 private:
  std::shared_ptr<const bridge::FileScope> scope_;
};

}  // namespace jotlings::services
