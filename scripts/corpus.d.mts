export interface CorpusNote {
  date: string;
  title: string;
  body: string;
  ts: number;
}

export function createRandom(seed: number): () => number;
export function generateNotes(options: { seed?: number; count: number }): Generator<CorpusNote>;
export function generateCorpus(options: { seed?: number; count: number }): CorpusNote[];
