#include "json_object.hpp"

#include <cstdlib>

#include "../text/utf16.hpp"

namespace jotlings::search {

namespace {

constexpr int kMaxDepth = 64;

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<JsonObject> readTopObject() {
    skipSpace();
    if (!consume('{')) return std::nullopt;
    JsonObject object;
    skipSpace();
    if (!consume('}')) {
      do {
        skipSpace();
        std::string key;
        if (!readString(key)) return std::nullopt;
        skipSpace();
        if (!consume(':')) return std::nullopt;
        skipSpace();
        std::optional<JsonScalar> value;
        if (!readValue(0, &value)) return std::nullopt;
        if (value) object.insert_or_assign(std::move(key), std::move(*value));
        skipSpace();
      } while (consume(','));
      if (!consume('}')) return std::nullopt;
    }
    skipSpace();
    if (pos_ != text_.size()) return std::nullopt;
    return object;
  }

 private:
  bool consume(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool consumeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  void skipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Reads any value; scalar, when given, receives a string or number value.
  bool readValue(int depth, std::optional<JsonScalar>* scalar) {
    if (depth > kMaxDepth || pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '"') {
      std::string value;
      if (!readString(value)) return false;
      if (scalar) *scalar = std::move(value);
      return true;
    }
    if (c == '{') return readContainer(depth, '}', true);
    if (c == '[') return readContainer(depth, ']', false);
    if (c == '-' || (c >= '0' && c <= '9')) {
      double value = 0;
      if (!readNumber(value)) return false;
      if (scalar) *scalar = value;
      return true;
    }
    return consumeWord("true") || consumeWord("false") || consumeWord("null");
  }

  bool readContainer(int depth, char close, bool keyed) {
    ++pos_;
    skipSpace();
    if (consume(close)) return true;
    do {
      skipSpace();
      if (keyed) {
        std::string key;
        if (!readString(key)) return false;
        skipSpace();
        if (!consume(':')) return false;
        skipSpace();
      }
      if (!readValue(depth + 1, nullptr)) return false;
      skipSpace();
    } while (consume(','));
    return consume(close);
  }

  bool readNumber(double& value) {
    const std::size_t start = pos_;
    consume('-');
    if (consume('0')) {
    } else if (!readDigits()) {
      return false;
    }
    if (consume('.') && !readDigits()) return false;
    if (consume('e') || consume('E')) {
      if (!consume('+')) consume('-');
      if (!readDigits()) return false;
    }
    const std::string number(text_.substr(start, pos_ - start));
    value = std::strtod(number.c_str(), nullptr);
    return true;
  }

  bool readDigits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool readHex4(char32_t& unit) {
    if (pos_ + 4 > text_.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // Strings are read into UTF-8; escaped unpaired surrogates become U+FFFD.
  bool readString(std::string& out) {
    if (!consume('"')) return false;
    while (pos_ < text_.size()) {
      const std::size_t plain = pos_;
      while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\' &&
             static_cast<unsigned char>(text_[pos_]) >= 0x20) {
        ++pos_;
      }
      out.append(text_.substr(plain, pos_ - plain));
      if (pos_ >= text_.size()) return false;
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\' || !readEscape(out)) return false;
    }
    return false;
  }

  bool readEscape(std::string& out) {
    if (pos_ >= text_.size()) return false;
    const char escaped = text_[pos_++];
    switch (escaped) {
      case '"': case '\\': case '/': out.push_back(escaped); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
      case 'u': break;
      default: return false;
    }
    char32_t unit = 0;
    if (!readHex4(unit)) return false;
    std::u16string units(1, static_cast<char16_t>(unit));
    if (utf16::isHighSurrogate(units[0]) && text_.substr(pos_, 2) == "\\u") {
      const std::size_t save = pos_;
      pos_ += 2;
      char32_t low = 0;
      if (readHex4(low) && utf16::isLowSurrogate(static_cast<char16_t>(low))) {
        units.push_back(static_cast<char16_t>(low));
      } else {
        pos_ = save;
      }
    }
    out += utf16::toUtf8(units);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<JsonObject> readJsonObject(std::string_view text) { return JsonReader(text).readTopObject(); }

}  // namespace jotlings::search
