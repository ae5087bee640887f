/*
 * Measures serve_page on the embedded table for four addresses: the root page, the app page with a
 * query, an icon, and a missing script that falls through every candidate to the root page.
 * SetBytesProcessed reports the total body size, so results read as throughput.
 */
#include <benchmark/benchmark.h>

#include "scheme/page_server.h"

namespace {

void serve(benchmark::State& state, const char* address) {
  const auto& table = jotlings::scheme::embedded_pages();
  size_t bytes = 0;
  for (auto _ : state) {
    auto response = jotlings::scheme::serve_page(table, address);
    bytes += response.body.size();
    // Keeps the response from being optimised away.
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK_CAPTURE(serve, product_page, "jotlings://localhost/");
BENCHMARK_CAPTURE(serve, application_page, "jotlings://localhost/app/?features=debug");
BENCHMARK_CAPTURE(serve, icon, "jotlings://localhost/app/icon-512.png");
BENCHMARK_CAPTURE(serve, missing_script_fallback, "jotlings://localhost/app/assets/missing.js");

}  // namespace
