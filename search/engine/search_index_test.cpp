/*
 * Tests SearchIndex end to end: the search rules on a few fixed notes, replacement and removal by
 * id, export and import, and large inputs. Small helpers build each note's id from a fixed prefix
 * and its title, add notes, and collect found titles into a set so that ranking is ignored. The
 * randomized tests compare an index that went through removals, replacements or an export and
 * import with one built directly from the expected notes, matching results by stored id because
 * slots differ between the two.
 */
#include "search_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "text/utf16.hpp"

namespace jotlings::search {
namespace {

using namespace std::literals;

struct Note {
  std::u16string title;
  std::u16string body;
};

// Two notes with the same title share an id, so adding the second replaces the first; the
// replacement tests rely on this.
std::u16string idOf(const Note& note) { return u"2024-05-01|" + note.title; }

// The id is held in a local string so that the view DocumentInput takes points at live storage for
// the whole call.
void add(SearchIndex& index, const Note& note, double ts = 0) {
  const std::u16string id = idOf(note);
  index.add({id, u"2024-05-01", note.title, note.body, ts});
}

// A set drops order and duplicates, so the comparison checks only which notes match, not their
// scores.
std::set<std::u16string> titlesFound(SearchIndex& index, std::u16string_view query) {
  std::set<std::u16string> titles;
  for (const Match& match : index.search(query)) titles.insert(index.stored(match.slot).title);
  return titles;
}

// Tests address notes by position: kNotes[0] holds the only "meeting" and "release", and kNotes[1]
// the only "notebook".
const std::vector<Note> kNotes = {
    {u"Standup", u"Notes from the meeting about the release."},
    {u"Kitchen", u"Notebook of recipes. Buy a new notebook."},
    {u"Allergy", u"My nose is running."},
    {u"Plan", u"First DRAFT of the plan; the draft needs work."},
    {u"Contact", u"Write an e-mail to the team."},
    {u"Code", u"Learning c++ and rust."},
    {u"Letters", u"The letter c on its own, every evening."},
};

TEST(SearchRules, FindWhatTheRulesSay) {
  SearchIndex index;
  for (const Note& note : kNotes) add(index, note);
  struct Case {
    std::u16string_view query;
    std::set<std::u16string> titles;
  };
  const Case cases[] = {
      {u"meetng", {u"Standup"}},                 // one deletion from "meeting"
      {u"meteing", {}},                           // a swap of neighbours costs two edits
      {u"note", {u"Standup", u"Kitchen"}},        // "notes", "notebook"; never "nose" at four units
      {u"Draft", {u"Plan"}},
      {u"DRAFT", {u"Plan"}},
      {u"draft", {u"Plan"}},
      {u"e-mail", {u"Contact"}},                  // "e" and "mail", both required
      {u"e", {u"Contact", u"Letters"}},           // "e", "every", "evening"
      {u"c++", {u"Code"}},                        // one term; the lone "c" does not match
      {u"notebook zebra", {}},                    // one term that matches nothing
      {u"...!?", {}},
      {u"", {}},
      {u"  \n ", {}},
      {u"the release", {u"Standup"}},
  };
  for (const Case& c : cases) EXPECT_EQ(titlesFound(index, c.query), c.titles) << utf16::toUtf8(c.query);
}

// Only Kitchen contains "notebook", so both queries give one result and the two scores can be
// compared directly.
TEST(SearchRules, ScoresDescendAndGrowWithTheNumberOfTermsMatched) {
  SearchIndex index;
  for (const Note& note : kNotes) add(index, note);
  const auto results = index.search(u"notebook");
  ASSERT_EQ(results.size(), 1u);
  const auto repeated = index.search(u"notebook notebook");
  ASSERT_EQ(repeated.size(), 1u);
  // A repeated term adds its gains again but counts once among the distinct terms.
  EXPECT_DOUBLE_EQ(repeated[0].score, 2 * results[0].score);
  // "the" occurs in several notes, which gives the ordering check more than one result to compare.
  const auto several = index.search(u"the");
  EXPECT_TRUE(std::is_sorted(several.begin(), several.end(),
                             [](const Match& a, const Match& b) { return a.score > b.score; }));
}

// Both adds use the title Diary and so the same id; ts 2 shows the stored fields came from the
// second add.
TEST(SearchIndex, ReAddingReplacesTheDocument) {
  SearchIndex index;
  add(index, {u"Diary", u"apples and pears"}, 1);
  add(index, {u"Diary", u"oranges"}, 2);
  EXPECT_EQ(index.documentCount(), 1u);
  EXPECT_TRUE(titlesFound(index, u"apples").empty());
  const auto results = index.search(u"oranges");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(index.stored(results[0].slot).ts, 2);
}

// Removing Kitchen leaves no note containing "notebook", so the search must come back empty.
TEST(SearchIndex, RemovesByIdAlone) {
  SearchIndex index;
  for (const Note& note : kNotes) add(index, note);
  EXPECT_EQ(index.remove(idOf(kNotes[1])).has_value(), true);
  EXPECT_FALSE(index.remove(u"2024-05-01|Unknown").has_value());
  EXPECT_FALSE(index.has(idOf(kNotes[1])));
  EXPECT_EQ(index.documentCount(), kNotes.size() - 1);
  EXPECT_EQ(titlesFound(index, u"notebook"), std::set<std::u16string>{});
}

// The removal is made on the imported index, so import must rebuild what remove needs to find the
// note by its id.
TEST(SearchIndex, ARestoredNoteThatIsRemovedIsNoLongerFound) {
  SearchIndex original;
  for (const Note& note : kNotes) add(original, note);
  SearchIndex restored;
  ASSERT_FALSE(restored.importIndex(original.exportIndex()));
  restored.remove(idOf(kNotes[0]));
  EXPECT_TRUE(titlesFound(restored, u"meeting").empty());
  EXPECT_EQ(titlesFound(restored, u"release"), std::set<std::u16string>{});
  EXPECT_EQ(restored.documentCount(), kNotes.size() - 1);
}

// The import fails on version 2, and the notes added before it are gone as well.
TEST(SearchIndex, ImportingAnUnknownVersionLeavesAnEmptyIndex) {
  SearchIndex index;
  for (const Note& note : kNotes) add(index, note);
  const auto error = index.importIndex(R"({"format":"jotlings-search-index","version":2,"data":""})");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("version 2"), std::string::npos);
  EXPECT_EQ(index.documentCount(), 0u);
  EXPECT_TRUE(index.search(u"notebook").empty());
}

// Generated notes: a small vocabulary so that terms are shared widely.
std::vector<Note> randomNotes(std::mt19937& random, std::size_t count) {
  // The words come in close pairs, such as alpha and alps or meeting and meetings, which exercises
  // prefix and fuzzy matching; others are non-ASCII or contain symbols that stay inside a term.
  static const std::u16string_view kWords[] = {u"alpha", u"alps", u"beta", u"betting", u"gamma", u"gammas",
                                               u"delta", u"deltas", u"Épée", u"ΟΔΟΣ", u"c++", u"x+y=z",
                                               u"mail", u"meeting", u"meetings", u"zeta"};
  std::vector<Note> notes;
  for (std::size_t n = 0; n < count; ++n) {
    Note note{u"note " + utf16::fromUtf8(std::to_string(n)), {}};
    // Between 0 and 39 words per note, so some bodies are empty.
    const std::size_t words = random() % 40;
    for (std::size_t w = 0; w < words; ++w) (note.body += kWords[random() % std::size(kWords)]) += u" ";
    notes.push_back(std::move(note));
  }
  return notes;
}

// The same documents with the same scores (relative tolerance), in the same
// order except among scores equal within the tolerance.
void expectSameAnswers(SearchIndex& actual, SearchIndex& expected, double tolerance) {
  for (const std::u16string_view query : {u"alpha", u"al", u"betta", u"gamma deltas", u"e", u"οδος",
                                          u"meetng", u"c++ mail", u"zeta alps"}) {
    const std::string context = utf16::toUtf8(query);
    std::map<std::u16string, double> want;
    for (const Match& match : expected.search(query)) want[expected.stored(match.slot).id] = match.score;
    const auto got = actual.search(query);
    ASSERT_EQ(got.size(), want.size()) << context;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const auto wanted = want.find(actual.stored(got[i].slot).id);
      ASSERT_NE(wanted, want.end()) << context;
      // The tolerance is relative to the expected score.
      EXPECT_NEAR(got[i].score, wanted->second, tolerance * wanted->second) << context;
      if (i > 0) {
        // A score may exceed the one before it only by the tolerance, so ties may come back in
        // either order.
        EXPECT_LE(got[i].score, got[i - 1].score * (1 + tolerance)) << context;
      }
    }
  }
}

// Removed documents leave the statistics at once and their postings at the
// next purge: either way, the answers are those of an index that never held them.
TEST(SearchIndex, AnswersAsIfRemovedDocumentsHadNeverBeenAdded) {
  std::mt19937 random(7);
  const auto notes = randomNotes(random, 600);
  const auto replacements = randomNotes(random, 600);
  // With 10 removals, notes 10 to 599 remain; n = 10, 15, …, 595 gives 118 replaced notes and 472
  // kept ones, 590 in all.
  for (const std::size_t removals : {10u, 400u}) {  // below and above the purge threshold
    SearchIndex index;
    for (const Note& note : notes) add(index, note);
    std::vector<Note> kept;
    std::vector<Note> replaced;
    for (std::size_t n = removals; n < notes.size(); ++n) {
      if (n % 5 == 0) {
        replaced.push_back({notes[n].title, replacements[n].body});
        add(index, replaced.back());
      } else {
        kept.push_back(notes[n]);
      }
    }
    // Removals come after the replacements, so both must be reflected in the statistics at the
    // same time.
    for (std::size_t n = 0; n < removals; ++n) index.remove(idOf(notes[n]));
    SearchIndex fresh;
    // The fresh index adds kept notes first and then replaced ones, so its slots differ from the
    // other index's; expectSameAnswers matches results by id.
    for (const Note& note : kept) add(fresh, note);
    for (const Note& note : replaced) add(fresh, note);
    EXPECT_EQ(index.documentCount(), fresh.documentCount());
    expectSameAnswers(index, fresh, 1e-12);
  }
}

TEST(SearchIndex, AnswersEveryQueryAsBeforeAfterAnExportAndImport) {
  std::mt19937 random(9);
  SearchIndex index;
  for (const Note& note : randomNotes(random, 300)) add(index, note);
  // Removes notes 0, 7, …, 294, which is 43 of the 300.
  for (std::size_t n = 0; n < 300; n += 7) index.remove(u"2024-05-01|note " + utf16::fromUtf8(std::to_string(n)));
  // The id and title hold an unpaired high surrogate and a NUL, and the body holds a lone low
  // surrogate and a NUL; the export must keep them exactly, not turn them into U+FFFD.
  const std::u16string odd = u"odd \xD800 \0 title"s;
  index.add({odd, u"2024-05-02", odd, u"lone \xDC00 surrogate \0 nul"s, -1.5});
  SearchIndex restored;
  ASSERT_FALSE(restored.importIndex(index.exportIndex()));
  EXPECT_EQ(restored.documentCount(), index.documentCount());
  expectSameAnswers(restored, index, 1e-12);
  // The lone low surrogate sits between spaces in the body, so it is a term of its own.
  const auto found = restored.search(u"\xDC00"sv);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(restored.stored(found[0].slot).title, odd);
  EXPECT_EQ(restored.stored(found[0].slot).ts, -1.5);
  // NUL is not a separator, so "\0" is a term here as well, and only the odd document contains it.
  EXPECT_EQ(restored.search(u"\0"sv).size(), 1u);
}

// The huge body is built until it holds at least 5,000,000 code units, and each repetition
// contains an emoji of two units.
TEST(SearchIndex, TakesAHugeNoteAndOneWithAHundredThousandDistinctTerms) {
  SearchIndex index;
  std::u16string huge;
  while (huge.size() < 5'000'000) huge += u"lorem ipsum dolor sit amet, consectetur 😀 ";
  add(index, {u"Huge", huge});
  std::u16string distinct;
  // Terms "w0" to "w99999" are all distinct and all begin with "w".
  for (std::size_t n = 0; n < 100'000; ++n) (distinct += u"w") += utf16::fromUtf8(std::to_string(n) + " ");
  add(index, {u"Distinct", distinct});
  EXPECT_EQ(titlesFound(index, u"consectetur"), std::set<std::u16string>{u"Huge"});
  EXPECT_EQ(titlesFound(index, u"w99999"), std::set<std::u16string>{u"Distinct"});
  // Every term that starts with "w" belongs to the one Distinct document, and it appears only once
  // among the results.
  EXPECT_EQ(index.search(u"w").size(), 1u);
}

}  // namespace
}  // namespace jotlings::search
