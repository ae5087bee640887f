// Build-time tool: compresses the website pages and the built interface layer
// into a C++ source holding the page table that the app scheme serves.
//
//   page_table_generator <output.cpp> <site folder> <app folder>
//
// Site files are keyed "/" + relative path; every site file other than the front
// page is also keyed under "/app/", since the application page links to them
// there. App files are keyed "/app/" + relative path. Hidden files are left out.

#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string brotli_compress(const std::string& bytes) {
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  std::string out(size, '\0');
  const bool ok = BrotliEncoderCompress(
      BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
      reinterpret_cast<const uint8_t*>(bytes.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
  if (!ok) throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

bool is_hidden(const fs::path& relative) {
  return std::ranges::any_of(relative, [](const fs::path& part) {
    return part.string().starts_with(".");
  });
}

// Relative paths of the visible regular files below `root`, in a stable order.
std::vector<std::string> visible_files(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = fs::relative(entry.path(), root);
    if (!is_hidden(relative)) files.push_back(relative.generic_string());
  }
  std::ranges::sort(files);
  return files;
}

class TableBuilder {
 public:
  void add(const std::string& key, const fs::path& file) {
    if (keys_.contains(key)) throw std::runtime_error("duplicate page key " + key);
    const auto bytes = read_file(file);
    auto [it, inserted] = blob_by_content_.try_emplace(bytes, blobs_.size());
    if (inserted) blobs_.push_back(brotli_compress(bytes));
    keys_[key] = it->second;
  }

  void write(std::ostream& out) const {
    out << "// Generated at build time; do not edit.\n"
           "#include \"scheme/page_table.h\"\n\n"
           "namespace jotlings::scheme {\nnamespace {\n\n"
           "using namespace std::string_view_literals;\n\n";
    for (size_t i = 0; i < blobs_.size(); ++i) {
      out << "constexpr std::string_view kBlob" << i << " = ";
      write_literal(out, blobs_[i]);
      out << "sv;\n\n";
    }
    out << "constexpr StoredPage kPages[] = {\n";
    for (const auto& [key, blob] : keys_) {
      out << "    {";
      write_literal(out, key);
      out << "sv, kBlob" << blob << "},\n";
    }
    out << "};\n\nconstexpr PageTable kTable{kPages};\n\n}  // namespace\n\n"
           "const PageTable& embedded_pages() { return kTable; }\n\n"
           "}  // namespace jotlings::scheme\n";
  }

 private:
  // Octal escapes are always three digits, so no escape can swallow the next character.
  static void write_literal(std::ostream& out, const std::string& bytes) {
    out << '"';
    size_t column = 0;
    for (const unsigned char c : bytes) {
      if (column >= 100) {
        out << "\"\n    \"";
        column = 0;
      }
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
        out << c;
        column += 1;
      } else {
        out << '\\' << char('0' + (c >> 6)) << char('0' + ((c >> 3) & 7)) << char('0' + (c & 7));
        column += 4;
      }
    }
    out << '"';
  }

  std::map<std::string, size_t> keys_;
  std::map<std::string, size_t> blob_by_content_;
  std::vector<std::string> blobs_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: page_table_generator <output.cpp> <site folder> <app folder>\n";
    return 2;
  }
  try {
    const fs::path output = argv[1], site = argv[2], app = argv[3];
    TableBuilder table;
    for (const auto& file : visible_files(site)) {
      table.add("/" + file, site / file);
      if (file != "index.html") table.add("/app/" + file, site / file);
    }
    for (const auto& file : visible_files(app)) table.add("/app/" + file, app / file);

    std::ostringstream source;
    table.write(source);
    std::ofstream(output, std::ios::binary) << source.str();
  } catch (const std::exception& error) {
    std::cerr << "page_table_generator: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
