import { derived } from 'svelte/store';
import { sortForDisplay } from './display-order';
import { isLoadError } from './load-error';
import { jotlingContents, jotlings, searchQuery, searchResults } from './stores';

/** The search results while a query is typed and answered, otherwise every note; in display order. */
export const displayedJotlings = derived(
  [jotlings, searchResults, searchQuery],
  ([$jotlings, $searchResults, $searchQuery]) =>
    sortForDisplay($searchQuery !== '' && $searchResults !== null ? $searchResults : $jotlings),
);

export const failedJotlingsCount = derived(jotlingContents, ($contents) => {
  let count = 0;
  for (const content of $contents.values()) if (isLoadError(content)) count += 1;
  return count;
});
