/*
 * Decides whether an absolute path fits a wildcard pattern. Both are split into components, and a
 * table over pattern and path components handles "**". Each other component is tokenized and
 * matched character by character after ASCII lower-casing. escape_glob escapes "*", "?" and "\" so
 * that the tokenizer reads each of them as a literal.
 */
#include "bridge/path_glob.h"

#include <vector>

#include "bridge/path_components.h"

namespace jotlings::bridge {
namespace {

// Only ASCII A to Z are folded; any other byte, including each byte of a multibyte character, must
// match exactly.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_hidden(std::string_view component) { return component.starts_with('.'); }

// One pattern token: a literal character or a wildcard.
struct Token {
  enum class Kind { literal, any_run, any_one } kind;
  char character = 0;
};

std::vector<Token> tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A lone "\" at the end has no next character, so it falls through to the last branch as a
    // literal backslash.
    if (c == '\\' && i + 1 < pattern.size()) {
      tokens.push_back({Token::Kind::literal, pattern[++i]});
    } else if (c == '*') {
      tokens.push_back({Token::Kind::any_run});
    } else if (c == '?') {
      tokens.push_back({Token::Kind::any_one});
    } else {
      tokens.push_back({Token::Kind::literal, c});
    }
  }
  return tokens;
}

// Classic wildcard matching with one backtracking point for the last "*".
bool component_matches(std::string_view pattern, std::string_view name) {
  const auto tokens = tokenize(pattern);
  // A hidden name can only match a pattern that opens with a literal, and that literal must then
  // equal the leading "."; an empty pattern is refused here too.
  if (is_hidden(name) && (tokens.empty() || tokens.front().kind != Token::Kind::literal)) return false;
  size_t t = 0, n = 0;
  size_t star = std::string_view::npos, star_name = 0;
  while (n < name.size()) {
    if (t < tokens.size() && tokens[t].kind == Token::Kind::any_run) {
      star = t++;
      star_name = n;
    } else if (t < tokens.size() && (tokens[t].kind == Token::Kind::any_one ||
                                     fold(tokens[t].character) == fold(name[n]))) {
      ++t;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last "*" takes one more name character and matching resumes after it. For example,
      // "*.md" against "a.md" first fails comparing "." with "a", then retries from "." and
      // succeeds with all four tokens used.
      t = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (t < tokens.size() && tokens[t].kind == Token::Kind::any_run) ++t;
  return t == tokens.size();
}

}  // namespace

bool glob_matches(std::string_view pattern, std::string_view path) {
  if (!pattern.starts_with('/') || !path.starts_with('/')) return false;
  const auto wanted = path_components(pattern);
  const auto parts = path_components(path);
  // matched[p][s]: the first p pattern components match the first s path components.
  std::vector<std::vector<bool>> matched(wanted.size() + 1, std::vector<bool>(parts.size() + 1, false));
  matched[0][0] = true;
  for (size_t p = 1; p <= wanted.size(); ++p) {
    const bool spans = wanted[p - 1] == "**";
    for (size_t s = 0; s <= parts.size(); ++s) {
      if (spans) {
        matched[p][s] = matched[p - 1][s] || (s > 0 && matched[p][s - 1] && !is_hidden(parts[s - 1]));
      } else {
        matched[p][s] = s > 0 && matched[p - 1][s - 1] && component_matches(wanted[p - 1], parts[s - 1]);
      }
    }
  }
  return matched[wanted.size()][parts.size()];
}

std::string escape_glob(std::string_view literal_path) {
  std::string out;
  out.reserve(literal_path.size());
  for (const char c : literal_path) {
    if (c == '*' || c == '?' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace jotlings::bridge
