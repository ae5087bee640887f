/** The state every screen shares: observable values, what derives from them, and the search calls. */
export * from './stores';
export { displayedJotlings, failedJotlingsCount } from './derived';
export { sortForDisplay } from './display-order';
export { editorHeight, editorWidth, leftPanelWidth } from './layout-sizes';
export { isLoadError, loadErrorPlaceholder, LOAD_ERROR_PREFIX } from './load-error';
export { performSearch, removeFromSearchIndex, searchIndex, updateSearchIndex } from './search';
export { getJotlingKey } from '../../storage/jotling';
export { indexingProgress } from '../../search/indexer';
