/*
 * Answers every request on the app scheme from a PageTable through scheme::serve_page. It copies
 * the page's status, content type and allowed origin into the WebKit response.
 */
#include "platform/webkit_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "scheme/page_server.h"

namespace jotlings::platform {
namespace {

void answer_request(WebKitURISchemeRequest* request, gpointer table) {
  const auto& pages = *static_cast<const scheme::PageTable*>(table);
  auto page = scheme::serve_page(pages, webkit_uri_scheme_request_get_uri(request));

  // The body moves to the heap, and GBytes deletes it through the free function. The bytes
  // therefore stay valid for as long as the stream may still read them, without a copy.
  auto* body = new std::string(std::move(page.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer owned) { delete static_cast<std::string*>(owned); },
                                             body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, page.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, page.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", page.allow_origin.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);

  // These calls release only this function's references, after the response has been handed to
  // WebKit.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const scheme::PageTable& pages) {
  const std::string name(scheme::kSchemeName);
  webkit_web_context_register_uri_scheme(context, name.c_str(), &answer_request,
                                         const_cast<scheme::PageTable*>(&pages), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

}  // namespace jotlings::platform
