// The engine's entry points for the page. Texts cross as UTF-16 code units
// that the caller writes into the input buffer (lossless even for unpaired
// surrogates); results are read back from buffers this side owns.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search_index.hpp"

namespace {

using namespace jotlings::search;

// A buffer grown this large for one big note is given back afterwards.
constexpr std::size_t kRetainedInputUnits = 1 << 20;

// Everything one instance of the module holds.
struct Instance {
  SearchIndex engine;
  std::u16string input;
  // Left uninitialised: the caller fills it at once, and it can be large.
  std::unique_ptr<std::uint8_t[]> importBytes;
  std::size_t importSize = 0;
  std::vector<std::uint32_t> resultSlots;
  std::vector<double> resultScores;
  std::string exported;
  std::string lastError;
  std::uint32_t storedView[6] = {};

  void releaseLargeInput() {
    if (input.capacity() > kRetainedInputUnits) input = {};
  }
};

Instance instance;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char16_t* jl_input(std::size_t units) {
  instance.input.resize(units);
  return instance.input.data();
}

// The input holds id, date, title and body one after the other.
EMSCRIPTEN_KEEPALIVE std::int32_t jl_add(std::size_t idUnits, std::size_t dateUnits, std::size_t titleUnits,
                                         std::size_t bodyUnits, double ts) {
  const std::u16string_view text(instance.input);
  const Slot slot = instance.engine.add({text.substr(0, idUnits), text.substr(idUnits, dateUnits),
                                         text.substr(idUnits + dateUnits, titleUnits),
                                         text.substr(idUnits + dateUnits + titleUnits, bodyUnits), ts});
  instance.releaseLargeInput();
  return static_cast<std::int32_t>(slot);
}

// The input holds the id; gives the slot it had, or -1.
EMSCRIPTEN_KEEPALIVE std::int32_t jl_remove(std::size_t idUnits) {
  const auto slot = instance.engine.remove(std::u16string_view(instance.input).substr(0, idUnits));
  return slot ? static_cast<std::int32_t>(*slot) : -1;
}

EMSCRIPTEN_KEEPALIVE std::int32_t jl_has(std::size_t idUnits) {
  return instance.engine.has(std::u16string_view(instance.input).substr(0, idUnits)) ? 1 : 0;
}

// The input holds the query; results are read from jl_result_slots and jl_result_scores.
EMSCRIPTEN_KEEPALIVE std::size_t jl_search(std::size_t queryUnits) {
  const auto matches = instance.engine.search(std::u16string_view(instance.input).substr(0, queryUnits));
  instance.releaseLargeInput();
  instance.resultSlots.resize(matches.size());
  instance.resultScores.resize(matches.size());
  for (std::size_t i = 0; i < matches.size(); ++i) {
    instance.resultSlots[i] = matches[i].slot;
    instance.resultScores[i] = matches[i].score;
  }
  return matches.size();
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* jl_result_slots() { return instance.resultSlots.data(); }
EMSCRIPTEN_KEEPALIVE const double* jl_result_scores() { return instance.resultScores.data(); }

// Where the stored id, date and title of a slot are: address and length of each.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* jl_stored(std::uint32_t slot) {
  const StoredFields& stored = instance.engine.stored(slot);
  const std::u16string* texts[] = {&stored.id, &stored.date, &stored.title};
  for (int i = 0; i < 3; ++i) {
    instance.storedView[2 * i] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(texts[i]->data()));
    instance.storedView[2 * i + 1] = static_cast<std::uint32_t>(texts[i]->size());
  }
  return instance.storedView;
}

EMSCRIPTEN_KEEPALIVE double jl_stored_ts(std::uint32_t slot) { return instance.engine.stored(slot).ts; }

EMSCRIPTEN_KEEPALIVE std::size_t jl_document_count() { return instance.engine.documentCount(); }

EMSCRIPTEN_KEEPALIVE void jl_clear() { instance.engine.clear(); }

// The exported text is read from jl_export_data, then released.
EMSCRIPTEN_KEEPALIVE std::size_t jl_export() {
  instance.exported = instance.engine.exportIndex();
  return instance.exported.size();
}
EMSCRIPTEN_KEEPALIVE const char* jl_export_data() { return instance.exported.data(); }
EMSCRIPTEN_KEEPALIVE void jl_release_export() { instance.exported = {}; }

// The caller writes the text to import, as UTF-8, into this buffer.
EMSCRIPTEN_KEEPALIVE std::uint8_t* jl_import_buffer(std::size_t bytes) {
  instance.importBytes.reset(new std::uint8_t[bytes]);
  instance.importSize = bytes;
  return instance.importBytes.get();
}

// Gives 1 on success; else 0, with the reason in jl_error.
EMSCRIPTEN_KEEPALIVE std::int32_t jl_import(std::size_t bytes) {
  const std::span<char> text(reinterpret_cast<char*>(instance.importBytes.get()), std::min(bytes, instance.importSize));
  const auto error = instance.engine.importIndex(text);
  instance.importBytes.reset();
  instance.importSize = 0;
  instance.lastError = error.value_or("");
  return error ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE const char* jl_error() { return instance.lastError.c_str(); }
EMSCRIPTEN_KEEPALIVE std::size_t jl_error_length() { return instance.lastError.size(); }

}  // extern "C"
