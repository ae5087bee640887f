// What the search-services benchmark runs, in Node and in a page of the program.
export { get } from 'svelte/store';
export { displayedJotlings, jotlings, performSearch, searchIndex, searchQuery } from '../../ui/state';
export { indexFolder } from '../../search/indexer';
export { SearchIndex } from '../../search/search-index';
export { getIndexData, putIndexRecord } from '../../search/search-cache';
export { Notebook } from '../../storage/notebook';
export { getStorage } from '../../storage/storage';
export { default as createEngine } from '@jotlings/search-engine';
