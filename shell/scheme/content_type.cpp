/*
 * Picks a media type for a served page. content_type_for first asks signature_type, which checks
 * the PNG and ICO magic bytes and then looks_like_html. Only when none of these match does
 * extension_type map the lowercased extension of the path, with application/octet-stream for
 * anything unknown. Sniffing wins over the name, so a fallback HTML page served for a missing .js
 * path is still typed text/html.
 */
#include "content_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace jotlings::scheme {
namespace {

constexpr std::string_view kPng = "image/png";
constexpr std::string_view kIco = "image/vnd.microsoft.icon";
constexpr std::string_view kHtml = "text/html";
constexpr std::string_view kOctetStream = "application/octet-stream";

// Compares only the first prefix.size() bytes with ASCII case folded, so "<html>" starts with
// "<HTML". Each byte is cast to unsigned char because std::tolower is undefined for negative
// values.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// A leading UTF-8 byte order mark is dropped before the whitespace. Input that is all whitespace
// yields an empty view.
std::string_view skip_leading_whitespace(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  const auto first = text.find_first_not_of(" \t\r\n\f");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool looks_like_html(std::string_view bytes) {
  // The tag openings that the WHATWG sniffing rules accept as HTML.
  constexpr std::array<std::string_view, 17> kOpenings = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
      "<A",             "<STYLE", "<TITLE", "<B",    "<BODY",   "<BR",  "<P",   "<!--"};
  const auto text = skip_leading_whitespace(bytes);
  for (const auto opening : kOpenings) {
    // Every opening except "<!--" must be followed by a space or '>'. For example, "<body>" first
    // matches "<B" but fails on 'o', and then matches "<BODY" followed by '>'. Text that ends
    // right after an opening is rejected at once.
    if (!starts_with_ignoring_case(text, opening)) continue;
    if (opening == "<!--") return true;
    if (text.size() == opening.size()) return false;
    const char next = text[opening.size()];
    if (next == ' ' || next == '>') return true;
  }
  return false;
}

std::string_view signature_type(std::string_view bytes) {
  // The lengths are passed explicitly because the ICO signature holds NUL bytes, which would
  // otherwise end the literal and leave an empty view that every input starts with. An empty
  // result means no signature matched.
  if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1A\n", 8))) return kPng;
  if (bytes.starts_with(std::string_view("\x00\x00\x01\x00", 4))) return kIco;
  if (looks_like_html(bytes)) return kHtml;
  return {};
}

// The dot is kept: "app/Index.HTML" gives ".html", while a last segment without a dot, as in
// "a.b/c", gives an empty string.
std::string lower_extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string_view extension_type(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kByExtension = {{
      {".html", kHtml},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".ico", kIco},
  }};
  const auto extension = lower_extension(path);
  for (const auto& [known, type] : kByExtension) {
    if (extension == known) return type;
  }
  return kOctetStream;
}

}  // namespace

std::string_view content_type_for(std::string_view path, std::string_view bytes) {
  const auto sniffed = signature_type(bytes);
  return sniffed.empty() ? extension_type(path) : sniffed;
}

}  // namespace jotlings::scheme
