/*
 * Creates the web context and the main web view, and keeps that view on the app scheme. The
 * context stores website data under per-identifier folders in the user's data and cache
 * directories, and it serves the embedded pages. Each view uses decide_policy to vet navigations:
 * it loads app addresses itself and passes web and mail links to the system handler.
 */
#include "platform/webkit_view.h"

#include <glib.h>

#include <string_view>

#include "platform/webkit_scheme.h"
#include "scheme/page_server.h"

namespace jotlings::platform {
namespace {

bool is_app_address(std::string_view uri) {
  // Matches on the scheme name followed by a colon, so a scheme that merely starts with the same
  // letters does not pass.
  const std::string prefix = std::string(scheme::kSchemeName) + ":";
  return uri.starts_with(prefix);
}

void open_in_system_browser(GtkWidget* widget, const char* uri) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  GError* error = nullptr;
  gtk_show_uri_on_window(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, uri,
                         GDK_CURRENT_TIME, &error);
  if (error) {
    g_warning("cannot open %s in the browser: %s", uri, error->message);
    g_error_free(error);
  }
}

// The main view never leaves the app scheme: links to the web, mail and the
// store open in the system's browser instead.
gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  // Response decisions and all other decision types get WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitURIRequest* request =
      webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
  const char* uri = webkit_uri_request_get_uri(request);
  // A new-window request never goes through, even for an app address: it is ignored, and the
  // address is loaded into this view instead.
  const bool stays_inside = uri && is_app_address(uri) && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION;
  if (stays_inside) return FALSE;

  webkit_policy_decision_ignore(decision);
  if (!uri) return TRUE;
  if (is_app_address(uri)) {
    webkit_web_view_load_uri(view, uri);
  } else if (g_str_has_prefix(uri, "http:") || g_str_has_prefix(uri, "https:") ||
             g_str_has_prefix(uri, "mailto:")) {
    open_in_system_browser(GTK_WIDGET(view), uri);
  }
  return TRUE;
}

std::string user_folder(const char* base, const std::string& identifier) {
  // Joins the parts with the platform separator, giving the base folder with the identifier as its
  // last component.
  gchar* path = g_build_filename(base, identifier.c_str(), nullptr);
  std::string result(path);
  g_free(path);
  return result;
}

}  // namespace

WebKitWebContext* create_web_context(const AppContext& context) {
  const auto data = user_folder(g_get_user_data_dir(), context.identifier);
  const auto cache = user_folder(g_get_user_cache_dir(), context.identifier);
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);

  register_app_scheme(web_context, *context.pages);
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  return web_context;
}

WebKitWebView* create_main_web_view(WebKitWebContext* web_context, bool controlled_by_automation) {
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                            "is-controlled-by-automation", controlled_by_automation,
                                            nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  return view;
}

std::string app_address(const std::string& window_url) {
  // "index.html" is the root document, so the window opens the bare root.
  const std::string root = std::string(scheme::kPageOrigin) + "/";
  // For example, "index.html" gives the origin plus "/", while "settings.html" gives the origin
  // plus "/settings.html".
  return window_url == "index.html" ? root : root + window_url;
}

}  // namespace jotlings::platform
