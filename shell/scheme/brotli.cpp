/*
 * Decompresses a whole Brotli stream held in memory. It decodes repeatedly into a 64 KiB buffer
 * and appends each filled part to the result.
 */
#include "brotli.h"

#include <brotli/decode.h>

#include <array>
#include <memory>

namespace jotlings::scheme {

std::optional<std::string> brotli_decompress(std::string_view compressed) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;

  std::string out;
  std::array<uint8_t, 64 * 1024> chunk{};
  auto available_in = compressed.size();
  auto next_in = reinterpret_cast<const uint8_t*>(compressed.data());
  for (;;) {
    size_t available_out = chunk.size();
    uint8_t* next_out = chunk.data();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Success with input left over means there are trailing bytes after the stream, and the
        // result is rejected.
        return available_in == 0 ? std::optional(std::move(out)) : std::nullopt;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      // All input was given at once, so a request for more means the stream is truncated.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace jotlings::scheme
