import createEngine from '@jotlings/search-engine';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Jotling } from '../storage/jotling';

type Cache = typeof import('./search-cache');
type IndexModule = typeof import('./search-index');

let cache: Cache;
let SearchIndex: IndexModule['SearchIndex'];

const note = (date: string, title: string, ts = 1000): Jotling => ({ date, title, ts });
const titles = (list: Jotling[]) => list.map((jotling) => jotling.title).sort();

async function newIndex(): Promise<InstanceType<IndexModule['SearchIndex']>> {
  return new SearchIndex(await createEngine());
}

/** Puts into the cache, under the folder, an index holding one note. */
async function storeIndexWith(folderId: string, title: string, body: string): Promise<void> {
  const stored = await newIndex();
  stored.addDocument(note('2025-01-01', title), body);
  await cache.putIndexRecord(folderId, stored.exportIndex());
}

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  vi.resetModules();
  cache = await import('./search-cache');
  ({ SearchIndex } = await import('./search-index'));
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.setSystemTime(50_000);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('documents', () => {
  it('are replaced, not duplicated, when a note is added again', async () => {
    const index = await newIndex();
    index.addDocument(note('2025-01-01', 'Plan', 1), 'apples');
    index.updateDocument(note('2025-01-01', 'Plan', 2), 'bananas');
    expect(index.documentCount).toBe(1);
    expect(index.search('apples')).toEqual([]);
    expect(index.search('bananas')).toEqual([note('2025-01-01', 'Plan', 2)]);
  });

  it('answer with the stored date, title and time; blank queries find nothing', async () => {
    const index = await newIndex();
    index.addDocument({ date: '2025-01-02', title: 'No time' } as Jotling, 'meeting notes');
    expect(index.search('meetng')).toEqual([{ date: '2025-01-02', title: 'No time', ts: 0 }]);
    expect(index.search('  \t ')).toEqual([]);
  });

  it('are removed by date and title, including one restored from the cache', async () => {
    const first = await newIndex();
    first.addDocument(note('2025-01-01', 'a|b'), 'zebra');
    const restored = await newIndex();
    expect(restored.importIndex(first.exportIndex())).toBe(true);
    expect(restored.search('zebra')).toHaveLength(1);
    restored.removeDocument({ date: '2025-01-01', title: 'a|b' });
    expect(restored.search('zebra')).toEqual([]);
  });
});

describe('file records', () => {
  it('are written for the current folder on every addition, with the time of addition for a note without one', async () => {
    const index = await newIndex();
    index.addDocument(note('2025-01-01', 'Before folder'), 'x');
    index.setFolderId('Notes');
    index.addDocument(note('2025-01-02', 'Timed', 1234), 'x');
    index.addDocument({ date: '2025-01-03', title: 'Untimed', ts: 0 }, 'x');
    await vi.waitFor(async () => expect((await index.getStoredFileMeta('Notes')).size).toBe(2));
    expect(await index.getStoredFileMeta('Notes')).toEqual(
      new Map([
        ['2025-01-02|Timed', { ts: 1234, indexed: true }],
        ['2025-01-03|Untimed', { ts: 50_000, indexed: true }],
      ]),
    );
  });

  it('that cannot be read give an empty map and a log line', async () => {
    const index = await newIndex();
    const failure = new Error('disk full');
    vi.spyOn(cache, 'getFileMetaForFolder').mockRejectedValue(failure);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect((await index.getStoredFileMeta('Notes')).size).toBe(0);
    expect(log).toHaveBeenCalledWith('Failed to get file meta:', failure);
  });
});

describe('saving', () => {
  it('writes the whole index once, a second after the last change', async () => {
    const index = await newIndex();
    const put = vi.spyOn(cache, 'putIndexRecord');
    index.setFolderId('Notes');
    index.addDocument(note('2025-01-01', 'One'), 'alpha');
    await vi.advanceTimersByTimeAsync(600);
    index.addDocument(note('2025-01-01', 'Two'), 'beta');
    await vi.advanceTimersByTimeAsync(999);
    expect(put).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(put).toHaveBeenCalledTimes(1);

    const reopened = await newIndex();
    expect(await reopened.loadFromIndexedDB('Notes')).toBe(true);
    expect(titles(reopened.search('alpha'))).toEqual(['One']);
    expect(titles(reopened.search('beta'))).toEqual(['Two']);
  });

  it('after a clear writes nothing until a folder is set again', async () => {
    const index = await newIndex();
    const put = vi.spyOn(cache, 'putIndexRecord');
    index.setFolderId('Notes');
    index.addDocument(note('2025-01-01', 'One'), 'alpha');
    index.clear();
    await vi.advanceTimersByTimeAsync(1000);
    expect(put).not.toHaveBeenCalled();
    expect(index.folderId).toBe('');
  });

  it('logs a failed write and keeps the index', async () => {
    const index = await newIndex();
    const failure = new Error('quota');
    vi.spyOn(cache, 'putIndexRecord').mockRejectedValue(failure);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    index.setFolderId('Notes');
    index.addDocument(note('2025-01-01', 'One'), 'alpha');
    await vi.advanceTimersByTimeAsync(1000);
    expect(log).toHaveBeenCalledWith('Failed to save search index:', failure);
    expect(index.search('alpha')).toHaveLength(1);
  });

  it('due while a stored index is being read is made after the import, so the partial index never replaces it', async () => {
    await storeIndexWith('Notes', 'Stored', 'kept');

    const index = await newIndex();
    index.setFolderId('Notes');
    index.addDocument(note('2025-01-02', 'Card'), 'partial');
    const loading = index.loadFromIndexedDB('Notes');
    vi.advanceTimersByTime(1000);
    expect(await loading).toBe(true);
    await vi.advanceTimersByTimeAsync(1000);

    const reopened = await newIndex();
    await reopened.loadFromIndexedDB('Notes');
    expect(titles(reopened.search('kept'))).toEqual(['Stored']);
  });
});

describe('loading', () => {
  it('reports a folder without a stored index and keeps what the index holds', async () => {
    const index = await newIndex();
    index.addDocument(note('2025-01-01', 'Memory'), 'alpha');
    expect(await index.loadFromIndexedDB('Fresh')).toBe(false);
    expect(index.folderId).toBe('Fresh');
    expect(index.search('alpha')).toHaveLength(1);
  });

  it('of an unreadable text leaves an empty index and reports no stored index', async () => {
    await cache.putIndexRecord('Notes', '{"version":999}');
    const index = await newIndex();
    index.addDocument(note('2025-01-01', 'Memory'), 'alpha');
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await index.loadFromIndexedDB('Notes')).toBe(false);
    expect(log).toHaveBeenCalledWith('Failed to import search index:', expect.anything());
    expect(index.documentCount).toBe(0);
  });

  it('logs a cache that cannot be read and leaves the index as it was', async () => {
    const index = await newIndex();
    index.addDocument(note('2025-01-01', 'Memory'), 'alpha');
    const failure = new Error('cache gone');
    vi.spyOn(cache, 'getIndexData').mockRejectedValue(failure);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await index.loadFromIndexedDB('Notes')).toBe(false);
    expect(log).toHaveBeenCalledWith('Failed to load search index:', failure);
    expect(index.search('alpha')).toHaveLength(1);
  });

  it('that finishes after the index was cleared for another folder imports nothing', async () => {
    await storeIndexWith('Old', 'Old folder', 'stale');

    const index = await newIndex();
    const loading = index.loadFromIndexedDB('Old');
    index.clear();
    expect(await loading).toBe(false);
    expect(index.search('stale')).toEqual([]);
  });
});
