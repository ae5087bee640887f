// Google Benchmark of the native engine on the seeded corpus (written by
// scripts/corpus.mjs at build time): building, querying, exporting and
// importing, and how the cost grows with the number of notes, the size of
// one note and its number of distinct terms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/note_folder.hpp"
#include "search_index.hpp"
#include "text/utf16.hpp"

namespace {

using namespace jotlings::search;

struct CorpusNote {
  std::u16string id;
  std::u16string date;
  std::u16string title;
  std::u16string body;
  double ts;
};

const std::vector<CorpusNote>& corpus() {
  static const std::vector<CorpusNote> notes = [] {
    std::string error;
    const auto reading = readNoteFolder(JOTLINGS_BENCH_CORPUS, error);
    if (!reading || reading->notes.empty()) throw std::runtime_error("no benchmark corpus: " + error);
    std::vector<CorpusNote> loaded;
    for (const NoteFile& note : reading->notes) {
      const std::u16string date = utf16::fromUtf8(note.name.date);
      const std::u16string title = utf16::fromUtf8(note.name.title);
      loaded.push_back({date + u"|" + title, date, title, note.body, note.ts});
    }
    return loaded;
  }();
  return notes;
}

// The corpus repeated as often as needed; each copy is a distinct note with
// one term of its own, so larger indexes also hold more terms.
void addNotes(SearchIndex& index, std::size_t count) {
  const auto& notes = corpus();
  for (std::size_t n = 0; n < count; ++n) {
    const CorpusNote& note = notes[n % notes.size()];
    if (n < notes.size()) {
      index.add({note.id, note.date, note.title, note.body, note.ts});
      continue;
    }
    const std::u16string copy = utf16::fromUtf8(" copy" + std::to_string(n));
    index.add({note.id + copy, note.date, note.title + copy, note.body + copy, note.ts});
  }
}

SearchIndex& corpusIndex() {
  static SearchIndex index = [] {
    SearchIndex built;
    addNotes(built, corpus().size());
    return built;
  }();
  return index;
}

void BM_BuildIndex(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  corpus();
  for (auto _ : state) {
    SearchIndex index;
    addNotes(index, count);
    benchmark::DoNotOptimize(index.documentCount());
  }
  state.SetComplexityN(state.range(0));
  state.counters["notes/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildIndex)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Queries of each kind the search box sends, on the 10,000-note corpus.
void BM_Query(benchmark::State& state, std::u16string query) {
  SearchIndex& index = corpusIndex();
  std::size_t results = 0;
  for (auto _ : state) {
    results = index.search(query).size();
    benchmark::DoNotOptimize(results);
  }
  state.counters["results"] = static_cast<double>(results);
}
BENCHMARK_CAPTURE(BM_Query, one_letter, std::u16string(u"e"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, common_word, std::u16string(u"the"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, prefix, std::u16string(u"meet"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, one_typo, std::u16string(u"meetng"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, two_typos, std::u16string(u"notebokk"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, long_rare_word, std::u16string(u"vosplesazan"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, three_terms, std::u16string(u"project budget revi"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Query, symbols, std::u16string(u"c++ $100"))->Unit(benchmark::kMicrosecond);

void BM_Export(benchmark::State& state) {
  SearchIndex& index = corpusIndex();
  std::size_t size = 0;
  for (auto _ : state) size = index.exportIndex().size();
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  const std::string text = corpusIndex().exportIndex();
  for (auto _ : state) {
    SearchIndex index;
    benchmark::DoNotOptimize(index.importIndex(text));
  }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// One note of the given size in megabytes of ordinary text.
void BM_AddLargeNote(benchmark::State& state) {
  std::u16string body;
  const std::u16string sentence = u"Lorem ipsum dolor sit amet, consectetur adipiscing elit 😀 c++ ";
  const auto units = static_cast<std::size_t>(state.range(0)) * 1'000'000;
  while (body.size() < units) body += sentence;
  for (auto _ : state) {
    SearchIndex index;
    index.add({u"2024-01-01|Large", u"2024-01-01", u"Large", body, 0});
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size() * 2));
}
BENCHMARK(BM_AddLargeNote)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One note made of the given number of distinct terms, then a prefix query over all of them.
void BM_AddDistinctTerms(benchmark::State& state) {
  std::u16string body;
  for (std::int64_t n = 0; n < state.range(0); ++n) body += utf16::fromUtf8("term" + std::to_string(n * 7919) + " ");
  for (auto _ : state) {
    SearchIndex index;
    index.add({u"2024-01-01|Terms", u"2024-01-01", u"Terms", body, 0});
    benchmark::DoNotOptimize(index.search(u"term").size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddDistinctTerms)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The editor saving one note again and again, in a full index.
void BM_ReAddNote(benchmark::State& state) {
  SearchIndex& index = corpusIndex();
  const CorpusNote& note = corpus()[corpus().size() / 2];
  for (auto _ : state) index.add({note.id, note.date, note.title, note.body, note.ts});
}
BENCHMARK(BM_ReAddNote)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
