#pragma once

#include <string>
#include <string_view>

#include "page_table.h"

namespace jotlings::scheme {

inline constexpr std::string_view kSchemeName = "jotlings";
inline constexpr std::string_view kPageOrigin = "jotlings://localhost";

struct PageResponse {
  int status = 200;
  std::string body;
  std::string content_type;
  std::string allow_origin;
};

// The path that a request address asks for, after the query and fragment are cut,
// percent-decoding, one trailing "/" removed and the root mapped to "index.html".
std::string requested_path(std::string_view address);

// Answers a request of the app scheme; every address gets a page, the product page
// when nothing else matches.
PageResponse serve_page(const PageTable& table, std::string_view address);

}  // namespace jotlings::scheme
