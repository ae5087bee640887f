/*
 * Each query term, taken in order, can move documents up one level, and only documents at that
 * level can move. Level 0 enrols candidates; after the last term only documents whose level equals
 * the term count are ranked. Stale tallies are recognised by their generation stamp, so the arrays
 * are never cleared between queries.
 */
#include "query_runner.hpp"

#include <algorithm>
#include <unordered_map>

#include "../text/tokenizer.hpp"
#include "../text/unicode.hpp"
#include "relevance.hpp"

namespace jotlings::search {

namespace {

constexpr double kFieldWeights[kFieldCount] = {relevance::kTitleWeight, relevance::kBodyWeight};

}  // namespace

// Lowercases each token and merges repeats while keeping first-seen order. For example, "Alpha
// alpha beta" gives alpha with 2 occurrences and beta with 1, and the occurrence count later
// multiplies that term's weight.
void QueryRunner::collectQueryTerms(std::u16string_view query) {
  queryTerms_.clear();
  std::unordered_map<std::u16string, std::size_t> positions;
  forEachToken(query, [&](std::u16string_view piece) {
    std::u16string term = unicode::toLowerCase(piece);
    const auto [at, added] = positions.try_emplace(term, queryTerms_.size());
    if (added) {
      queryTerms_.push_back({std::move(term), 1});
    } else {
      ++queryTerms_[at->second].occurrences;
    }
  });
}

void QueryRunner::startTally(std::size_t documentNumbers) {
  // The arrays only ever grow, so a smaller index later reuses the larger arrays.
  if (generations_.size() < documentNumbers) {
    generations_.resize(documentNumbers, 0);
    levels_.resize(documentNumbers);
    scores_.resize(documentNumbers);
  }
  // When the counter wraps to 0, every stamp is reset, so that an old stamp can never equal a
  // reused generation number.
  if (++generation_ == 0) {
    std::fill(generations_.begin(), generations_.end(), 0);
    generation_ = 1;
  }
  candidates_.clear();
}

std::size_t QueryRunner::addGains(const IndexData& index, TermId term, double weight, std::uint32_t level) {
  const DocumentTable& documents = index.documents;
  postings_.clear();
  FieldCounts holders{0, 0};
  // Removed documents are skipped. holders counts, per field, the live documents whose field holds
  // the term, for the rarity computed below.
  index.postings[term].forEach([&](const Posting& posting) {
    if (!documents.isLive(posting.doc)) return;
    postings_.push_back(posting);
    for (std::size_t field = 0; field < kFieldCount; ++field) holders[field] += posting.counts[field] ? 1 : 0;
  });
  const auto documentCount = static_cast<double>(documents.liveCount());
  double rarity[kFieldCount];
  double averageLength[kFieldCount];
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    rarity[field] = relevance::inverseDocumentFrequency(documentCount, holders[field]);
    averageLength[field] = documents.averageLength(static_cast<Field>(field));
  }
  std::size_t promoted = 0;
  for (const Posting& posting : postings_) {
    const std::uint32_t docLevel = levelOf(posting.doc);
    // levelOf gives 0 for documents not stamped in this query. Level + 1 means the document
    // already matched this query term through another index term, for example exactly and as a
    // prefix: it gains again but is not promoted twice. Any other level means it missed an earlier
    // query term.
    if (docLevel != level && docLevel != level + 1) continue;
    double gain = 0;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      const std::uint32_t count = posting.counts[field];
      if (!count) continue;
      const double length = documents.lengths(posting.doc)[field];
      gain += weight * kFieldWeights[field] *
              (rarity[field] * relevance::occurrenceFactor(count, length, averageLength[field]));
    }
    if (docLevel == level) {
      generations_[posting.doc] = generation_;
      levels_[posting.doc] = level + 1;
      // Only level 0 enrols candidates and zeroes their score, since a document can reach any
      // later level only through level 0.
      if (level == 0) {
        scores_[posting.doc] = 0;
        candidates_.push_back(posting.doc);
      }
      ++promoted;
    }
    scores_[posting.doc] += gain;
  }
  return promoted;
}

std::vector<Match> QueryRunner::run(const IndexData& index, std::u16string_view query) {
  collectQueryTerms(query);
  if (queryTerms_.empty()) return {};
  startTally(index.documents.numberCount());
  for (std::uint32_t level = 0; level < queryTerms_.size(); ++level) {
    const QueryTerm& queryTerm = queryTerms_[level];
    std::size_t promoted = 0;
    for (const TermMatch& match : matcher_.match(index.terms, queryTerm.text)) {
      promoted += addGains(index, match.term, match.weight * queryTerm.occurrences, level);
    }
    // If no document reached level + 1, none can match every term, so the remaining terms are not
    // looked up.
    if (promoted == 0) return {};
  }
  const auto termCount = static_cast<std::uint32_t>(queryTerms_.size());
  std::vector<std::pair<DocNumber, double>> ranked;
  for (const DocNumber doc : candidates_) {
    // Candidates that fell behind at some level stay in the list and are dropped here.
    if (levels_[doc] == termCount) ranked.emplace_back(doc, scores_[doc] * termCount);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // Equal scores are ordered by ascending document number, which gives a stable order.
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<Match> results;
  results.reserve(ranked.size());
  // Results name documents by slot, translated from the internal document number.
  for (const auto& [doc, score] : ranked) results.push_back({index.documents.slotOf(doc), score});
  return results;
}

}  // namespace jotlings::search
