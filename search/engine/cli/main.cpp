// jotlings-search: indexes a folder of notes with the search engine and
// answers queries, to try the search rules and time them on real notes.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "note_folder.hpp"
#include "search_index.hpp"
#include "text/utf16.hpp"

namespace {

using namespace jotlings::search;
using Clock = std::chrono::steady_clock;

// Printed on stderr with exit status 2 when the arguments are wrong or missing, and on stdout with
// status 0 for --help or -h.
constexpr const char* kUsage =
    "usage: jotlings-search FOLDER [QUERY...]\n"
    "       jotlings-search --export FILE FOLDER\n"
    "       jotlings-search --import FILE [QUERY...]\n"
    "Indexes the notes (\"YYYY-MM-DD Title.md\") of FOLDER, or reads an exported index,\n"
    "then answers each QUERY, or each line of standard input when none is given.\n";

// Gives fractional milliseconds, so a search that takes well under a millisecond still shows a
// time.
double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fails only when the folder itself cannot be listed: notes that could not be read are reported on
// stderr and the rest are still indexed. Reading and indexing are timed apart.
bool indexFolder(SearchIndex& index, const std::string& folder) {
  const auto start = Clock::now();
  std::string error;
  const auto reading = readNoteFolder(folder, error);
  if (!reading) {
    std::cerr << "jotlings-search: " << error << "\n";
    return false;
  }
  for (const std::string& message : reading->errors) std::cerr << "jotlings-search: " << message << "\n";
  const double readMs = millisecondsSince(start);
  const auto indexing = Clock::now();
  for (const NoteFile& note : reading->notes) {
    const std::u16string date = utf16::fromUtf8(note.name.date);
    const std::u16string title = utf16::fromUtf8(note.name.title);
    // Each note's id is its date and title joined by "|".
    const std::u16string id = date + u"|" + title;
    index.add({id, date, title, note.body, note.ts});
  }
  std::fprintf(stderr, "indexed %zu notes in %.1f ms (read in %.1f ms)\n", index.documentCount(),
               millisecondsSince(indexing), readMs);
  return true;
}

// The stream's state is checked after the flush, so a failed open or a failed write both give
// false.
bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Only importIndex is timed, not reading the file.
bool importFile(SearchIndex& index, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // This catches a file that could not be opened. An empty file passes this check and is left to
  // importIndex.
  if (!in) {
    std::cerr << "jotlings-search: cannot read " << path << "\n";
    return false;
  }
  std::string stored = std::move(text).str();
  const auto start = Clock::now();
  // importIndex gets a mutable span over the stored text. A value in the result is an error
  // message, and an empty result means success.
  if (const auto error = index.importIndex(std::span<char>(stored))) {
    std::cerr << "jotlings-search: " << *error << "\n";
    return false;
  }
  std::fprintf(stderr, "imported %zu notes in %.1f ms\n", index.documentCount(), millisecondsSince(start));
  return true;
}

// Only the search is timed, not the printing. Each match prints its score, then the date and title
// kept in its slot's stored fields.
void answer(SearchIndex& index, const std::string& query) {
  const auto start = Clock::now();
  const auto matches = index.search(utf16::fromUtf8(query));
  std::printf("%zu results for \"%s\" in %.2f ms\n", matches.size(), query.c_str(), millisecondsSince(start));
  for (const Match& match : matches) {
    const StoredFields& stored = index.stored(match.slot);
    std::printf("%12.6f  %s  %s\n", match.score, utf16::toUtf8(stored.date).c_str(),
                utf16::toUtf8(stored.title).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  SearchIndex index;
  // This is the position of the first query argument: 1 after FOLDER, 2 after --import FILE.
  std::size_t queriesFrom = 1;
  if (args[0] == "--export") {
    // --export takes exactly FILE and FOLDER, and it answers no queries.
    if (args.size() != 3) return std::fputs(kUsage, stderr), 2;
    if (!indexFolder(index, args[2])) return 1;
    if (!writeText(args[1], index.exportIndex())) {
      std::cerr << "jotlings-search: cannot write " << args[1] << "\n";
      return 1;
    }
    return 0;
  }
  if (args[0] == "--import") {
    if (args.size() < 2) return std::fputs(kUsage, stderr), 2;
    if (!importFile(index, args[1])) return 1;
    queriesFrom = 2;
  } else if (!indexFolder(index, args[0])) {
    return 1;
  }
  // Queries given as arguments are answered once each, after which the program exits. With none,
  // each line of standard input is answered until end of input.
  if (args.size() > queriesFrom) {
    for (std::size_t i = queriesFrom; i < args.size(); ++i) answer(index, args[i]);
    return 0;
  }
  for (std::string line; std::getline(std::cin, line);) answer(index, line);
  return 0;
}
