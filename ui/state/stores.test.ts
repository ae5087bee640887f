import { get } from 'svelte/store';
import { beforeEach, describe, expect, it } from 'vitest';
import type { Jotling } from '../../storage/jotling';
import { displayedJotlings, failedJotlingsCount } from './derived';
import { sortForDisplay } from './display-order';
import { loadErrorPlaceholder } from './load-error';
import { jotlingContents, jotlings, searchQuery, searchResults } from './stores';

const note = (date: string, title: string, ts?: number): Jotling => ({ date, title, ts }) as Jotling;
const titles = (list: readonly Jotling[]) => list.map((jotling) => jotling.title);

beforeEach(() => {
  jotlings.set([]);
  jotlingContents.set(new Map());
  searchQuery.set('');
  searchResults.set(null);
});

describe('store contract', () => {
  it('notifies again when the same map is set after an in-place change', () => {
    const seen: number[] = [];
    const stop = jotlingContents.subscribe((contents) => seen.push(contents.size));
    const contents = get(jotlingContents);
    contents.set('2025-01-01|a', 'text');
    jotlingContents.set(contents);
    stop();
    expect(seen).toEqual([0, 1]);
  });

  it('runs a set made by a subscriber after the current round, before the outer set returns', () => {
    const calls: string[] = [];
    const stopFirst = searchQuery.subscribe((query) => {
      calls.push(`first:${query}`);
      if (query === 'a') searchQuery.set('ab');
    });
    const stopSecond = searchQuery.subscribe((query) => calls.push(`second:${query}`));
    calls.length = 0;
    searchQuery.set('a');
    expect(calls).toEqual(['first:a', 'second:a', 'first:ab', 'second:ab']);
    expect(get(searchQuery)).toBe('ab');
    stopFirst();
    stopSecond();
  });
});

describe('sortForDisplay', () => {
  it('orders newest date first, then latest save, keeping input order among equals', () => {
    const input = [
      note('2025-01-01', 'old day'),
      note('2025-01-02', 'no time'),
      note('2025-01-02', 'equal A', 5),
      note('2025-01-02', 'later', 9),
      note('2025-01-02', 'equal B', 5),
    ];
    const copy = [...input];
    expect(titles(sortForDisplay(input))).toEqual(['later', 'equal A', 'equal B', 'no time', 'old day']);
    expect(input).toEqual(copy);
  });

  it('compares dates as texts, also dates outside the usual pattern', () => {
    const input = [note('10000-01-01', 'five-digit year', 1), note('2025-01-01', 'usual', 1), note('2025-1-1', 'short', 1)];
    expect(titles(sortForDisplay(input))).toEqual(['short', 'usual', 'five-digit year']);
  });

  it('agrees with a plain stable sort on a large list full of ties', () => {
    let seed = 7;
    const next = (range: number) => (seed = (seed * 48271) % 2147483647) % range;
    const input = Array.from({ length: 2000 }, (_, index) =>
      note(`2025-0${1 + next(3)}-0${1 + next(3)}`, `n${index}`, next(4) === 0 ? undefined : next(5)),
    );
    const reference = [...input].sort((a, b) => (a.date === b.date ? (b.ts || 0) - (a.ts || 0) : a.date < b.date ? 1 : -1));
    expect(titles(sortForDisplay(input))).toEqual(titles(reference));
  });
});

describe('displayedJotlings', () => {
  const all = [note('2025-01-01', 'one', 1), note('2025-01-02', 'two', 2)];

  it.each([
    ['no query shows every note', '', null, ['two', 'one']],
    ['a query not yet answered shows every note', 'x', null, ['two', 'one']],
    ['a query without hits shows nothing', 'x', [], []],
    ['results are shown in display order, not by relevance', 'x', [note('2025-01-01', 'one', 1), note('2025-01-02', 'two', 2)], ['two', 'one']],
    ['results left from an earlier query are not shown once it is emptied', '', [note('2025-01-01', 'one', 1)], ['two', 'one']],
  ])('%s', (_case, query, results, expected) => {
    jotlings.set(all);
    searchResults.set(results);
    searchQuery.set(query);
    expect(titles(get(displayedJotlings))).toEqual(expected);
  });

  it('uses the stored time of a result, which may be older than the listed one', () => {
    jotlings.set([note('2025-01-02', 'a', 100), note('2025-01-02', 'b', 50)]);
    searchResults.set([note('2025-01-02', 'a', 10), note('2025-01-02', 'b', 50)]);
    searchQuery.set('x');
    expect(titles(get(displayedJotlings))).toEqual(['b', 'a']);
  });
});

describe('failedJotlingsCount', () => {
  it('counts bodies that begin with the error placeholder, even a real body starting with it', () => {
    const counts: number[] = [];
    const stop = failedJotlingsCount.subscribe((count) => counts.push(count));
    const contents = new Map([
      ['a', loadErrorPlaceholder('File not found: a.md')],
      ['b', '[Error loading content: written by the user'],
      ['c', ' [Error loading content: indented'],
      ['d', '[error loading content: lower case'],
    ]);
    jotlingContents.set(contents);
    contents.delete('a');
    jotlingContents.set(contents);
    stop();
    expect(counts).toEqual([0, 2, 1]);
  });
});
