import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import type { DirectoryHandle } from '../backends/storage-backend';
import { loadFolderHandle, saveFolderHandle } from './folder-handles';

// Real handles are structured-cloneable; a plain record stands in for one here.
const handle = (name: string) => ({ kind: 'directory', name }) as unknown as DirectoryHandle;

describe('folder-handle database', () => {
  it('keeps handles under their keys across connections and replaces a stored one', async () => {
    await saveFolderHandle('fsa:Notes:1', handle('Notes'));
    await saveFolderHandle('fsa:Work:2', handle('Work'));
    expect(await loadFolderHandle('fsa:Notes:1')).toEqual(handle('Notes'));
    await saveFolderHandle('fsa:Notes:1', handle('Renamed'));
    expect(await loadFolderHandle('fsa:Notes:1')).toEqual(handle('Renamed'));
    expect(await loadFolderHandle('fsa:Work:2')).toEqual(handle('Work'));
  });

  it('gives none for a key it never stored', async () => {
    expect(await loadFolderHandle('fsa:Missing:3')).toBeNull();
  });

  it('creates the database with its one object store', async () => {
    await loadFolderHandle('fsa:any');
    const database = await new Promise<IDBDatabase>((resolve, reject) => {
      const request = indexedDB.open('jotlings-handles');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    expect(database.version).toBe(1);
    expect([...database.objectStoreNames]).toEqual(['handles']);
    database.close();
  });

  it('raises database errors to the caller', async () => {
    const unclonable = { kind: 'directory', name: 'x', run: () => undefined } as unknown as DirectoryHandle;
    await expect(saveFolderHandle('fsa:bad', unclonable)).rejects.toMatchObject({ name: 'DataCloneError' });
  });
});
