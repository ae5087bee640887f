// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Jotling } from '../storage/jotling';
import type { IndexingProgress } from './indexer';
import { freshNoteFolder, type NoteFolder } from './test-support/note-folder';

let notes: NoteFolder;
let indexer: typeof import('./indexer');
let searchIndex: typeof import('./shared-search-index').searchIndex;
let progress: IndexingProgress[];

const pad = (n: number) => String(n).padStart(2, '0');
const titles = (list: Jotling[]) => list.map((jotling) => jotling.title).sort();

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2025-03-01T10:00:00Z'));
  vi.spyOn(console, 'log').mockImplementation(() => {});
  notes = await freshNoteFolder();
  indexer = await import('./indexer');
  ({ searchIndex } = await import('./shared-search-index'));
  progress = [];
  indexer.indexingProgress.subscribe((value) => progress.push(value));
  progress.length = 0;
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function writeNotes(count: number, date = '2025-02-01'): Promise<void> {
  for (let n = 1; n <= count; n += 1) {
    vi.advanceTimersByTime(1000);
    await notes.write(date, `Note ${pad(n)}`, `body of k${pad(n)} shared`);
  }
}

/** Runs the indexer the way an opener does, then lets the index's delayed save happen. */
async function openFolder(): Promise<Jotling[]> {
  searchIndex.clear();
  const listed = await notes.list();
  await indexer.indexFolder(notes.folder, listed);
  await searchIndex.saveToIndexedDB();
  return listed;
}

function readsDuring<T>(action: () => Promise<T>): Promise<string[]> {
  const reads: string[] = [];
  const readFile = notes.backend.readFile.bind(notes.backend);
  vi.spyOn(notes.backend, 'readFile').mockImplementation((folder, name) => {
    reads.push(name);
    return readFile(folder, name);
  });
  return action().then(() => reads.sort());
}

const step = (total: number, indexed: number, isIndexing: boolean) => ({ total, indexed, isIndexing });

describe('a first run', () => {
  it('reads every note in batches of ten and reports each batch', async () => {
    await writeNotes(25);
    await openFolder();
    expect(progress).toEqual([step(25, 0, true), step(25, 10, true), step(25, 20, true), step(25, 25, true), step(25, 25, false)]);
    expect(searchIndex.search('shared')).toHaveLength(25);
    expect(console.log).toHaveBeenCalledWith(expect.stringMatching(/^\[Indexer\] Batch of 5 files: \d+ms total$/));
    expect(console.log).toHaveBeenCalledWith(expect.stringMatching(/^\[Indexer\] Note 01: read=\d+ms, index=\d+ms$/));
  });

  it('of an empty folder reports an empty run without reading', async () => {
    await openFolder();
    expect(progress).toEqual([step(0, 0, true), step(0, 0, false)]);
  });
});

describe('a run over a folder indexed before', () => {
  beforeEach(async () => {
    await writeNotes(25);
    await openFolder();
    progress.length = 0;
  });

  it('reads nothing when nothing changed', async () => {
    expect(await readsDuring(openFolder)).toEqual([]);
    expect(progress).toEqual([step(25, 25, false)]);
    expect(searchIndex.search('k07')).toHaveLength(1);
  });

  it('reads only the note whose time changed', async () => {
    vi.advanceTimersByTime(60_000);
    await notes.write('2025-02-01', 'Note 07', 'rewritten elsewhere');
    expect(await readsDuring(openFolder)).toEqual(['2025-02-01 Note 07.md']);
    expect(progress).toEqual([step(1, 0, true), step(1, 1, true), step(1, 1, false)]);
    expect(searchIndex.search('elsewhere')).toEqual([expect.objectContaining({ title: 'Note 07' })]);
    expect(searchIndex.search('k07')).toEqual([]);
  });

  it('drops a note deleted while the app was closed, keeping its record', async () => {
    await notes.remove('2025-02-01', 'Note 07');
    await openFolder();
    expect(searchIndex.search('k07')).toEqual([]);
    expect((await searchIndex.getStoredFileMeta('Test Notes')).has('2025-02-01|Note 07')).toBe(true);
  });

  it('reads again notes whose records were written but whose documents never reached the stored index', async () => {
    vi.advanceTimersByTime(1000);
    await notes.write('2025-02-02', 'Late', 'written before a crash');
    const [late] = (await notes.list()).filter((jotling) => jotling.title === 'Late');
    searchIndex.addDocument(late, 'written before a crash');
    await vi.waitFor(async () => expect((await searchIndex.getStoredFileMeta('Test Notes')).has('2025-02-02|Late')).toBe(true));

    expect(await readsDuring(openFolder)).toEqual(['2025-02-02 Late.md']);
    expect(searchIndex.search('crash')).toHaveLength(1);
  });
});

it('drops the right document when a vanished title holds a bar', async () => {
  await notes.write('2025-02-01', 'a|b', 'barred');
  await notes.write('2025-02-01', 'a', 'plain');
  await openFolder();
  await notes.remove('2025-02-01', 'a|b');
  await openFolder();
  expect(searchIndex.search('barred')).toEqual([]);
  expect(searchIndex.search('plain')).toHaveLength(1);
});

it('reads every note when no stored index is found, whatever the records say', async () => {
  await writeNotes(5);
  searchIndex.clear();
  await indexer.indexFolder(notes.folder, await notes.list());
  searchIndex.clear();
  progress.length = 0;
  expect(await readsDuring(async () => indexer.indexFolder(notes.folder, await notes.list()))).toHaveLength(5);
  expect(progress.at(-1)).toEqual(step(5, 5, false));
});

it('logs a note that cannot be read, adds the rest of its batch, and reads it at the next run', async () => {
  const failed = vi.spyOn(console, 'error').mockImplementation(() => {});
  await writeNotes(10);
  const listed = await notes.list();
  await notes.remove('2025-02-01', 'Note 04');
  searchIndex.clear();
  await indexer.indexFolder(notes.folder, listed);
  await searchIndex.saveToIndexedDB();

  expect(failed).toHaveBeenCalledWith('Failed to index 2025-02-01 Note 04:', expect.objectContaining({ message: 'File not found: 2025-02-01 Note 04.md' }));
  expect(titles(searchIndex.search('shared'))).toHaveLength(9);
  expect(progress.at(-2)).toEqual(step(10, 10, true));

  await notes.write('2025-02-01', 'Note 04', 'back again');
  expect(await readsDuring(openFolder)).toEqual(['2025-02-01 Note 04.md']);
  expect(searchIndex.search('again')).toHaveLength(1);
});

describe('cancellation', () => {
  it('by a newer run: no document of the old run is added once the new one started', async () => {
    await writeNotes(25);
    const listed = await notes.list();
    const added: string[] = [];
    let secondRun: Promise<void> | undefined;
    const add = searchIndex.addDocument.bind(searchIndex);
    vi.spyOn(searchIndex, 'addDocument').mockImplementation((jotling, body) => {
      added.push(jotling.title);
      add(jotling, body);
    });
    const readFile = notes.backend.readFile.bind(notes.backend);
    vi.spyOn(notes.backend, 'readFile').mockImplementation((folder, name) => {
      const read = readFile(folder, name);
      if (name.includes('Note 15') && !secondRun) secondRun = indexer.indexFolder(notes.folder, []);
      return read;
    });

    searchIndex.clear();
    await indexer.indexFolder(notes.folder, listed);
    await secondRun;
    expect(added).toHaveLength(10);
    expect(progress).toEqual([step(25, 0, true), step(25, 10, true), step(0, 0, true), step(0, 0, false)]);
  });

  it('by clearing the index for another folder, before the next run starts', async () => {
    await writeNotes(25);
    const listed = await notes.list();
    const stop = indexer.indexingProgress.subscribe(({ indexed }) => {
      if (indexed === 10) searchIndex.clear();
    });
    await indexer.indexFolder(notes.folder, listed);
    stop();
    expect(searchIndex.documentCount).toBe(0);
    expect(progress.at(-1)).toEqual(step(25, 10, true));
  });
});
