// The search engine's JavaScript interface (build/search-engine/engine.mjs),
// imported as '@jotlings/search-engine'.

/** One note as the engine indexes it: `id` is the note key. */
export interface EngineDocument {
  id: string;
  date: string;
  title: string;
  body: string;
  ts: number;
}

/** A matching note with its stored fields and its relevance. */
export interface EngineResult {
  id: string;
  date: string;
  title: string;
  ts: number;
  score: number;
}

export interface SearchEngine {
  /** Adds a note, replacing the one with the same id. */
  add(document: EngineDocument): void;
  /** Removes the note with this id, if the index holds it. */
  remove(id: string): void;
  has(id: string): boolean;
  /** Matching notes in descending score; none for a query without terms. */
  search(query: string): EngineResult[];
  /** The whole index as one JSON text. */
  exportIndex(): string;
  /** Replaces the index by the one the text describes; throws on a text that is not
   *  valid or has another format version, leaving the index empty. */
  importIndex(text: string): void;
  clear(): void;
  readonly documentCount: number;
  /** The size of the engine's WebAssembly memory. */
  readonly memoryBytes: number;
}

/** A new, empty index in its own WebAssembly instance. */
export default function createSearchEngine(): Promise<SearchEngine>;
