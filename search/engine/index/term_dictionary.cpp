#include "term_dictionary.hpp"

#include <algorithm>
#include <numeric>

namespace jotlings::search {

namespace {

constexpr std::size_t kMinRecentRun = 4096;
constexpr std::size_t kRecentRunFraction = 8;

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
  sortedCount_ = ends_.size();
  return id;
}

std::optional<std::vector<TermId>> TermDictionary::publishInserted() {
  if (inserted_.empty()) return std::nullopt;
  const auto byText = [this](TermId a, TermId b) { return text(a) < text(b); };
  std::sort(inserted_.begin(), inserted_.end(), byText);
  std::vector<TermId> recent(recent_.size() + inserted_.size());
  std::merge(recent_.begin(), recent_.end(), inserted_.begin(), inserted_.end(), recent.begin(), byText);
  recent_ = std::move(recent);
  inserted_.clear();
  if (recent_.size() <= std::max(kMinRecentRun, sortedCount_ / kRecentRunFraction)) return std::nullopt;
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
