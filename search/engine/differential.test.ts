// The engine against MiniSearch configured by the same search rules, on the
// seeded corpus: the same notes must match every query, with the same scores
// (relative 1e-9) and order (except among equal scores), after additions,
// after removals and replacements, and after an export and import.
import { beforeAll, describe, expect, it } from 'vitest';
import type { SearchResult } from 'minisearch';
import createEngine, { type EngineResult, type SearchEngine } from '@jotlings/search-engine';
import { createRandom, generateCorpus, type CorpusNote } from '../../scripts/corpus.mjs';
import { createReference, splitText } from './minisearch-reference.mjs';

const NOTE_COUNT = 1000;
const RELATIVE_TOLERANCE = 1e-9;
// MiniSearch answers the thousands of queries slowly, more so on a busy machine.
const PHASE_TIMEOUT = 180_000;

const keyOf = (note: CorpusNote) => `${note.date}|${note.title}`;
const documentOf = (note: CorpusNote) => ({ id: keyOf(note), ...note });

function typo(random: () => number, word: string, edits: number): string {
  let result = word;
  for (let n = 0; n < edits; n++) {
    const i = Math.floor(random() * result.length);
    const kind = Math.floor(random() * 3);
    if (kind === 0) result = result.slice(0, i) + result.slice(i + 1);
    else if (kind === 1) result = result.slice(0, i) + 'q' + result.slice(i);
    else result = result.slice(0, i) + 'z' + result.slice(i + 1);
  }
  return result;
}

function transpose(random: () => number, word: string): string {
  if (word.length < 2) return word;
  const i = Math.floor(random() * (word.length - 1));
  return word.slice(0, i) + word[i + 1] + word[i] + word.slice(i + 2);
}

const FIXED_QUERIES = [
  '', ' ', '   \n ', '...', '—!?', '#', '**', '\t', 'c++', 'C++', '$100', 'x+y=z', 'e-mail', 'e', 'E', 'a',
  'jane.doe@example.com', 'ΟΔΟΣ', 'οδος', 'οδοσ', 'Σίσυφος', 'ΣΊΣΥΦΟΣ', 'İstanbul', 'istanbul', 'i̇stanbul',
  'ﬁle', 'file', 'ﬁ', '日本語', '中文', '🎉', '👍🏽', '❤️', 'Ǆemal', 'ǆemal', 'ŉ', 'note note', 'meetng',
  'meeting', 'notebok', 'nose', 'Draft', 'DRAFT', 'draft', 'DİKKAT', 'a<b', '~home', '^caret', 'tab\tinside',
];

function buildQueries(notes: CorpusNote[], count: number): string[] {
  const random = createRandom(7);
  const pick = <T>(list: T[]): T => list[Math.floor(random() * list.length)];
  const queries = [...FIXED_QUERIES];
  while (queries.length < count) {
    const note = pick(notes);
    const noteWords = splitText(`${note.title} ${note.body}`);
    const word = pick(noteWords);
    const kind = Math.floor(random() * 9);
    if (kind === 0) queries.push(word);
    else if (kind === 1) queries.push(word.slice(0, 1 + Math.floor(random() * Math.min(4, word.length))));
    else if (kind === 2) queries.push(typo(random, word, 1));
    else if (kind === 3) queries.push(typo(random, word, 2));
    else if (kind === 4) queries.push(transpose(random, word));
    else if (kind === 5) queries.push(`${word} ${pick(noteWords)}`);
    else if (kind === 6) queries.push(`${pick(noteWords)} ${word.slice(0, 3)} ${pick(noteWords)}`);
    else if (kind === 7) queries.push(word.toUpperCase());
    else queries.push(`${word}, ${typo(random, pick(noteWords), 1)}!`);
  }
  return queries;
}

const close = (a: number, b: number, tolerance: number) => Math.abs(a - b) <= tolerance * Math.abs(b);

// Differences between our results and the expected ones, described; none when
// the same notes come with the same stored fields and scores, and in the same
// order except among equal scores. Checked in plain code: thousands of
// queries with many results each are too many for one assertion apiece.
function differences(ours: EngineResult[], expected: ExpectedResult[], tolerance: number): string[] {
  const expectedById = new Map(expected.map((r) => [r.id, r]));
  const found: string[] = [];
  if (ours.length !== expected.length) found.push(`${ours.length} results instead of ${expected.length}`);
  ours.forEach((result, i) => {
    const want = expectedById.get(result.id);
    if (!want) return found.push(`unexpected ${result.id}`);
    if (!close(result.score, want.score, tolerance)) found.push(`${result.id} scores ${result.score}, not ${want.score}`);
    if (result.date !== want.date || result.title !== want.title || result.ts !== want.ts) {
      found.push(`${result.id} stored fields differ`);
    }
    if (i > 0 && result.score > ours[i - 1].score) found.push(`score rises at ${i}`);
    const previous = i > 0 ? expectedById.get(ours[i - 1].id) : undefined;
    if (previous && want.score > previous.score * (1 + tolerance)) found.push(`${result.id} out of order at ${i}`);
  });
  return found;
}

interface ExpectedResult {
  id: string;
  date: string;
  title: string;
  ts: number;
  score: number;
}

function fromReference(results: SearchResult[]): ExpectedResult[] {
  return results.map((r) => ({ id: r.id as string, date: r.date, title: r.title, ts: r.ts, score: r.score }));
}

describe('search engine against MiniSearch', { timeout: PHASE_TIMEOUT }, () => {
  const notes = generateCorpus({ seed: 3, count: NOTE_COUNT });
  const queries = buildQueries(notes, 2000);
  let engine: SearchEngine;
  const reference = createReference();

  beforeAll(async () => {
    engine = await createEngine();
    for (const note of notes) {
      engine.add(documentOf(note));
      reference.add(documentOf(note));
    }
  }, PHASE_TIMEOUT);

  // Queries on which engine and expected answers disagree, with the first differences.
  const disagreements = (subject: SearchEngine, expected: (query: string) => ExpectedResult[], tolerance: number) => {
    const found: Array<{ query: string; differences: string[] }> = [];
    let matched = 0;
    for (const query of queries) {
      const ours = subject.search(query);
      if (ours.length > 0) matched++;
      const differing = differences(ours, expected(query), tolerance);
      if (differing.length > 0) found.push({ query, differences: differing.slice(0, 3) });
    }
    // The comparison means little unless most queries find something.
    expect(matched).toBeGreaterThan(queries.length / 2);
    return found.slice(0, 10);
  };
  const byReference = (query: string) => fromReference(reference.search(query));

  it('finds the same notes with the same scores once every note is added', () => {
    expect(engine.documentCount).toBe(NOTE_COUNT);
    expect(disagreements(engine, byReference, RELATIVE_TOLERANCE)).toEqual([]);
  });

  it('still agrees after removals and replacements', async () => {
    const random = createRandom(11);
    const replacements = generateCorpus({ seed: 5, count: NOTE_COUNT });
    notes.forEach((note, i) => {
      const roll = random();
      if (roll < 0.1) {
        engine.remove(keyOf(note));
        reference.discard(keyOf(note));
      } else if (roll < 0.2) {
        const replaced = { ...note, body: replacements[i].body, ts: note.ts + 1 };
        engine.add(documentOf(replaced));
        reference.replace(documentOf(replaced));
      }
    });
    // MiniSearch counts removed notes in its term statistics until vacuumed.
    await reference.vacuum();
    expect(engine.documentCount).toBe(reference.documentCount);
    expect(disagreements(engine, byReference, RELATIVE_TOLERANCE)).toEqual([]);
  });

  it('answers every query as before after an export and import', async () => {
    const restored = await createEngine();
    restored.importIndex(engine.exportIndex());
    expect(restored.documentCount).toBe(engine.documentCount);
    expect(disagreements(restored, (query) => engine.search(query), 1e-12)).toEqual([]);
    expect(disagreements(restored, byReference, RELATIVE_TOLERANCE)).toEqual([]);
  });
});
