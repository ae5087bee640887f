/*
 * Keeps the dictionary's two text-ordered runs. store lays a term's text and end offset out by id
 * and registers the id with the hash table; insert stages the id for publishInserted, while
 * appendInOrder extends the first run directly. publishInserted sorts the staged ids into the
 * recent run. Once that run passes its limit, mergeRuns rewrites texts, ends and ids so every term
 * sits in the first run again, and hands back the old-to-new id map for callers to remap their own
 * data.
 */
#include "term_dictionary.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jotlings::search {

namespace {

// Each addition merges its new terms into the recent run, and each merge of
// the runs rewrites the whole dictionary: a recent run of a few times the
// square root of the dictionary keeps both costs small as it grows.
constexpr std::size_t kMinRecentRun = 1024;

// For 1,000,000 sorted terms the square root is 1000, so the limit is 4000; below 65,536 sorted
// terms the floor of 1024 wins.
std::size_t recentRunLimit(std::size_t sortedCount) {
  return std::max(kMinRecentRun, 4 * static_cast<std::size_t>(std::sqrt(static_cast<double>(sortedCount))));
}

}  // namespace

TermId TermDictionary::store(std::u16string_view term, std::uint64_t hash) {
  const auto id = static_cast<TermId>(ends_.size());
  texts_.append(term);
  ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
  table_.insert(id, hash);
  return id;
}

TermId TermDictionary::insert(std::u16string_view term, std::uint64_t hash) {
  const TermId id = store(term, hash);
  inserted_.push_back(id);
  return id;
}

TermId TermDictionary::appendInOrder(std::u16string_view term, std::uint64_t hash) {
  const TermId id = store(term, hash);
  sortedIds_.push_back(id);
  // Setting sortedCount_ to every id present keeps the first run whole. This holds only while
  // inserted_ and recent_ are empty and each term sorts after the last.
  sortedCount_ = ends_.size();
  return id;
}

void TermDictionary::reserve(std::size_t terms) {
  ends_.reserve(terms);
  sortedIds_.reserve(terms);
  table_.reserve(terms);
}

std::optional<std::vector<TermId>> TermDictionary::publishInserted() {
  if (inserted_.empty()) return std::nullopt;
  const auto byText = [this](TermId a, TermId b) { return text(a) < text(b); };
  std::sort(inserted_.begin(), inserted_.end(), byText);
  const auto middle = static_cast<std::ptrdiff_t>(recent_.size());
  recent_.insert(recent_.end(), inserted_.begin(), inserted_.end());
  std::inplace_merge(recent_.begin(), recent_.begin() + middle, recent_.end(), byText);
  inserted_.clear();
  if (recent_.size() <= recentRunLimit(sortedCount_)) return std::nullopt;
  return mergeRuns();
}

std::vector<TermId> TermDictionary::mergeRuns() {
  std::vector<TermId> order;
  order.reserve(size());
  forEachInOrder([&](TermId id) { order.push_back(id); });
  std::vector<TermId> renumbered(size());
  std::u16string texts;
  texts.reserve(texts_.size());
  std::vector<std::uint32_t> ends;
  ends.reserve(ends_.size());
  // The new texts and ends are built apart because text() still reads the old layout for every id
  // visited in order.
  for (TermId newId = 0; newId < order.size(); ++newId) {
    renumbered[order[newId]] = newId;
    texts.append(text(order[newId]));
    ends.push_back(static_cast<std::uint32_t>(texts.size()));
  }
  texts_ = std::move(texts);
  ends_ = std::move(ends);
  table_.renumber(renumbered);
  sortedCount_ = order.size();
  sortedIds_.resize(sortedCount_);
  std::iota(sortedIds_.begin(), sortedIds_.end(), TermId{0});
  recent_.clear();
  recent_.shrink_to_fit();
  return renumbered;
}

}  // namespace jotlings::search
