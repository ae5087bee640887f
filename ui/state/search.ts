import { searchIndex } from '../../search/shared-search-index';
import type { Jotling } from '../../storage/jotling';
import { searchResults } from './stores';

export { searchIndex };

/**
 * Answers a query from memory and publishes the results in relevance order; a blank query shows
 * every note again. The results stay as they are until the next query.
 */
export function performSearch(query: string): void {
  searchResults.set(query.trim() === '' ? null : searchIndex.search(query));
}

export function updateSearchIndex(jotling: Jotling, content: string): void {
  searchIndex.updateDocument(jotling, content);
}

export function removeFromSearchIndex(jotling: Jotling): void {
  searchIndex.removeDocument(jotling);
}
