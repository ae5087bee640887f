#pragma once
// Everything the index knows: the documents, the term dictionary, and one
// posting list per term (by term id).
#include <vector>

#include "document_table.hpp"
#include "posting_list.hpp"
#include "term_dictionary.hpp"

namespace jotlings::search {

struct IndexData {
  DocumentTable documents;
  TermDictionary terms;
  std::vector<PostingList> postings;
};

// Makes the terms inserted since the last call searchable by prefix and edits.
void publishNewTerms(IndexData& index);

// Drops removed documents from the posting lists and the terms left without
// documents, renumbering documents and terms in order.
void purgeRemoved(IndexData& index);

}  // namespace jotlings::search
