#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "bridge/dispatcher.h"

namespace jotlings::platform {

// The web view transport of the command bridge: a script message handler
// with reply, and the page-side script that offers window.__JOTLINGS__.
// Requests carry the window label given here and the origin of the page the
// view shows at that moment, and the dispatcher decides from those.
class WebKitBridge {
 public:
  WebKitBridge(const bridge::Dispatcher& dispatcher, std::string window_label);

  // Installs the script (top frame, app pages only) and the handler into a
  // view of the window; call before the view loads anything.
  void attach(WebKitWebView* view);

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer view);
  void handle(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply) const;

  const bridge::Dispatcher& dispatcher_;
  const std::string window_label_;
};

}  // namespace jotlings::platform
