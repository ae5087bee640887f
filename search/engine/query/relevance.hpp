#pragma once
// The weights of the search rules and the BM25+ relevance of one term in one
// field of one document.
#include <cmath>

namespace jotlings::search::relevance {

inline constexpr double kTitleWeight = 2;
inline constexpr double kBodyWeight = 1;
inline constexpr double kPrefixWeight = 0.375;
inline constexpr double kFuzzyWeight = 0.45;

inline constexpr double kK = 1.2;
inline constexpr double kB = 0.7;
inline constexpr double kD = 0.5;

// Weight of an index term that begins with the query term and is longer.
inline double prefixWeight(double termLength, double queryLength) {
  return kPrefixWeight * termLength / (termLength + 0.3 * (termLength - queryLength));
}

inline double fuzzyWeight(double termLength, double distance) {
  return kFuzzyWeight * termLength / (termLength + distance);
}

// How rare the term is in the field: documents counts the documents of the
// index, matching those whose field holds the term.
inline double inverseDocumentFrequency(double documents, double matching) {
  return std::log(1 + (documents - matching + 0.5) / (matching + 0.5));
}

// The saturating part: count occurrences in a field of length against the
// field's average length.
inline double occurrenceFactor(double count, double length, double averageLength) {
  return kD + count * (kK + 1) / (count + kK * (1 - kB + kB * length / averageLength));
}

// Edits a query term of the given length may differ by: 0.2 of its length,
// rounded, at most 6; none for terms of four code units or fewer.
inline unsigned maxEdits(std::size_t queryLength) {
  if (queryLength <= 4) return 0;
  const std::size_t rounded = (queryLength * 2 + 5) / 10;
  return static_cast<unsigned>(rounded < 6 ? rounded : 6);
}

}  // namespace jotlings::search::relevance
