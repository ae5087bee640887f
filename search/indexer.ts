import { writable } from 'svelte/store';
import type { FolderValue } from '../storage/backends/storage-backend';
import { getJotlingKey, splitJotlingKey, type Jotling } from '../storage/jotling';
import { Notebook } from '../storage/notebook';
import type { StoredFileMeta } from './search-index';
import { searchIndex } from './shared-search-index';

export interface IndexingProgress {
  /** Notes this run has to read; on the fast path, every note of the folder. */
  total: number;
  /** Notes handled so far, counted per batch. */
  indexed: number;
  isIndexing: boolean;
}

export const indexingProgress = writable<IndexingProgress>({ total: 0, indexed: 0, isIndexing: false });

export const BATCH_SIZE = 10;
/** Lets the page handle input and paint between batches of a large folder. */
export const BATCH_PAUSE_MS = 10;

let currentRun: AbortController | null = null;

/**
 * Brings the index up to date for a freshly listed folder: restores its stored index, drops notes
 * that vanished, and reads the new and changed ones in batches. Starting a run cancels the last.
 */
export async function indexFolder(folder: FolderValue, listed: Jotling[]): Promise<void> {
  currentRun?.abort();
  const run = new AbortController();
  currentRun = run;
  const notebook = new Notebook(folder);
  const folderId = notebook.name;

  // The records are read while the stored index is imported; reopening a folder waits for both.
  const storedFileMeta = searchIndex.getStoredFileMeta(folderId);
  const foundStoredIndex = await searchIndex.loadFromIndexedDB(folderId);
  if (run.signal.aborted) return;
  searchIndex.setFolderId(folderId);
  const fileMeta = await storedFileMeta;
  if (run.signal.aborted) return;

  dropVanishedNotes(fileMeta, listed);
  const toRead = foundStoredIndex ? listed.filter((jotling) => needsReading(jotling, fileMeta)) : listed;
  if (foundStoredIndex && toRead.length === 0) {
    indexingProgress.set({ total: listed.length, indexed: listed.length, isIndexing: false });
    return;
  }

  // Opening another folder clears the index before the next run starts; stop adding right then.
  const isCancelled = () => run.signal.aborted || searchIndex.folderId !== folderId;
  indexingProgress.set({ total: toRead.length, indexed: 0, isIndexing: true });
  for (let start = 0; start < toRead.length; start += BATCH_SIZE) {
    if (isCancelled()) return;
    await indexBatch(notebook, toRead.slice(start, start + BATCH_SIZE), isCancelled);
    if (isCancelled()) return;
    indexingProgress.update((progress) => ({ ...progress, indexed: Math.min(start + BATCH_SIZE, toRead.length) }));
    if (start + BATCH_SIZE < toRead.length) await pause(BATCH_PAUSE_MS);
  }
  if (!isCancelled()) indexingProgress.set({ total: toRead.length, indexed: toRead.length, isIndexing: false });
}

/** Records stay, so a note that comes back is found unchanged; only its document goes. */
function dropVanishedNotes(fileMeta: Map<string, StoredFileMeta>, listed: Jotling[]): void {
  const listedKeys = new Set(listed.map(getJotlingKey));
  for (const key of fileMeta.keys()) {
    if (!listedKeys.has(key)) searchIndex.removeDocument(splitJotlingKey(key));
  }
}

/**
 * New, changed or never fully indexed notes. A record also has to be matched by a document: a
 * record written just before the app stopped, without the index save that should follow it,
 * would otherwise hide the note from search for good.
 */
function needsReading(jotling: Jotling, fileMeta: Map<string, StoredFileMeta>): boolean {
  const record = fileMeta.get(getJotlingKey(jotling));
  if (!record || !record.indexed) return true;
  if (jotling.ts && jotling.ts !== record.ts) return true;
  return !searchIndex.hasDocument(jotling);
}

async function indexBatch(notebook: Notebook, batch: Jotling[], isCancelled: () => boolean): Promise<void> {
  const started = performance.now();
  await Promise.all(batch.map((jotling) => indexNote(notebook, jotling, isCancelled)));
  console.log(`[Indexer] Batch of ${batch.length} files: ${Math.round(performance.now() - started)}ms total`);
}

async function indexNote(notebook: Notebook, jotling: Jotling, isCancelled: () => boolean): Promise<void> {
  if (isCancelled()) return;
  try {
    const readStarted = performance.now();
    const text = await notebook.readJotling(jotling);
    if (isCancelled()) return;
    const addStarted = performance.now();
    searchIndex.addDocument(jotling, text);
    const readMs = Math.round(addStarted - readStarted);
    const indexMs = Math.round(performance.now() - addStarted);
    console.log(`[Indexer] ${jotling.title}: read=${readMs}ms, index=${indexMs}ms`);
  } catch (error) {
    console.error(`Failed to index ${jotling.date} ${jotling.title}:`, error);
  }
}

function pause(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
