/*
 * Tests the note folder reader. A table of file names checks which ones parse as notes and how
 * each splits into date and title. A temporary folder checks that reading keeps only note files,
 * drops a leading byte-order mark and replaces an invalid byte. A missing path checks the message
 * given when a folder cannot be listed.
 */
#include "note_folder.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace jotlings::search {
namespace {

TEST(NoteFileName, AcceptsOnlyDatedMarkdownNames) {
  struct Case {
    std::string_view fileName;
    std::optional<std::pair<std::string, std::string>> expected;
  };
  // Only the final ".md" is stripped, a title may hold "|", and a leading dot breaks the date
  // check.
  const Case cases[] = {
      {"2024-03-01 Groceries.md", {{"2024-03-01", "Groceries"}}},
      {"2024-03-01 a | b.md", {{"2024-03-01", "a | b"}}},
      {"2024-03-01 Notes.md.md", {{"2024-03-01", "Notes.md"}}},
      {"2024-03-01 .md", std::nullopt},
      {"2024-03-01Groceries.md", std::nullopt},
      {"2024-3-01 Groceries.md", std::nullopt},
      {"2024-03-01 Groceries.txt", std::nullopt},
      {".2024-03-01 Hidden.md", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parseNoteFileName(c.fileName);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.fileName;
    if (parsed) {
      EXPECT_EQ(parsed->date, c.expected->first) << c.fileName;
      EXPECT_EQ(parsed->title, c.expected->second) << c.fileName;
    }
  }
}

TEST(NoteFolder, ReadsNotesDroppingTheByteOrderMarkAndReplacingBadBytes) {
  // The process id in the folder name keeps test runs happening at the same time from sharing a
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("jotlings-note-folder-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The body starts with the UTF-8 byte-order mark and holds a byte that never occurs in UTF-8.
  std::ofstream(folder / "2024-01-02 Café.md", std::ios::binary) << "\xEF\xBB\xBFhello \xFF world";
  std::ofstream(folder / "readme.txt") << "not a note";
  std::string error;
  const auto reading = readNoteFolder(folder, error);
  // The folder is removed before the assertions, so a failing assertion still leaves nothing
  // behind.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(reading) << error;
  ASSERT_EQ(reading->notes.size(), 1u);
  EXPECT_EQ(reading->notes[0].name.title, "Café");
  EXPECT_EQ(reading->notes[0].body, u"hello \uFFFD world");
  EXPECT_GT(reading->notes[0].ts, 0);
}

TEST(NoteFolder, ReportsAFolderThatCannotBeListed) {
  std::string error;
  EXPECT_FALSE(readNoteFolder("/nonexistent/jotlings", error));
  EXPECT_NE(error.find("/nonexistent/jotlings"), std::string::npos);
}

}  // namespace
}  // namespace jotlings::search
