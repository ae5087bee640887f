#include "fuzzy_walk.hpp"

#include <algorithm>

namespace jotlings::search {

// Cell k of row d holds the distance between the term's first d units and
// the query's first j = d + k - maxDistance units; cells outside the query
// hold maxDistance + 1, which stands for "too far".

void FuzzyWalk::startRows() {
  band_ = 2 * std::size_t{maxDistance_} + 1;
  rows_.assign((query_.size() + maxDistance_ + 1) * band_, static_cast<std::uint8_t>(maxDistance_ + 1));
  for (std::size_t k = maxDistance_; k < band_ && k - maxDistance_ <= query_.size(); ++k) {
    rows_[k] = static_cast<std::uint8_t>(k - maxDistance_);
  }
}

unsigned FuzzyWalk::fillRow(std::size_t depth, char16_t unit) {
  const unsigned tooFar = maxDistance_ + 1;
  const std::uint8_t* above = &rows_[(depth - 1) * band_];
  std::uint8_t* row = &rows_[depth * band_];
  const auto queryLength = static_cast<std::ptrdiff_t>(query_.size());
  unsigned rowMin = tooFar;
  for (std::size_t k = 0; k < band_; ++k) {
    const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(depth + k) - maxDistance_;
    unsigned cell = tooFar;
    if (j == 0) {
      cell = static_cast<unsigned>(depth);
    } else if (j > 0 && j <= queryLength) {
      cell = above[k] + (unit != query_[j - 1] ? 1u : 0u);
      if (k + 1 < band_) cell = std::min(cell, above[k + 1] + 1u);
      if (k > 0) cell = std::min(cell, row[k - 1] + 1u);
      cell = std::min(cell, tooFar);
    }
    row[k] = static_cast<std::uint8_t>(cell);
    rowMin = std::min(rowMin, cell);
  }
  return rowMin;
}

unsigned FuzzyWalk::distanceAt(std::size_t termLength) const {
  const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(query_.size() + maxDistance_) -
                           static_cast<std::ptrdiff_t>(termLength);
  if (k < 0 || k >= static_cast<std::ptrdiff_t>(band_)) return maxDistance_ + 1;
  return rows_[termLength * band_ + static_cast<std::size_t>(k)];
}

// The first position after pos whose term does not begin with beginning
// (which the term at pos does). Galloping from pos: the terms skipped are
// usually few, and near terms are near in memory.
std::size_t FuzzyWalk::endOfBeginning(const TermDictionary& terms, std::span<const TermId> run, std::size_t pos,
                                      std::u16string_view beginning) {
  const auto begins = [&](std::size_t at) { return terms.text(run[at]).starts_with(beginning); };
  std::size_t inside = pos;
  std::size_t step = 1;
  while (inside + step < run.size() && begins(inside + step)) {
    inside += step;
    step *= 2;
  }
  std::size_t low = inside + 1;
  std::size_t high = std::min(inside + step, run.size());
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (begins(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void FuzzyWalk::find(const TermDictionary& terms, std::span<const TermId> run, std::u16string_view query,
                     unsigned maxDistance, std::size_t skipBegin, std::size_t skipEnd,
                     std::vector<FuzzyMatch>& out) {
  query_ = query;
  maxDistance_ = maxDistance;
  startRows();
  const std::size_t maxDepth = query.size() + maxDistance;
  std::u16string_view previous;
  std::size_t filled = 0;  // rows 1 .. filled hold previous's first units
  for (std::size_t pos = 0; pos < run.size();) {
    if (pos >= skipBegin && pos < skipEnd) {
      pos = skipEnd;
      continue;
    }
    const std::u16string_view term = terms.text(run[pos]);
    std::size_t depth = 0;
    const std::size_t shared = std::min(filled, term.size());
    while (depth < shared && previous[depth] == term[depth]) ++depth;
    bool hopeless = false;
    while (depth < term.size()) {
      if (depth + 1 > maxDepth || fillRow(depth + 1, term[depth]) > maxDistance) {
        hopeless = true;
        break;
      }
      ++depth;
    }
    previous = term;
    filled = depth;
    if (hopeless) {
      // No term that begins like this one up to and including term[depth] can match.
      pos = endOfBeginning(terms, run, pos, term.substr(0, depth + 1));
      continue;
    }
    const unsigned distance = distanceAt(term.size());
    if (distance >= 1 && distance <= maxDistance) out.push_back({run[pos], distance});
    ++pos;
  }
}

}  // namespace jotlings::search
