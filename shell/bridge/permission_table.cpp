/*
 * Builds the only grant the bridge has. for_main_window fixes one window label, one page origin
 * and a map from each command group to its allowed command names. permits says yes only when the
 * caller matches both the label and the origin exactly and the group lists the command.
 */
#include "bridge/permission_table.h"

#include <utility>

namespace jotlings::bridge {

PermissionTable PermissionTable::for_main_window(std::string window_label, std::string page_origin) {
  PermissionTable table;
  table.window_label_ = std::move(window_label);
  table.page_origin_ = std::move(page_origin);
  // Groups and commands are compared as exact, case-sensitive strings, and a command not listed in
  // its group is refused. The "window-state" entry has an empty set, so every command in that
  // group is refused.
  table.commands_ = {
      {"fs",
       {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read",
        "read_dir", "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next",
        "remove", "rename", "seek", "stat", "truncate", "unwatch", "watch", "write", "write_file",
        "write_text_file"}},
      {"dialog", {"ask", "confirm", "message", "open", "save"}},
      {"store",
       {"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load", "reload",
        "reset", "save", "set", "values"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"resources", {"close"}},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"}},
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
        "shell_version"}},
      {"window",
       {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
        "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
        "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
        "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
        "outer_size", "primary_monitor", "scale_factor", "theme", "title"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
        "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
        "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
        "set_checked", "set_enabled", "set_icon", "set_text", "text"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"window-state", {}},
  };
  return table;
}

bool PermissionTable::permits(const Caller& caller, const CommandId& id) const {
  // Both identity checks run before any lookup, so a caller from another window or origin is
  // refused even a listed command.
  if (caller.window_label != window_label_ || caller.origin != page_origin_) return false;
  // std::less<> makes the lookup heterogeneous, so find accepts any type that compares with
  // std::string.
  const auto group = commands_.find(id.group);
  // An unknown group and a known group without the command both give false.
  return group != commands_.end() && group->second.contains(id.command);
}

}  // namespace jotlings::bridge
