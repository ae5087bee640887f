/*
 * Precomputes isSeparator for the 128 ASCII code points, one array read each.
 */
#include "tokenizer.hpp"

namespace jotlings::search::detail {

const std::array<bool, 128> kAsciiSeparators = [] {
  std::array<bool, 128> table{};
  for (char32_t c = 0; c < table.size(); ++c) table[c] = unicode::isSeparator(c);
  return table;
}();

}  // namespace jotlings::search::detail
