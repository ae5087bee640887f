import createEngine from '@jotlings/search-engine';
import { SearchIndex } from './search-index';

/** The one index of the interface, reused for every folder; ready before any screen starts. */
export const searchIndex = new SearchIndex(await createEngine());
