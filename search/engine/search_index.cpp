/*
 * Keeps one IndexData and changes it in place. Adding a document replaces any document with the
 * same id and appends postings for its terms. Removing marks the document removed. Either step may
 * then purge the postings of removed documents. Export purges first, since the persisted form
 * needs an index without removed documents. Import replaces the whole index and leaves it empty on
 * failure.
 */
#include "search_index.hpp"

#include "persist/persisted_form.hpp"

namespace jotlings::search {

namespace {

// Removed documents are skipped by queries at once; their postings are
// purged once they are this many and at least a quarter of the live ones,
// or when the index is exported.
constexpr std::size_t kMinRemovedForPurge = 64;

}  // namespace

Slot SearchIndex::add(const DocumentInput& document) {
  DocumentTable& documents = data_.documents;
  std::optional<Slot> slot;
  if (const auto previous = documents.find(document.id)) {
    slot = documents.slotOf(*previous);
    // The replaced document is only marked removed and its postings stay until a purge. Its slot
    // is passed to append so the new version keeps it.
    documents.remove(*previous, /*keepSlot=*/true);
  }
  documentTerms_.collect(document.title, document.body);
  const DocNumber doc = documents.append(
      {std::u16string(document.id), std::u16string(document.date), std::u16string(document.title), document.ts},
      documentTerms_.lengths(), slot);
  for (const DocumentTerm& term : documentTerms_.terms()) {
    auto id = data_.terms.find(term.text, term.hash);
    if (!id) {
      id = data_.terms.insert(term.text, term.hash);
      // Postings are indexed by term id, so each new term needs its own list appended at the same
      // time.
      data_.postings.emplace_back();
    }
    data_.postings[*id].append(doc, term.counts);
  }
  publishNewTerms(data_);
  const Slot added = documents.slotOf(doc);
  purgeIfWorthwhile();
  return added;
}

std::optional<Slot> SearchIndex::remove(std::u16string_view id) {
  const auto doc = data_.documents.find(id);
  if (!doc) return std::nullopt;
  const Slot slot = data_.documents.slotOf(*doc);
  data_.documents.remove(*doc);
  purgeIfWorthwhile();
  return slot;
}

void SearchIndex::purgeIfWorthwhile() {
  const std::size_t removed = data_.documents.removedCount();
  // For example, 64 removed documents with 256 live ones trigger a purge (64 × 4 = 256), but 64
  // with 257 live do not.
  if (removed >= kMinRemovedForPurge && removed * 4 >= data_.documents.liveCount()) purgeRemoved(data_);
}

std::string SearchIndex::exportIndex() {
  if (data_.documents.removedCount() > 0) purgeRemoved(data_);
  return exportText(data_);
}

std::optional<std::string> SearchIndex::importIndex(std::string_view text) {
  // importText overwrites the text it reads, so the caller's view is copied first.
  std::string copy(text);
  return importIndex(std::span<char>(copy));
}

std::optional<std::string> SearchIndex::importIndex(std::span<char> text) {
  auto imported = importText(text);
  if (auto* failure = std::get_if<ImportFailure>(&imported)) {
    // A failed import resets the index, so it never keeps a half-read or an earlier index.
    data_ = {};
    return std::move(failure->message);
  }
  data_ = std::move(std::get<IndexData>(imported));
  return std::nullopt;
}

}  // namespace jotlings::search
