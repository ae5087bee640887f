import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';

type Cache = typeof import('./search-cache');
let cache: Cache;

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  vi.resetModules();
  cache = await import('./search-cache');
});

function meta(date: string, title: string, ts = 1000) {
  return { id: `${date}|${title}`, date, title, ts, indexed: true };
}

function openAtVersion(version: number): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('jotlings-search', version);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

describe('index records', () => {
  it('are absent for a folder never indexed, and empty texts count as absent', async () => {
    expect(await cache.getIndexData('Notes')).toBeNull();
    await cache.putIndexRecord('Notes', '');
    expect(await cache.getIndexData('Notes')).toBeNull();
  });

  it('keep the last text written per folder', async () => {
    await cache.putIndexRecord('Notes', 'first');
    await cache.putIndexRecord('Notes', 'second');
    await cache.putIndexRecord('Other', 'other');
    expect(await cache.getIndexData('Notes')).toBe('second');
    expect(await cache.getIndexData('Other')).toBe('other');
  });
});

describe('file records', () => {
  it('belong to the folder that wrote them last', async () => {
    await cache.putFileMeta('Work', meta('2025-01-01', 'Shared'));
    await cache.putFileMeta('Work', meta('2025-01-02', 'Only work'));
    await cache.putFileMeta('Home', meta('2025-01-01', 'Shared', 2000));

    const work = await cache.getFileMetaForFolder('Work');
    const home = await cache.getFileMetaForFolder('Home');
    expect([...work.keys()]).toEqual(['2025-01-02|Only work']);
    expect(home.get('2025-01-01|Shared')).toEqual({ ...meta('2025-01-01', 'Shared', 2000), folderId: 'Home' });
  });

  it('keep a title with a bar under its whole key', async () => {
    await cache.putFileMeta('Notes', meta('2025-01-01', 'a|b'));
    expect([...(await cache.getFileMetaForFolder('Notes')).keys()]).toEqual(['2025-01-01|a|b']);
  });
  it('written together are all seen by a read issued right after them, the last write of a key winning', async () => {
    const writes = Array.from({ length: 50 }, (_, n) => cache.putFileMeta('Notes', meta('2025-01-01', `Note ${n}`)));
    writes.push(cache.putFileMeta('Notes', meta('2025-01-01', 'Note 7', 7777)));
    const records = await cache.getFileMetaForFolder('Notes');
    await Promise.all(writes);
    expect(records.size).toBe(50);
    expect(records.get('2025-01-01|Note 7')?.ts).toBe(7777);
  });

  it('that cannot be stored fail alone', async () => {
    const broken = cache.putFileMeta('Notes', { ...meta('2025-01-01', 'x'), id: undefined as unknown as string });
    const fine = cache.putFileMeta('Notes', meta('2025-01-01', 'Fine'));
    await expect(broken).rejects.toMatchObject({ name: 'DataError' });
    await expect(fine).resolves.toBeUndefined();
    expect([...(await cache.getFileMetaForFolder('Notes')).keys()]).toEqual(['2025-01-01|Fine']);
  });
});

describe('deleteFolderCache', () => {
  it("removes the folder's index and records and nothing of other folders", async () => {
    await cache.putIndexRecord('Work', 'work index');
    await cache.putIndexRecord('Home', 'home index');
    await cache.putFileMeta('Work', meta('2025-01-01', 'One'));
    await cache.putFileMeta('Work', meta('2025-01-02', 'Two'));
    await cache.putFileMeta('Home', meta('2025-01-03', 'Three'));

    await cache.deleteFolderCache('Work');

    expect(await cache.getIndexData('Work')).toBeNull();
    expect((await cache.getFileMetaForFolder('Work')).size).toBe(0);
    expect(await cache.getIndexData('Home')).toBe('home index');
    expect((await cache.getFileMetaForFolder('Home')).size).toBe(1);
  });

  it('completes for a folder that has nothing stored', async () => {
    await expect(cache.deleteFolderCache('Nothing')).resolves.toBeUndefined();
  });
});

describe('connection', () => {
  it('is opened once and shared by every operation', async () => {
    const open = vi.spyOn(indexedDB, 'open');
    await Promise.all([cache.putIndexRecord('A', 'x'), cache.getIndexData('A'), cache.getFileMetaForFolder('A')]);
    await cache.putFileMeta('A', meta('2025-01-01', 'One'));
    expect(open).toHaveBeenCalledTimes(1);
  });

  it('is not kept after a failed open, so the next operation opens again', async () => {
    const newer = await openAtVersion(2);
    newer.close();
    await expect(cache.getIndexData('Notes')).rejects.toMatchObject({ name: 'VersionError' });

    await new Promise((resolve) => {
      indexedDB.deleteDatabase('jotlings-search').onsuccess = resolve;
    });
    await cache.putIndexRecord('Notes', 'index');
    expect(await cache.getIndexData('Notes')).toBe('index');
  });

  it('is reopened after the database was deleted under it', async () => {
    await cache.putIndexRecord('Notes', 'old');
    await new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase('jotlings-search');
      request.onsuccess = resolve;
      request.onblocked = () => reject(new Error('the shared connection did not give way'));
    });
    expect(await cache.getIndexData('Notes')).toBeNull();
    await cache.putIndexRecord('Notes', 'new');
    expect(await cache.getIndexData('Notes')).toBe('new');
  });
});
