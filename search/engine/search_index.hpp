#pragma once
// The full-text index of one folder's notes: title and body indexed, id,
// date, title and ts stored. Notes are added (replacing a note with the same
// id), removed by id alone, and found by the search rules. The index can be
// written as one text and read back to answer every query exactly as before.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "index/document_terms.hpp"
#include "index/index_data.hpp"
#include "query/query_runner.hpp"

namespace jotlings::search {

struct DocumentInput {
  std::u16string_view id;
  std::u16string_view date;
  std::u16string_view title;
  std::u16string_view body;
  double ts = 0;
};

class SearchIndex {
 public:
  // Gives the document's slot, which stays its own until it is removed.
  Slot add(const DocumentInput& document);
  // Gives the slot the document had, or nothing when the index does not hold it.
  std::optional<Slot> remove(std::u16string_view id);
  bool has(std::u16string_view id) const { return data_.documents.find(id).has_value(); }

  // Results in descending score; nothing for a query without terms.
  std::vector<Match> search(std::u16string_view query) { return queryRunner_.run(data_, query); }
  // The stored fields of the document in a slot given by add or search.
  const StoredFields& stored(Slot slot) const { return data_.documents.stored(slot); }
  std::size_t documentCount() const { return data_.documents.liveCount(); }

  void clear() { data_ = {}; }

  std::string exportIndex();
  // Replaces the index by the one text describes. When text cannot be read
  // the index is left empty and the reason is returned.
  std::optional<std::string> importIndex(std::string_view text);
  // The same, reading text where it stands (and overwriting it): a large
  // text costs no copy.
  std::optional<std::string> importIndex(std::span<char> text);

 private:
  void purgeIfWorthwhile();

  IndexData data_;
  DocumentTerms documentTerms_;
  QueryRunner queryRunner_;
};

}  // namespace jotlings::search
