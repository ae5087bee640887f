#pragma once

#include <map>
#include <set>
#include <string>

#include "bridge/command.h"

namespace jotlings::bridge {

// Which commands a caller may send. Only one window and one page origin are
// ever granted anything; every other caller is refused every command.
class PermissionTable {
 public:
  static PermissionTable for_main_window(std::string window_label, std::string page_origin);

  bool permits(const Caller& caller, const CommandId& id) const;

 private:
  std::string window_label_;
  std::string page_origin_;
  std::map<std::string, std::set<std::string>, std::less<>> commands_;
};

}  // namespace jotlings::bridge
