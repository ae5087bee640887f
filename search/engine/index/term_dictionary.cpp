#include "term_dictionary.hpp"

#include <algorithm>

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
  sorted_.push_back(id);
  return id;
}

void TermDictionary::publishInserted() {
  if (inserted_.empty()) return;
  std::sort(inserted_.begin(), inserted_.end(), [this](TermId a, TermId b) { return text(a) < text(b); });
  recent_ = mergedByText(recent_, inserted_);
  inserted_.clear();
  if (recent_.size() > std::max(kMinRecentRun, sorted_.size() / kRecentRunFraction)) {
    sorted_ = mergedByText(sorted_, recent_);
    recent_.clear();
  }
}

std::vector<TermId> TermDictionary::mergedByText(std::span<const TermId> a, std::span<const TermId> b) const {
  std::vector<TermId> merged(a.size() + b.size());
  std::merge(a.begin(), a.end(), b.begin(), b.end(), merged.begin(),
             [this](TermId x, TermId y) { return text(x) < text(y); });
  return merged;
}

std::size_t TermDictionary::memoryBytes() const {
  return texts_.capacity() * sizeof(char16_t) + ends_.capacity() * sizeof(std::uint32_t) + table_.memoryBytes() +
         (sorted_.capacity() + recent_.capacity() + inserted_.capacity()) * sizeof(TermId);
}

}  // namespace jotlings::search
