#pragma once

#include <gtk/gtk.h>

#include "services/dialog_service.h"

namespace jotlings::platform {

// The GTK file chooser, modal for the main window: folder mode for
// directory choices, file mode otherwise.
class GtkChooserDialog : public services::FileChooser {
 public:
  void set_parent(GtkWindow* parent) { parent_ = parent; }
  void choose(const services::OpenDialogOptions& options, Done done) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace jotlings::platform
