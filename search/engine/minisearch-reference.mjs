// MiniSearch configured by the search rules: the reference the engine is
// compared with in tests and benchmarks (never used by the application).
import MiniSearch from 'minisearch';

const SEPARATORS = /[\n\r\p{Z}\p{P}]+/u;

export const referenceOptions = {
  fields: ['title', 'body'],
  storeFields: ['date', 'title', 'ts'],
  // The rules drop empty pieces; MiniSearch's default split would count one
  // in a field's length when a text begins or ends with a separator.
  tokenize: (text) => text.split(SEPARATORS).filter((piece) => piece !== ''),
  searchOptions: {
    boost: { title: 2 },
    prefix: true,
    fuzzy: (term) => (term.length > 4 ? 0.2 : false),
    combineWith: 'AND',
  },
  autoVacuum: false,
};

export function createReference() {
  return new MiniSearch(referenceOptions);
}

/** The pieces of a text as the rules split it. */
export function splitText(text) {
  return text.split(SEPARATORS).filter((piece) => piece !== '');
}
