/*
 * Finds the notes directly inside one folder and loads them. A name must be a ten-character date
 * of digits and dashes, a space, a non-empty title and ".md". readNoteFolder skips names that do
 * not parse and entries that are not regular files. For each note it records the modification time
 * in milliseconds and converts the body from UTF-8 to UTF-16, dropping a leading byte-order mark.
 * A note that cannot be read adds a message to errors and the others go on; only a folder that
 * cannot be listed fails.
 */
#include "note_folder.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "text/utf16.hpp"

namespace jotlings::search {

namespace {

// Only the shape is checked, so "2024-13-45" passes.
bool isDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  // An empty file still yields an empty string here.
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

// A failure sets error instead of throwing; the caller checks error before using the time.
double modificationMilliseconds(const std::filesystem::directory_entry& entry, std::error_code& error) {
  const auto written = entry.last_write_time(error);
  const auto system = std::chrono::file_clock::to_sys(written);
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count());
}

}  // namespace

std::optional<NoteName> parseNoteFileName(std::string_view fileName) {
  constexpr std::string_view kExtension = ".md";
  // The shortest note name is 15 characters: the date, a space, one title character and ".md".
  // "2024-03-01 .md" is 14 characters and is rejected.
  if (fileName.size() < 10 + 1 + 1 + kExtension.size() || !fileName.ends_with(kExtension)) return std::nullopt;
  if (!isDate(fileName.substr(0, 10)) || fileName[10] != ' ') return std::nullopt;
  return NoteName{std::string(fileName.substr(0, 10)),
                  std::string(fileName.substr(11, fileName.size() - 11 - kExtension.size()))};
}

std::optional<FolderReading> readNoteFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  std::filesystem::directory_iterator entries(folder, code);
  if (code) {
    error = "cannot list " + folder.string() + ": " + code.message();
    return std::nullopt;
  }
  FolderReading reading;
  for (const auto& entry : entries) {
    const std::string fileName = entry.path().filename().string();
    auto name = parseNoteFileName(fileName);
    if (!name || !entry.is_regular_file(code)) continue;
    const double ts = modificationMilliseconds(entry, code);
    auto bytes = readFile(entry.path());
    // Here code holds the result of last_write_time, so a file whose time cannot be read is
    // reported like one whose bytes cannot be read.
    if (!bytes || code) {
      reading.errors.push_back("cannot read " + fileName);
      continue;
    }
    std::u16string body = utf16::fromUtf8(*bytes);
    // After conversion the byte-order mark is a single UTF-16 unit, U+FEFF.
    if (!body.empty() && body.front() == u'\uFEFF') body.erase(0, 1);
    reading.notes.push_back({std::move(*name), std::move(body), ts});
  }
  return reading;
}

}  // namespace jotlings::search
