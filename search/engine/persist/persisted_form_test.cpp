/*
 * Checks that importing a persisted index either reads it whole or refuses it with a reason and
 * leaves the index empty. The helpers build texts by hand: packed lays out a minimal index, and
 * wrap appends the checksum those bytes need and encodes them, so a test can break the structure
 * while the checksum still matches. The first test runs a table of texts against their expected
 * reasons. The second damages a real export at random and requires each import to fail cleanly or
 * give an index that can be searched.
 */
#include "persisted_form.hpp"

#include <gtest/gtest.h>

#include <random>

#include "../search_index.hpp"
#include "base64.hpp"
#include "byte_stream.hpp"
#include "checksum.hpp"

namespace jotlings::search {
namespace {

// The checksum is taken over the packed bytes alone and written as 64 bits after them, so any
// hand-built or damaged payload gets a matching checksum.
std::string wrap(const std::vector<std::uint8_t>& packed) {
  ByteWriter withChecksum;
  withChecksum.raw(packed);
  withChecksum.uint64(checksum(packed));
  std::string text = R"({"format":"jotlings-search-index","version":1,"data":")";
  base64::append(text, withChecksum.bytes());
  return text + "\"}";
}

// A packed index of one document ("a|b", with the given lengths) and one term
// "t" whose posting list is given.
std::vector<std::uint8_t> packed(FieldCounts lengths, std::vector<std::uint8_t> postings,
                                 std::u16string_view secondId = {}) {
  ByteWriter out;
  // The count is 2 only when a second id is given, and the loop below skips an empty id, so the
  // count always equals the documents written.
  out.integer(secondId.empty() ? 1 : 2);
  // Both documents get date "a", title "b", timestamp 0 and the same lengths, so passing "a|b" as
  // the second id yields two documents with the same id.
  for (const std::u16string_view id : {std::u16string_view(u"a|b"), secondId}) {
    if (id.empty()) continue;
    out.text(id);
    out.text(u"a");
    out.text(u"b");
    out.float64(0);
    out.integer(lengths[kTitle]);
    out.integer(lengths[kBody]);
  }
  out.integer(1);
  // The single term shares 0 units with a previous term, since there is none, and is then followed
  // by its posting list length and bytes.
  out.integer(0);
  out.text(u"t");
  out.integer(postings.size());
  out.raw(postings);
  return out.bytes();
}

// A valid payload with one trailing zero byte, which import must refuse because the structure ends
// before the bytes do.
std::vector<std::uint8_t> withExtraByte(std::vector<std::uint8_t> bytes) {
  bytes.push_back(0);
  return bytes;
}

TEST(PersistedForm, RefusesTextsItCannotReadWithAReason) {
  SearchIndex source;
  source.add({u"2024-01-01|A", u"2024-01-01", u"A", u"alpha beta", 1});
  const std::string valid = source.exportIndex();
  std::string flipped = valid;
  // Changes one base64 character eight characters before the closing quote and brace, swapping A
  // and B so it always differs. The data still decodes, but it no longer matches its checksum.
  flipped[flipped.size() - 10] = flipped[flipped.size() - 10] == 'A' ? 'B' : 'A';
  struct Case {
    std::string text;
    std::string_view reason;
  };
  // An empty reason marks a text that must import without error. Any other reason is a fragment
  // the error message must contain.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"format\":", "not valid JSON"},
      {"[1,2]", "not valid JSON"},
      {R"({"version":1,"data":""})", "not a search index"},
      {R"({"format":"other","version":1,"data":""})", "not a search index"},
      {R"({"format":"jotlings-search-index","version":"1","data":""})", "not a search index"},
      {R"({"format":"jotlings-search-index","version":2,"data":""})", "version 2 is not supported"},
      {R"({"format":"jotlings-search-index","version":0.5,"data":""})", "version 0.5 is not supported"},
      {R"({"format":"jotlings-search-index","version":1,"data":"!!!!"})", "invalid base64"},
      {R"({"format":"jotlings-search-index","version":1,"data":""})", "too short"},
      {flipped, "checksum mismatch"},
      // Posting heads are the document gap shifted by two, with a bit per field.
      {wrap(packed({1, 1}, {0x01, 0x01})) + " ", ""},  // valid, and white space after JSON is allowed
      {wrap(packed({1, 1}, {0x01, 0x01, 0x01, 0x01})), "posting list is invalid"},  // same document twice
      {wrap(packed({1, 1}, {0x05, 0x01})), "posting list is invalid"},              // no such document
      {wrap(packed({1, 1}, {0x00, 0x01})), "posting list is invalid"},              // no field
      {wrap(packed({1, 1}, {0x01, 0x00})), "posting list is invalid"},              // zero occurrences
      {wrap(packed({0, 1}, {0x01, 0x01})), "posting list is invalid"},              // in an empty field
      {wrap(packed({1, 1}, {})), "damaged"},                                        // no documents
      {wrap(packed({1, 1}, {0x01, 0x01}, u"a|b")), "unreadable documents"},         // the same id twice
      {wrap(withExtraByte(packed({1, 1}, {0x01, 0x01}))), "unexpected bytes"},
  };
  for (const Case& c : cases) {
    SearchIndex index;
    // The index holds a document before each import, so the count of 0 after a refusal shows that
    // a failed import empties the index rather than keeping what it had.
    index.add({u"2024-01-01|B", u"2024-01-01", u"B", u"kept until import", 1});
    const auto error = index.importIndex(c.text);
    if (c.reason.empty()) {
      EXPECT_FALSE(error) << c.text << ": " << error.value_or("");
      continue;
    }
    ASSERT_TRUE(error) << c.text;
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.text << " gave: " << *error;
    EXPECT_EQ(index.documentCount(), 0u) << c.text;
  }
}

// Damage anywhere in the packed bytes (with a matching checksum, so that the
// structure is what gets checked) is refused or read whole, never trusted blindly.
TEST(PersistedForm, SurvivesRandomDamage) {
  SearchIndex source;
  for (int n = 0; n < 40; ++n) {
    // Titles repeat every 26 notes while ids stay distinct, and the bodies share words, including
    // an accented one and "c++", so the term list has shared beginnings and non-ASCII units.
    const std::u16string title = u"Note " + std::u16string(1, static_cast<char16_t>(u'A' + n % 26));
    const std::u16string id = u"2024-01-" + std::u16string(1, static_cast<char16_t>(u'a' + n)) + u"|" + title;
    source.add({id, u"2024-01-01", title, u"alpha beta gamma delta Épée c++ " + title, double(n)});
  }
  const std::string text = source.exportIndex();
  const std::string prefix = R"({"format":"jotlings-search-index","version":1,"data":")";
  // Strips the fixed header and the closing quote and brace, which are 2 characters, leaving only
  // the base64 data.
  std::string bytes = text.substr(prefix.size(), text.size() - prefix.size() - 2);
  const auto size = base64::decodeInPlace(bytes);
  ASSERT_TRUE(size);
  // Drops the last 8 decoded bytes, the 64-bit checksum, so wrap can compute a fresh one for each
  // damaged copy.
  const std::vector<std::uint8_t> original(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*size) - 8);
  // The fixed seed makes the 2000 rounds the same on every run.
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> damaged = original;
    // Each round makes 1 to 4 edits, each an overwrite, a deletion or an insertion of a random
    // byte at a random position.
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0: damaged[at] = static_cast<std::uint8_t>(random()); break;
        case 1: damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at)); break;
        default: damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
      }
    }
    SearchIndex index;
    // A non-empty optional is an error, after which the index must hold nothing. Otherwise the
    // searches use an exact word, a beginning ("gamm") and a misspelling ("deltta": 6 units allows
    // 1 edit) to exercise every match path on whatever was read.
    if (index.importIndex(wrap(damaged))) {
      EXPECT_EQ(index.documentCount(), 0u);
    } else {
      index.search(u"alpha");
      index.search(u"gamm");
      index.search(u"deltta");
    }
  }
}

}  // namespace
}  // namespace jotlings::search
