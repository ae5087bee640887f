/*
 * Turns a scheme address into a page from the embedded table. requested_path extracts and decodes
 * the path, and serve_page tries a fixed list of table keys derived from it, then decompresses the
 * first one that works and types it with content_type_for.
 */
#include "page_server.h"

#include <array>

#include "brotli.h"
#include "content_type.h"
#include "percent_decode.h"

namespace jotlings::scheme {
namespace {

// An address outside the page origin gives an empty path, which requested_path then maps to
// "index.html".
std::string_view path_part(std::string_view address) {
  const auto cut = address.find_first_of("?#");
  address = address.substr(0, cut);
  const std::string prefix = std::string(kPageOrigin);
  if (!address.starts_with(prefix)) return {};
  return address.substr(prefix.size());
}

}  // namespace

std::string requested_path(std::string_view address) {
  std::string path = percent_decode_lossy(path_part(address));
  // Decoding comes first, so "%2F" counts as a slash here. As an example, "/a//" becomes "/a/" and
  // then "a/".
  if (path.ends_with('/')) path.pop_back();
  if (path.empty()) return "index.html";
  if (path.starts_with('/')) path.erase(0, 1);
  return path;
}

PageResponse serve_page(const PageTable& table, std::string_view address) {
  const auto path = requested_path(address);
  // These keys are tried in this order. A key whose bytes fail to decompress is skipped like a
  // missing one, so "/app/damaged" can reach "/app/damaged.html".
  const std::array<std::string, 4> candidates = {
      "/" + path, "/" + path + ".html", "/" + path + "/index.html", "/index.html"};
  for (const auto& candidate : candidates) {
    const auto stored = table.find(candidate);
    if (!stored) continue;
    auto bytes = brotli_decompress(*stored);
    if (!bytes) continue;
    PageResponse response;
    response.content_type = std::string(content_type_for(path, *bytes));
    response.body = std::move(*bytes);
    response.allow_origin = std::string(kPageOrigin);
    return response;
  }
  // This is reached only when even "/index.html" is missing or fails to decompress.
  return PageResponse{404, {}, "text/plain", std::string(kPageOrigin)};
}

}  // namespace jotlings::scheme
