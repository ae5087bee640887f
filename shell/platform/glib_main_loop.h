#pragma once

#include <filesystem>

#include "bridge/background_service.h"

namespace jotlings::platform {

// Queues a function for the default main context's loop; callable from any
// thread, and never runs the function before returning.
bridge::PostToOwner post_to_main_loop();

// The platform's lookups of the user's home and configuration folders.
std::filesystem::path user_home_folder();
std::filesystem::path user_config_folder();

}  // namespace jotlings::platform
