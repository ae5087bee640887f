import { derived } from 'svelte/store';
import { sortForDisplay } from './display-order';
import { isLoadError } from './load-error';
import { jotlingContents, jotlings, searchQuery, searchResults } from './stores';

/**
 * Only whether a query is typed matters to the list; through this flag a keystroke re-sorts the
 * list once, when its results arrive, instead of once more when the text changes.
 */
const hasQuery = derived(searchQuery, ($searchQuery) => $searchQuery !== '');

/** The search results while a query is typed and answered, otherwise every note; in display order. */
export const displayedJotlings = derived(
  [jotlings, searchResults, hasQuery],
  ([$jotlings, $searchResults, $hasQuery]) => sortForDisplay($hasQuery && $searchResults !== null ? $searchResults : $jotlings),
);

export const failedJotlingsCount = derived(jotlingContents, ($contents) => {
  let count = 0;
  for (const content of $contents.values()) if (isLoadError(content)) count += 1;
  return count;
});
