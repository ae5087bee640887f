/*
 * Decompresses the stored icon page and decodes it into a square pixbuf of the requested size. It
 * returns null when the page is missing, does not decompress or does not decode.
 */
#include "platform/app_icon.h"

#include "scheme/brotli.h"

namespace jotlings::platform {

GdkPixbuf* load_app_icon(const scheme::PageTable& pages, int size) {
  const auto stored = pages.find("/icon-512.png");
  if (!stored) return nullptr;
  const auto png = scheme::brotli_decompress(*stored);
  if (!png) return nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_data(png->data(), static_cast<gssize>(png->size()), nullptr);
  GdkPixbuf* icon = gdk_pixbuf_new_from_stream_at_scale(stream, size, size, TRUE, nullptr, nullptr);
  g_object_unref(stream);
  return icon;
}

}  // namespace jotlings::platform
