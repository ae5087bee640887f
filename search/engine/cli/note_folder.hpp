#pragma once
// Reads a folder of notes the way the application sees it: every regular file
// named "YYYY-MM-DD Title.md" directly inside, as UTF-8 with malformed
// sequences replaced and a leading byte-order mark dropped.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jotlings::search {

struct NoteName {
  std::string date;
  std::string title;
};

// Nothing when the file name is not a note's.
std::optional<NoteName> parseNoteFileName(std::string_view fileName);

struct NoteFile {
  NoteName name;
  std::u16string body;
  double ts;  // modification time, milliseconds since the epoch
};

struct FolderReading {
  std::vector<NoteFile> notes;
  std::vector<std::string> errors;  // one message per note that could not be read
};

// Fails only when the folder itself cannot be listed (the message says why).
std::optional<FolderReading> readNoteFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace jotlings::search
