// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { LocalStorageBackend, VIRTUAL_FOLDER_HANDLE } from './local-storage';

const SEEDED = ['2025-01-02 Welcome to Jotlings.md', '2025-01-01 Getting Started.md', '2024-12-31 Sample Note.md'];

beforeEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('LocalStorageBackend', () => {
  it('seeds three notes one second apart, newest first, and stores both keys', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_000_000);
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const backend = new LocalStorageBackend();
    expect(await backend.selectFolder()).toBe(VIRTUAL_FOLDER_HANDLE);
    expect(await backend.listFiles(VIRTUAL_FOLDER_HANDLE)).toEqual([
      { name: SEEDED[0], lastModified: 1_000_000 },
      { name: SEEDED[1], lastModified: 999_000 },
      { name: SEEDED[2], lastModified: 998_000 },
    ]);
    expect(log).toHaveBeenCalledWith('[LocalStorage] Initialized with', 3, 'files');
    expect(Object.keys(JSON.parse(localStorage.getItem('jotlings-ls-files')!))).toEqual(SEEDED);
    expect(localStorage.getItem('jotlings-ls-meta')).not.toBeNull();
    expect(await backend.readFile(VIRTUAL_FOLDER_HANDLE, SEEDED[1])).toContain('Cmd+K');
  });

  it('keeps changes across instances through localStorage', async () => {
    const first = new LocalStorageBackend();
    await first.writeFile(VIRTUAL_FOLDER_HANDLE, '2025-02-01 New.md', 'text');
    await first.deleteFile(VIRTUAL_FOLDER_HANDLE, SEEDED[2]);
    const second = new LocalStorageBackend();
    const names = (await second.listFiles(VIRTUAL_FOLDER_HANDLE)).map((entry) => entry.name);
    expect(names).toEqual([SEEDED[0], SEEDED[1], '2025-02-01 New.md']);
    expect(await second.readFile(VIRTUAL_FOLDER_HANDLE, '2025-02-01 New.md')).toBe('text');
  });

  it('lists only ".md" names and stamps writes with the current time', async () => {
    const backend = new LocalStorageBackend();
    vi.spyOn(Date, 'now').mockReturnValue(42);
    await backend.writeFile(VIRTUAL_FOLDER_HANDLE, 'notes.txt', 'x');
    await backend.writeFile(VIRTUAL_FOLDER_HANDLE, '2025-02-01 New.md', 'x');
    const listed = await backend.listFiles(VIRTUAL_FOLDER_HANDLE);
    expect(listed.map((entry) => entry.name)).not.toContain('notes.txt');
    expect(listed).toContainEqual({ name: '2025-02-01 New.md', lastModified: 42 });
    expect(await backend.fileExists(VIRTUAL_FOLDER_HANDLE, 'notes.txt')).toBe(true);
  });

  it('reset brings the samples back and clear empties the storage', async () => {
    const backend = new LocalStorageBackend();
    await backend.deleteFile(VIRTUAL_FOLDER_HANDLE, SEEDED[0]);
    await backend.writeFile(VIRTUAL_FOLDER_HANDLE, '2025-02-01 New.md', 'x');
    backend.reset();
    expect((await backend.listFiles(VIRTUAL_FOLDER_HANDLE)).map((entry) => entry.name)).toEqual(SEEDED);
    backend.clear();
    expect(localStorage.getItem('jotlings-ls-files')).toBeNull();
    expect(localStorage.getItem('jotlings-ls-meta')).toBeNull();
  });

  it.each([
    ['damaged JSON', '{not json'],
    ['a JSON value that is no object', '[1, 2]'],
  ])('seeds the samples when the stored files are %s', async (_case, stored) => {
    localStorage.setItem('jotlings-ls-files', stored);
    localStorage.setItem('jotlings-ls-meta', '{}');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const backend = new LocalStorageBackend();
    expect((await backend.listFiles(VIRTUAL_FOLDER_HANDLE)).map((entry) => entry.name)).toEqual(SEEDED);
    expect(warn).toHaveBeenCalledWith('[LocalStorage] Failed to load, initializing with samples:', expect.any(Error));
  });

  it('seeds when only one of the two keys is stored', async () => {
    localStorage.setItem('jotlings-ls-files', JSON.stringify({ '2025-02-01 Only.md': 'x' }));
    const backend = new LocalStorageBackend();
    expect((await backend.listFiles(VIRTUAL_FOLDER_HANDLE)).map((entry) => entry.name)).toEqual(SEEDED);
  });

  it('logs a failed save and keeps the change in memory', async () => {
    const backend = new LocalStorageBackend();
    await backend.listFiles(VIRTUAL_FOLDER_HANDLE);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota exceeded', 'QuotaExceededError');
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await backend.writeFile(VIRTUAL_FOLDER_HANDLE, '2025-02-01 New.md', 'kept');
    expect(error).toHaveBeenCalledWith('[LocalStorage] Failed to save:', expect.any(DOMException));
    expect(await backend.readFile(VIRTUAL_FOLDER_HANDLE, '2025-02-01 New.md')).toBe('kept');
  });

  describe('errors', () => {
    const backend = new LocalStorageBackend();
    it.each([
      ['listFiles', () => backend.listFiles('/elsewhere')],
      ['readFile', () => backend.readFile('/elsewhere', SEEDED[0])],
      ['writeFile', () => backend.writeFile('/elsewhere', SEEDED[0], '')],
      ['deleteFile', () => backend.deleteFile('/elsewhere', SEEDED[0])],
    ])('%s refuses any folder but the virtual one', async (_name, call) => {
      await expect(call()).rejects.toThrow('Invalid folder handle for LocalStorage backend');
    });

    it('reports a missing file by name, and a foreign folder holds nothing', async () => {
      await expect(backend.readFile(VIRTUAL_FOLDER_HANDLE, 'gone.md')).rejects.toThrow('File not found: gone.md');
      expect(await backend.fileExists('/elsewhere', SEEDED[0])).toBe(false);
      await expect(backend.deleteFile(VIRTUAL_FOLDER_HANDLE, 'gone.md')).resolves.toBeUndefined();
    });

    it('names only the virtual folder', () => {
      expect(backend.getFolderName(VIRTUAL_FOLDER_HANDLE)).toBe('Test Notes');
      expect(backend.getFolderName('/elsewhere')).toBe('Unknown Folder');
    });
  });
});
