import { get } from 'svelte/store';
import { beforeEach, describe, expect, it } from 'vitest';
import { displayedJotlings, jotlings, performSearch, removeFromSearchIndex, searchIndex, searchQuery, searchResults, updateSearchIndex } from '.';

const plan = { date: '2025-01-02', title: 'Plan', ts: 2 };
const trip = { date: '2025-01-01', title: 'Trip', ts: 1 };

beforeEach(() => {
  searchIndex.clear();
  jotlings.set([plan, trip]);
  updateSearchIndex(plan, 'meeting on monday');
  updateSearchIndex(trip, 'train to the meeting');
});

describe('performSearch', () => {
  it.each([
    ['only spaces', '   ', null],
    ['a word without hits', 'zebra', []],
    ['a word in one note', 'monday', [plan]],
  ])('with %s', (_case, query, expected) => {
    searchQuery.set(query);
    performSearch(query);
    expect(get(searchResults)).toEqual(expected);
  });

  it('keeps the results of a query while the index changes under it', () => {
    searchQuery.set('meeting');
    performSearch('meeting');
    removeFromSearchIndex(trip);
    expect(get(displayedJotlings)).toEqual([plan, trip]);
    performSearch('meeting');
    expect(get(displayedJotlings)).toEqual([plan]);
  });
});
