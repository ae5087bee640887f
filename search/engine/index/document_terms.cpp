/*
 * Builds one document's term list with two levels of lookup. Within a field, each token is first
 * matched against the field's distinct raw pieces, so a repeated spelling skips lower-casing. A
 * new piece is lower-cased into the shared buffer lowered_ and matched against the document's
 * terms, so "Apple" in the title and "apple" in the body share one term. The term views are set
 * only after both fields, once lowered_ has stopped growing.
 */
#include "document_terms.hpp"

#include "../text/tokenizer.hpp"
#include "../text/unicode.hpp"

namespace jotlings::search {

void DocumentTerms::collect(std::u16string_view title, std::u16string_view body) {
  lowered_.clear();
  termEnds_.clear();
  termTable_.clear();
  terms_.clear();
  collectField(title, kTitle);
  collectField(body, kBody);
  // Texts are viewed only now: lowered_ may have moved while it grew.
  std::uint32_t begin = 0;
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    // For example, termEnds_ {3, 8} gives texts at [0,3) and [3,8).
    terms_[i].text = std::u16string_view(lowered_).substr(begin, termEnds_[i] - begin);
    begin = termEnds_[i];
  }
}

void DocumentTerms::collectField(std::u16string_view text, Field field) {
  // The piece tables are reset for each field, so the body cannot reuse a title piece, but it does
  // reuse that piece's term.
  pieces_.clear();
  pieceTerms_.clear();
  pieceTable_.clear();
  const auto pieceText = [this](std::uint32_t id) { return pieces_[id]; };
  forEachToken(text, [&](std::u16string_view piece) {
    const std::uint64_t hash = hashText(piece);
    std::uint32_t term;
    if (const auto known = pieceTable_.find(piece, hash, pieceText)) {
      term = pieceTerms_[*known];
    } else {
      term = termOf(piece);
      pieceTable_.insert(static_cast<std::uint32_t>(pieces_.size()), hash);
      pieces_.push_back(piece);
      pieceTerms_.push_back(term);
    }
    ++terms_[term].counts[field];
  });
  // For example, "the The the" gives a length of 2 (the pieces "the" and "The") but one term with
  // a count of 3.
  lengths_[field] = static_cast<std::uint32_t>(pieces_.size());
}

std::uint32_t DocumentTerms::termOf(std::u16string_view piece) {
  const std::size_t begin = lowered_.size();
  unicode::appendLowerCase(piece, lowered_);
  const std::u16string_view term = std::u16string_view(lowered_).substr(begin);
  const std::uint64_t hash = hashText(term);
  const auto termText = [this](std::uint32_t id) {
    // A term's text runs from the previous term's end to its own end.
    const std::uint32_t start = id == 0 ? 0 : termEnds_[id - 1];
    return std::u16string_view(lowered_).substr(start, termEnds_[id] - start);
  };
  if (const auto known = termTable_.find(term, hash, termText)) {
    // For a known term, the text just appended is dropped, so lowered_ holds each term only once.
    lowered_.resize(begin);
    return *known;
  }
  const auto id = static_cast<std::uint32_t>(terms_.size());
  termTable_.insert(id, hash);
  termEnds_.push_back(static_cast<std::uint32_t>(lowered_.size()));
  // The text stays empty until collect sets it, and the counts start at zero for collectField to
  // raise.
  terms_.push_back({{}, hash, {0, 0}});
  return id;
}

}  // namespace jotlings::search
