/*
 * Carries JSON requests from the page's script to a bridge::Dispatcher and returns each answer as
 * a JSON string through WebKit's message reply. attach injects the page script for app pages and
 * registers the reply-capable handler. It also stores the bridge on the content manager, so the
 * static on_message can find it. handle parses the message, tags the request with the window label
 * and the view's current origin, and dispatches it. Parse and dispatch errors become a Failure
 * answer on the same reply.
 */
#include "platform/webkit_bridge.h"

#include <glib.h>

#include <memory>
#include <utility>

#include "bridge/wire_format.h"
#include "platform/bridge_script.h"

namespace jotlings::platform {
namespace {

constexpr const char* kHandlerName = "jotlingsBridge";
constexpr const char* kAppPages[] = {"jotlings://localhost/*", nullptr};

// "scheme://host[:port]" of the page the view shows; empty when it has none.
std::string origin_of(WebKitWebView* view) {
  // A missing or unparsable address gives an empty origin. A port is appended only when the
  // address names one, since g_uri_get_port reports -1 otherwise.
  const char* address = webkit_web_view_get_uri(view);
  if (!address) return {};
  GUri* uri = g_uri_parse(address, G_URI_FLAGS_NONE, nullptr);
  if (!uri) return {};
  std::string origin = std::string(g_uri_get_scheme(uri)) + "://" + (g_uri_get_host(uri) ? g_uri_get_host(uri) : "");
  if (g_uri_get_port(uri) > 0) origin += ":" + std::to_string(g_uri_get_port(uri));
  g_uri_unref(uri);
  return origin;
}

// Holds what an answer needs until it arrives, possibly from another request's turn.
struct PendingReply {
  PendingReply(JSCValue* value, WebKitScriptMessageReply* reply)
      : context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)))), reply(webkit_script_message_reply_ref(reply)) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void answer(const bridge::Answer& answer) const {
    // Dumps the wire form compactly, leaves non-ASCII unescaped, and replaces invalid UTF-8
    // instead of throwing.
    const std::string text = bridge::answer_to_wire(answer).dump(-1, ' ', false, bridge::Json::error_handler_t::replace);
    JSCValue* result = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
  }

  JSCContext* context;
  WebKitScriptMessageReply* reply;
};

std::string text_of(JSCValue* value) {
  // Any message that is not a string yields empty text, which fails to parse and is answered as
  // malformed.
  if (!jsc_value_is_string(value)) return {};
  char* text = jsc_value_to_string(value);
  std::string result(text ? text : "");
  g_free(text);
  return result;
}

}  // namespace

WebKitBridge::WebKitBridge(const bridge::Dispatcher& dispatcher, std::string window_label)
    : dispatcher_(dispatcher), window_label_(std::move(window_label)) {}

void WebKitBridge::attach(WebKitWebView* view) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  WebKitUserScript* script = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kAppPages, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
  g_object_set_data(G_OBJECT(manager), "jotlings-bridge", this);
  g_signal_connect(manager, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                   G_CALLBACK(&WebKitBridge::on_message), view);
}

gboolean WebKitBridge::on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                                  gpointer view) {
  const auto* bridge = static_cast<const WebKitBridge*>(g_object_get_data(G_OBJECT(manager), "jotlings-bridge"));
  bridge->handle(WEBKIT_WEB_VIEW(view), value, reply);
  // Returning TRUE tells WebKit that the reply will be given, either here or later from the
  // dispatcher's callback.
  return TRUE;
}

void WebKitBridge::handle(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply) const {
  // Shared so that the dispatcher's callback can keep the reply alive for as long as it holds the
  // callback.
  auto pending = std::make_shared<PendingReply>(value, reply);
  const bridge::Json message = bridge::Json::parse(text_of(value), nullptr, false);
  try {
    if (message.is_discarded()) throw bridge::CommandError("malformed request: expected JSON text");
    const auto request = bridge::request_from_wire(message, {window_label_, origin_of(view)});
    dispatcher_.dispatch(request, [pending](bridge::Answer answer) { pending->answer(answer); });
  } catch (const std::exception& error) {
    pending->answer(bridge::Failure{error.what()});
  }
}

}  // namespace jotlings::platform
