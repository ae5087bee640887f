/*
 * Tests requested_path and serve_page against a small handmade table and against the embedded
 * table. Fixture brotli-compresses the test bodies and sorts the keys, because PageTable::find
 * relies on sorted paths. The parameterised cases then cover fallbacks, decoding, type detection
 * and foreign addresses.
 */
#include "scheme/page_server.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace jotlings::scheme {
namespace {

std::string compress(std::string_view bytes) {
  // Allows for the encoder's worst case plus some slack. BrotliEncoderCompress rewrites size to
  // the number of bytes produced, and the string is cut to that length.
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size()) + 16;
  std::string out(size, '\0');
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                        reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// Built with explicit lengths because the ICO signature contains NUL bytes.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "pixels";
const std::string kIco = std::string("\x00\x00\x01\x00", 4) + "icon";

// A small table in the generator's shape: sorted keys, shared values.
struct Fixture {
  // The last blob is not Brotli data, so the key that uses it fails to decompress and exercises
  // the skip to the next candidate.
  std::vector<std::string> blobs = {
      compress("<!DOCTYPE html><title>Product</title>"),
      compress("<!doctype html><title>Privacy</title>"),
      compress("<!DOCTYPE html><title>App</title>"),
      compress("export const x = 1;"),
      compress("body{}"),
      compress(kIco),
      compress(kPng),
      compress("plain words"),
      "this is not brotli at all",
  };
  // These views point into blobs, so a table is valid only while its Fixture lives.
  std::vector<StoredPage> pages = {
      {"/app/assets/index-abc.js", blobs[3]},
      {"/app/assets/index-abc.css", blobs[4]},
      {"/app/damaged", blobs[8]},
      {"/app/damaged.html", blobs[1]},
      {"/app/favicon.ico", blobs[5]},
      {"/app/index.html", blobs[2]},
      {"/favicon.ico", blobs[5]},
      {"/icon.png", blobs[6]},
      {"/index.html", blobs[0]},
      {"/notes.txt", blobs[7]},
      {"/privacy/index.html", blobs[1]},
  };
  Fixture() {
    // Sorted here because find uses a binary search.
    std::ranges::sort(pages, {}, &StoredPage::path);
  }
  PageTable table() const { return PageTable(pages); }
};

struct Case {
  std::string address;
  std::string body_contains;
  std::string content_type;
};

class ServePage : public testing::TestWithParam<Case> {};

TEST_P(ServePage, AnswersWithTheExpectedDocument) {
  const Fixture fixture;
  const auto& c = GetParam();
  const auto response = serve_page(fixture.table(), c.address);
  EXPECT_EQ(response.status, 200);
  EXPECT_NE(response.body.find(c.body_contains), std::string::npos) << response.body;
  EXPECT_EQ(response.content_type, c.content_type);
  EXPECT_EQ(response.allow_origin, "jotlings://localhost");
}

// "%E0%A4%A" decodes to E0 A4, a sequence cut short by '%', followed by the literal "%A", so no
// key matches and the root page answers. "/app/damaged" falls past its broken blob to
// "/app/damaged.html". A foreign origin maps to the root page.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ServePage,
    testing::Values(
        Case{"jotlings://localhost", "Product", "text/html"},
        Case{"jotlings://localhost/", "Product", "text/html"},
        Case{"jotlings://localhost/app", "App", "text/html"},
        Case{"jotlings://localhost/app/", "App", "text/html"},
        Case{"jotlings://localhost/app/?features=local-storage", "App", "text/html"},
        Case{"jotlings://localhost/app/index.html#top", "App", "text/html"},
        Case{"jotlings://localhost/privacy", "Privacy", "text/html"},
        Case{"jotlings://localhost/privacy/", "Privacy", "text/html"},
        Case{"jotlings://localhost/privacy%2Findex.html", "Privacy", "text/html"},
        Case{"jotlings://localhost/%E0%A4%A", "Product", "text/html"},
        Case{"jotlings://localhost/priv%FFacy", "Product", "text/html"},
        Case{"jotlings://localhost/app/assets/missing-123.js", "Product", "text/html"},
        Case{"jotlings://localhost/app/assets/index-abc.js", "export const", "text/javascript"},
        Case{"jotlings://localhost/app/assets/index-abc.css", "body{}", "text/css"},
        Case{"jotlings://localhost/icon.png", "pixels", "image/png"},
        Case{"jotlings://localhost/favicon.ico", "icon", "image/vnd.microsoft.icon"},
        Case{"jotlings://localhost/notes.txt", "plain words", "application/octet-stream"},
        Case{"jotlings://localhost/app/damaged", "Privacy", "text/html"},
        Case{"https://example.com/privacy", "Product", "text/html"}));

TEST(RequestedPath, DecodesAndTrimsOnce) {
  // "/a//" loses only one trailing slash and gives "a/". A lone "%C3" becomes U+FFFD, and "%4" is
  // too short to decode, so it is kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jotlings://localhost", "index.html"},
      {"jotlings://localhost/", "index.html"},
      {"jotlings://localhost/a//", "a/"},
      {"jotlings://localhost/support?x=/y", "support"},
      {"jotlings://localhost/caf%C3%A9", "caf\xC3\xA9"},
      {"jotlings://localhost/bad%C3", "bad\xEF\xBF\xBD"},
      {"jotlings://localhost/half%4", "half%4"},
      {"other://localhost/privacy", "index.html"},
  };
  for (const auto& [address, path] : cases) EXPECT_EQ(requested_path(address), path) << address;
}

TEST(EmbeddedPages, IconsAreSharedBetweenTheSiteAndTheApplication) {
  const auto& table = embedded_pages();
  // Each icon must be served with identical bytes under "/" and "/app/", and must not be typed as
  // HTML, which would mean the root fallback answered.
  for (const std::string icon :
       {"favicon.ico", "favicon-16x16.png", "favicon-32x32.png", "apple-touch-icon.png", "icon-512.png"}) {
    const auto site = serve_page(table, "jotlings://localhost/" + icon);
    const auto app = serve_page(table, "jotlings://localhost/app/" + icon);
    EXPECT_EQ(site.body, app.body) << icon;
    EXPECT_NE(site.content_type, "text/html") << icon;
  }
}

TEST(EmbeddedPages, HoldNoHiddenFilesAndEveryValueDecompresses) {
  for (const auto& page : embedded_pages().pages()) {
    EXPECT_EQ(page.path.find("/."), std::string_view::npos) << page.path;
    // Each page is placed alone in a one-entry table, so a 404 shows that the page could not be
    // served from its own bytes.
    EXPECT_NE(serve_page(PageTable({&page, 1}), "jotlings://localhost" + std::string(page.path)).status, 404)
        << page.path;
  }
}

TEST(EmbeddedPages, ServeTheApplicationPageAndItsScript) {
  const auto& table = embedded_pages();
  const auto app = serve_page(table, "jotlings://localhost/app/");
  ASSERT_NE(app.body.find("id=\"app\""), std::string::npos);
  // Finds the script that the app page references and checks that it is served as JavaScript
  // rather than as the HTML fallback.
  const auto start = app.body.find("/app/assets/index-");
  ASSERT_NE(start, std::string::npos);
  const auto end = app.body.find('"', start);
  const auto script = serve_page(table, "jotlings://localhost" + app.body.substr(start, end - start));
  EXPECT_EQ(script.content_type, "text/javascript");
}

}  // namespace
}  // namespace jotlings::scheme
