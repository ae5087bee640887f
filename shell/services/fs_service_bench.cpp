// The fs service through the dispatcher, without any transport: what listing
// and stat-ing a 10,000-note folder costs natively, to set against the figures
// measured through the web view (tests/bench/bridge.mjs).
#include <benchmark/benchmark.h>

#include <memory>

#include "bridge/dispatcher.h"
#include "services/fs_service.h"
#include "testing/temporary_folder.h"

namespace {

using namespace jotlings;

// Built once and shared by every benchmark, so writing the 10,000 notes stays outside the timed
// loops.
struct Folder {
  // The scope is rooted at the temporary folder itself, so every note path sent below lies inside
  // it.
  Folder() : scope(std::make_shared<bridge::FileScope>(root.path().string())),
             dispatcher(bridge::PermissionTable::for_main_window("main", "o")) {
    for (int i = 0; i < 10000; ++i) root.write("notes/2024-01-01 Note " + std::to_string(i) + ".md", "body");
    dispatcher.add_service("fs", std::make_shared<services::FsService>(scope));
  }
  bridge::Answer send(const std::string& command, const std::string& path) const {
    bridge::Answer answer;
    // The answer is read right after dispatch returns, so this relies on the fs service calling
    // back before then.
    dispatcher.dispatch({{"fs", command}, {"main", "o"}, {{"path", path}}}, [&](bridge::Answer a) { answer = std::move(a); });
    return answer;
  }
  testing::TemporaryFolder root;
  std::shared_ptr<bridge::FileScope> scope;
  bridge::Dispatcher dispatcher;
};

const Folder& folder() {
  // A function-local static, built on first use by whichever benchmark runs first.
  static const Folder instance;
  return instance;
}

void read_dir_of_10000_notes(benchmark::State& state) {
  const auto& f = folder();
  for (auto _ : state) {
    const auto answer = f.send("read_dir", f.root / "notes");
    // Using the listing's size keeps the call from being optimized away.
    benchmark::DoNotOptimize(std::get<bridge::Json>(answer).size());
  }
}
BENCHMARK(read_dir_of_10000_notes)->Unit(benchmark::kMillisecond);

void stat_of_10000_notes(benchmark::State& state) {
  const auto& f = folder();
  for (auto _ : state) {
    // One iteration stats every note, so the reported time is for the whole folder, not per file.
    for (int i = 0; i < 10000; ++i) {
      benchmark::DoNotOptimize(f.send("stat", f.root / ("notes/2024-01-01 Note " + std::to_string(i) + ".md")));
    }
  }
}
BENCHMARK(stat_of_10000_notes)->Unit(benchmark::kMillisecond);

void read_dir_answer_as_wire_text(benchmark::State& state) {
  const auto& f = folder();
  // The folder is listed once outside the loop, so only turning the answer into text is timed.
  const auto answer = f.send("read_dir", f.root / "notes");
  for (auto _ : state) benchmark::DoNotOptimize(std::get<bridge::Json>(answer).dump());
}
BENCHMARK(read_dir_answer_as_wire_text)->Unit(benchmark::kMillisecond);

}  // namespace
