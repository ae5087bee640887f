#pragma once

#include <optional>
#include <string>

namespace jotlings {

// How a window is made; fixed when the program is built.
struct WindowDescription {
  std::string label;
  std::string url;
  std::string title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  bool center = false;
  bool resizable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool visible = true;
  bool decorations = true;
  bool create = true;
};

}  // namespace jotlings
