/*
 * Keeps per-document data under two keys. A document's number is appended in order and never
 * reused until a purge, while stored fields live in slots that are reused through a free list.
 * byId_ maps an id to its number. The per-field length totals count only live documents, so the
 * averages follow a removal at once. purgeRemoved compacts the numbers and returns the old-to-new
 * map so that callers can rewrite their postings.
 */
#include "document_table.hpp"

#include "id_hash_table.hpp"

namespace jotlings::search {

// A transparent hash built on hashText lets find and erase look up a string_view without building
// a u16string.
std::size_t DocumentTable::IdHash::operator()(std::u16string_view id) const {
  return static_cast<std::size_t>(hashText(id));
}

DocNumber DocumentTable::append(StoredFields stored, const FieldCounts& lengths, std::optional<Slot> slot) {
  if (!slot) {
    if (freeSlots_.empty()) {
      slot = static_cast<Slot>(stored_.size());
      stored_.emplace_back();
    } else {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    }
  }
  const auto doc = static_cast<DocNumber>(live_.size());
  // If the id is already present, it now maps to the new number. stored.id is read here, before
  // stored is moved into its slot.
  byId_.insert_or_assign(stored.id, doc);
  stored_[*slot] = std::move(stored);
  lengths_.push_back(lengths);
  live_.push_back(1);
  slotOfDocument_.push_back(*slot);
  for (std::size_t field = 0; field < kFieldCount; ++field) lengthTotals_[field] += lengths[field];
  ++liveCount_;
  return doc;
}

void DocumentTable::remove(DocNumber doc, bool keepSlot) {
  const Slot slot = slotOf(doc);
  // The id is read through the slot's stored fields, so this must run before the slot is cleared.
  byId_.erase(byId_.find(std::u16string_view(stored_[slot].id)));
  if (!keepSlot) {
    stored_[slot] = {};
    freeSlots_.push_back(slot);
  }
  live_[doc] = 0;
  // The document's row in lengths_ stays until the purge; only the totals change now.
  for (std::size_t field = 0; field < kFieldCount; ++field) lengthTotals_[field] -= lengths_[doc][field];
  --liveCount_;
}

std::optional<DocNumber> DocumentTable::find(std::u16string_view id) const {
  const auto found = byId_.find(id);
  if (found == byId_.end()) return std::nullopt;
  return found->second;
}

std::vector<DocNumber> DocumentTable::purgeRemoved() {
  // For example, live flags {1,0,1} give {0, kNoDocument, 1}.
  std::vector<DocNumber> renumbered(live_.size(), kNoDocument);
  DocNumber next = 0;
  for (DocNumber doc = 0; doc < live_.size(); ++doc) {
    if (!live_[doc]) continue;
    renumbered[doc] = next;
    // next never exceeds doc, so moving entries down never overwrites one not yet read.
    lengths_[next] = lengths_[doc];
    slotOfDocument_[next] = slotOfDocument_[doc];
    live_[next] = 1;
    ++next;
  }
  lengths_.resize(next);
  live_.resize(next);
  slotOfDocument_.resize(next);
  lengths_.shrink_to_fit();
  live_.shrink_to_fit();
  slotOfDocument_.shrink_to_fit();
  for (auto& entry : byId_) entry.second = renumbered[entry.second];
  return renumbered;
}

}  // namespace jotlings::search
