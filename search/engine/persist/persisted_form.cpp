/*
 * Converts an index to and from its stored text. exportText packs the documents, then the
 * front-coded terms with their posting lists, through ByteWriter. It appends a checksum and wraps
 * the base64 of it all in a small JSON object naming the format and version. importText undoes
 * each layer in place in the caller's buffer: packedData finds the data member, base64 decodes it,
 * and the trailing checksum is verified. Only then does Importer read documents before terms,
 * since posting lists are checked against the document table.
 */
#include "persisted_form.hpp"

#include <cstdio>

#include "../index/varint.hpp"
#include "base64.hpp"
#include "byte_stream.hpp"
#include "checksum.hpp"
#include "json_object.hpp"

namespace jotlings::search {

namespace {

constexpr std::string_view kFormatName = "jotlings-search-index";
constexpr std::size_t kChecksumBytes = 8;
// The fewest bytes a document and a term can take, to refuse absurd counts early.
constexpr std::size_t kMinDocumentBytes = 3 + 8 + 2;
// A document needs three text lengths, an eight-byte double and two field lengths, so 130 bytes
// left allow at most 10 documents. A term needs its shared length, its suffix length, one unit, a
// posting size, and a two-byte list made of one head and one count.
constexpr std::size_t kMinTermBytes = 1 + 1 + 1 + 1 + 2;

std::size_t sharedLength(std::u16string_view a, std::u16string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

void writeDocuments(const DocumentTable& documents, ByteWriter& out) {
  out.integer(documents.numberCount());
  for (DocNumber doc = 0; doc < documents.numberCount(); ++doc) {
    const StoredFields& stored = documents.stored(documents.slotOf(doc));
    out.text(stored.id);
    out.text(stored.date);
    out.text(stored.title);
    out.float64(stored.ts);
    for (const std::uint32_t length : documents.lengths(doc)) out.integer(length);
  }
}

void writeTerms(const IndexData& index, ByteWriter& out) {
  out.integer(index.terms.size());
  std::u16string_view previous;
  // Text order is what the reader requires and what makes neighbours share prefixes. previous
  // starts empty, so the first term shares nothing.
  index.terms.forEachInOrder([&](TermId id) {
    const std::u16string_view text = index.terms.text(id);
    // Front coding: after "cat", the term "catalog" is written as shared length 3 followed by the
    // units "alog".
    const std::size_t shared = sharedLength(previous, text);
    out.integer(shared);
    out.text(text.substr(shared));  // the remaining units
    const auto bytes = index.postings[id].bytes();
    out.integer(bytes.size());
    out.raw(bytes);
    previous = text;
  });
}

class Importer {
 public:
  explicit Importer(std::span<const std::uint8_t> bytes) : in_(bytes) {}

  std::variant<IndexData, ImportFailure> run() {
    if (!readDocuments()) return damaged("unreadable documents");
    if (!readTerms()) return damaged(termError_.empty() ? "unreadable terms" : termError_);
    // Every byte must be consumed; leftover bytes mean the counts disagree with the data.
    if (in_.remaining() != 0) return damaged("unexpected bytes after the terms");
    return std::move(index_);
  }

  static ImportFailure damaged(std::string_view detail) {
    return {"the stored search index is damaged: " + std::string(detail)};
  }

 private:
  bool readDocuments() {
    const auto count = in_.integer();
    if (!count || *count > in_.remaining() / kMinDocumentBytes) return false;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto id = in_.text();
      auto date = in_.text();
      auto title = in_.text();
      const auto ts = in_.float64();
      const auto titleLength = in_.integer32();
      const auto bodyLength = in_.integer32();
      if (!id || !date || !title || !ts || !titleLength || !bodyLength) return false;
      if (index_.documents.find(*id)) return false;
      index_.documents.append({std::move(*id), std::move(*date), std::move(*title), *ts},
                              {*titleLength, *bodyLength});
    }
    return true;
  }

  bool readTerms() {
    const auto count = in_.integer();
    if (!count || *count > in_.remaining() / kMinTermBytes) return false;
    // The count was bounded by the bytes left before it sizes these reservations.
    index_.postings.reserve(*count);
    index_.terms.reserve(*count);
    std::u16string text;
    std::u16string previous;
    for (std::uint64_t i = 0; i < *count; ++i) {
      const auto shared = in_.integer();
      const auto suffix = in_.integer();
      // The shared prefix cannot be longer than the term before it.
      if (!shared || !suffix || *shared > previous.size()) return false;
      text.assign(previous, 0, *shared);
      if (!in_.units(*suffix, text) || text.empty()) return false;
      // Strictly increasing text forbids duplicates and keeps appendInOrder's precondition that
      // each term follows every term before it.
      if (i > 0 && !(previous < text)) return fail("terms out of order");
      const auto size = in_.integer();
      if (!size) return false;
      const auto bytes = in_.raw(*size);
      if (!bytes) return false;
      const auto lastDoc = checkPostings(*bytes);
      if (!lastDoc) return fail("a posting list is invalid");
      index_.terms.appendInOrder(text, hashText(text));
      index_.postings.emplace_back(*bytes, *lastDoc);
      previous.swap(text);
    }
    return true;
  }

  // Checks that a posting list names existing documents in increasing order,
  // each with a positive count in fields that are not empty; gives its last document.
  std::optional<DocNumber> checkPostings(std::span<const std::uint8_t> bytes) const {
    const DocumentTable& documents = index_.documents;
    std::size_t pos = 0;
    std::uint64_t doc = 0;
    bool first = true;
    while (pos < bytes.size()) {
      std::uint64_t head;
      if (!varint::read(bytes, pos, head)) return std::nullopt;
      // The head packs the gap to the previous document above two field bits, bit 0 for title and
      // bit 1 for body. Head 11 is gap 2 with both counts following.
      const std::uint64_t gap = head >> 2;
      const unsigned fields = head & 3;
      // Only the first gap may be 0, for document 0, so document numbers strictly increase.
      if (fields == 0 || (!first && gap == 0)) return std::nullopt;
      doc += gap;
      // doc stays below the document count after each step, so adding the next gap cannot wrap.
      if (doc >= documents.numberCount()) return std::nullopt;
      for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (!(fields & (1u << field))) continue;
        std::uint64_t count;
        if (!varint::read(bytes, pos, count) || count == 0 || count > UINT32_MAX) return std::nullopt;
        // A term cannot occur in a field that the document records as empty.
        if (documents.lengths(static_cast<DocNumber>(doc))[field] == 0) return std::nullopt;
      }
      first = false;
    }
    if (first) return std::nullopt;
    return static_cast<DocNumber>(doc);
  }

  bool fail(std::string detail) {
    termError_ = std::move(detail);
    return false;
  }

  ByteReader in_;
  IndexData index_;
  std::string termError_;
};

// The base64 data of a text in this format and version, where it stands in the text.
std::variant<std::span<char>, ImportFailure> packedData(std::span<char> text) {
  const auto object = readJsonObject(text);
  if (!object) return ImportFailure{"the stored search index is not valid JSON"};
  const auto member = [&](std::string_view key) -> const JsonScalar* {
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &found->second;
  };
  // get_if on a null pointer gives null, so a missing member and a member of the wrong type both
  // fail the check below.
  const auto* format = std::get_if<std::string_view>(member("format"));
  const auto* version = std::get_if<double>(member("version"));
  const auto* data = std::get_if<std::string_view>(member("data"));
  if (!format || *format != kFormatName || !version || !data) {
    return ImportFailure{"the stored text is not a search index"};
  }
  if (*version != kPersistedFormatVersion) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", *version);
    return ImportFailure{"search index format version " + std::string(shown) + " is not supported (expected " +
                         std::to_string(kPersistedFormatVersion) + ")"};
  }
  // The data view points into text, where its string was decoded, so its offset recovers a
  // writable span for the in-place base64 decode.
  return text.subspan(static_cast<std::size_t>(data->data() - text.data()), data->size());
}

}  // namespace

std::string exportText(const IndexData& index) {
  ByteWriter packed;
  writeDocuments(index.documents, packed);
  writeTerms(index, packed);
  // The checksum covers every packed byte before it and is appended as eight little-endian bytes.
  packed.uint64(checksum(packed.bytes()));
  // No escaping is needed, because neither the format name nor the base64 alphabet contains a
  // quote or a backslash.
  std::string text = R"({"format":")" + std::string(kFormatName) + R"(","version":)" +
                     std::to_string(kPersistedFormatVersion) + R"(,"data":")";
  base64::append(text, packed.bytes());
  text += "\"}";
  return text;
}

std::variant<IndexData, ImportFailure> importText(std::span<char> text) {
  const auto data = packedData(text);
  if (const auto* failure = std::get_if<ImportFailure>(&data)) return *failure;
  const std::span<char> encoded = std::get<std::span<char>>(data);
  const auto size = base64::decodeInPlace(encoded);
  if (!size) return Importer::damaged("invalid base64");
  if (*size < kChecksumBytes) return Importer::damaged("too short");
  const std::span<const std::uint8_t> all(reinterpret_cast<const std::uint8_t*>(encoded.data()), *size);
  const auto packed = all.first(all.size() - kChecksumBytes);
  if (ByteReader(all.last(kChecksumBytes)).uint64() != checksum(packed)) return Importer::damaged("checksum mismatch");
  return Importer(packed).run();
}

}  // namespace jotlings::search
