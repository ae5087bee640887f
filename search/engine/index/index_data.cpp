/*
 * Two whole-index maintenance steps that keep the term ids and posting lists aligned by position.
 * publishNewTerms moves the posting lists when publishing renumbers the terms. purgeRemoved
 * rebuilds the dictionary and postings term by term, keeping only postings of live documents and
 * dropping terms left with none.
 */
#include "index_data.hpp"

namespace jotlings::search {

void publishNewTerms(IndexData& index) {
  const auto renumbered = index.terms.publishInserted();
  if (!renumbered) return;
  std::vector<PostingList> postings(index.postings.size());
  // The list of old term id goes to the position of its new id.
  for (TermId id = 0; id < postings.size(); ++id) postings[(*renumbered)[id]] = std::move(index.postings[id]);
  index.postings = std::move(postings);
}

void purgeRemoved(IndexData& index) {
  const std::vector<DocNumber> renumbered = index.documents.purgeRemoved();
  TermDictionary terms;
  terms.reserve(index.terms.size());
  std::vector<PostingList> postings;
  postings.reserve(index.postings.size());
  index.terms.forEachInOrder([&](TermId id) {
    PostingList kept;
    index.postings[id].forEach([&](const Posting& posting) {
      // Renumbering keeps the order, so the kept postings stay in ascending order as append
      // requires.
      const DocNumber doc = renumbered[posting.doc];
      if (doc != DocumentTable::kNoDocument) kept.append(doc, posting.counts);
    });
    if (kept.empty()) return;
    const std::u16string_view text = index.terms.text(id);
    terms.appendInOrder(text, hashText(text));
    postings.push_back(std::move(kept));
  });
  postings.shrink_to_fit();
  index.terms = std::move(terms);
  index.postings = std::move(postings);
}

}  // namespace jotlings::search
