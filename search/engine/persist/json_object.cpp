/*
 * Parses one JSON object by recursive descent over a writable buffer, keeping only top-level
 * string and number members. readTopObject reads each member through readValue, which dispatches
 * to readString, readNumber or readContainer. Containers recurse with a depth count and are
 * checked but never stored. Strings are unescaped into the buffer itself, so the returned views
 * point into the caller's text, which must outlive the object.
 */
#include "json_object.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

#include "../text/utf16.hpp"

namespace jotlings::search {

namespace {

// Top-level member values are at depth 0 and each nested array or object adds one, so a value
// inside more than 64 containers is refused.
constexpr int kMaxDepth = 64;

class JsonReader {
 public:
  explicit JsonReader(std::span<char> text) : text_(text) {}

  std::optional<JsonObject> readTopObject() {
    skipSpace();
    if (!consume('{')) return std::nullopt;
    JsonObject object;
    skipSpace();
    if (!consume('}')) {
      do {
        skipSpace();
        std::string_view key;
        if (!readString(key)) return std::nullopt;
        skipSpace();
        if (!consume(':')) return std::nullopt;
        skipSpace();
        std::optional<JsonScalar> value;
        if (!readValue(0, &value)) return std::nullopt;
        // A non-scalar value leaves value empty and the member out. For a repeated key, the last
        // string or number wins.
        if (value) object.insert_or_assign(key, *value);
        skipSpace();
      } while (consume(','));
      if (!consume('}')) return std::nullopt;
    }
    skipSpace();
    // Anything but whitespace after the closing brace makes the text invalid.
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
    // substr clamps at the end of the text, so a cut-off word such as tru compares unequal.
    if (std::string_view(text_.data(), text_.size()).substr(pos_, word.size()) != word) return false;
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
      std::string_view value;
      if (!readString(value)) return false;
      if (scalar) *scalar = value;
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
    // true, false and null are valid but give no scalar.
    return consumeWord("true") || consumeWord("false") || consumeWord("null");
  }

  bool readContainer(int depth, char close, bool keyed) {
    ++pos_;
    skipSpace();
    if (consume(close)) return true;
    do {
      skipSpace();
      if (keyed) {
        std::string_view key;
        if (!readString(key)) return false;
        skipSpace();
        if (!consume(':')) return false;
        skipSpace();
      }
      if (!readValue(depth + 1, nullptr)) return false;
      skipSpace();
    } while (consume(','));
    // A comma always demands another value, so a trailing comma fails inside the loop before the
    // close is checked.
    return consume(close);
  }

  bool readNumber(double& value) {
    const std::size_t start = pos_;
    consume('-');
    // A leading 0 takes no more digits. In 01 the 1 is left over, and the enclosing object then
    // fails on it.
    if (consume('0')) {
    } else if (!readDigits()) {
      return false;
    }
    if (consume('.') && !readDigits()) return false;
    if (consume('e') || consume('E')) {
      if (!consume('+')) consume('-');
      if (!readDigits()) return false;
    }
    // The grammar is checked first. The copy gives strtod a terminated string, so it cannot read
    // past the number.
    const std::string number(text_.data() + start, pos_ - start);
    value = std::strtod(number.c_str(), nullptr);
    return true;
  }

  bool readDigits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool readHex4(char16_t& unit) {
    if (pos_ + 4 > text_.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      unit = static_cast<char16_t>(unit * 16 + digit);
    }
    return true;
  }

  // Decodes a string where it stands: what an escape stands for is never
  // longer than the escape, so the decoded text is written behind the reading.
  bool readString(std::string_view& value) {
    if (!consume('"')) return false;
    const std::size_t start = pos_;
    std::size_t written = pos_;
    while (pos_ < text_.size()) {
      const std::size_t plain = pos_;
      // A plain run ends at a quote, a backslash, the end of the text, or a control character
      // below 0x20, which JSON forbids unescaped.
      while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\' &&
             static_cast<unsigned char>(text_[pos_]) >= 0x20) {
        ++pos_;
      }
      // Once an escape has shrunk the text, written lags pos_ and each later run is moved back to
      // close the gap. For example, the four source characters a, backslash, n, b decode to three
      // bytes.
      if (written != plain) std::memmove(text_.data() + written, text_.data() + plain, pos_ - plain);
      written += pos_ - plain;
      if (pos_ >= text_.size()) return false;
      const char c = text_[pos_++];
      if (c == '"') {
        value = std::string_view(text_.data() + start, written - start);
        return true;
      }
      if (c != '\\' || !readEscape(written)) return false;
    }
    return false;
  }

  bool readEscape(std::size_t& written) {
    if (pos_ >= text_.size()) return false;
    const char escaped = text_[pos_++];
    char plain = 0;
    switch (escaped) {
      case '"': case '\\': case '/': plain = escaped; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': return readUnicodeEscape(written);
      default: return false;
    }
    text_[written++] = plain;
    return true;
  }

  // Unpaired surrogates become U+FFFD.
  bool readUnicodeEscape(std::size_t& written) {
    std::u16string units(1, u'\0');
    if (!readHex4(units[0])) return false;
    if (utf16::isHighSurrogate(units[0]) && pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
      const std::size_t save = pos_;
      pos_ += 2;
      char16_t low = 0;
      if (readHex4(low) && utf16::isLowSurrogate(low)) {
        units.push_back(low);
      } else {
        pos_ = save;
      }
    }
    // Six escape characters give at most three UTF-8 bytes, and a twelve-character pair gives
    // four, so the writing never overtakes pos_.
    for (const char byte : utf16::toUtf8(units)) text_[written++] = byte;
    return true;
  }

  std::span<char> text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<JsonObject> readJsonObject(std::span<char> text) { return JsonReader(text).readTopObject(); }

}  // namespace jotlings::search
