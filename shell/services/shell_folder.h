#pragma once

#include <filesystem>
#include <string_view>

namespace jotlings::services {

inline constexpr std::string_view kBundleIdentifier = "app.jotlings.desktop";
inline constexpr std::string_view kSettingsFileName = "config.json";
inline constexpr std::string_view kWindowStateFileName = ".window-state.json";

// The per-user folder of the shell's own files, inside the user's
// configuration folder; created when a file is first written into it.
inline std::filesystem::path shell_folder(const std::filesystem::path& user_config_folder) {
  return user_config_folder / kBundleIdentifier;
}

}  // namespace jotlings::services
