import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeMobileHost, type FakeFolderPicker } from '../../tests/support/fake-mobile-host';
import { MobileStorageBackend } from './mobile';

const FOLDER = 'content://tree/primary%3ANotes';
const backend = new MobileStorageBackend();
let picker: FakeFolderPicker;

beforeEach(() => {
  vi.restoreAllMocks();
  const host = fakeMobileHost();
  picker = host.plugins.FolderPicker;
  vi.stubGlobal('window', { __JOTLINGS_MOBILE__: host });
});

describe('MobileStorageBackend', () => {
  it('lists ".md" files with their times, the current time for a missing or zero one', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(777);
    const folder = picker.folder(FOLDER);
    folder.set('2025-01-01 A.md', { name: '2025-01-01 A.md', type: 'file', mtime: 5, data: '' });
    folder.set('2025-01-01 B.md', { name: '2025-01-01 B.md', type: 'file', mtime: 0, data: '' });
    folder.set('2025-01-01 C.md', { name: '2025-01-01 C.md', type: 'file', data: '' });
    folder.set('sub.md', { name: 'sub.md', type: 'directory', mtime: 5, data: '' });
    folder.set('x.txt', { name: 'x.txt', type: 'file', mtime: 5, data: '' });
    expect(await backend.listFiles(FOLDER)).toEqual([
      { name: '2025-01-01 A.md', lastModified: 5 },
      { name: '2025-01-01 B.md', lastModified: 777 },
      { name: '2025-01-01 C.md', lastModified: 777 },
    ]);
  });

  it.each([
    ['a folder path', '/storage/Notes', '/storage/Notes/2025-01-01%20A%20%2F%20B%3F.md'],
    ['a path with a trailing slash', '/storage/Notes/', '/storage/Notes/2025-01-01%20A%20%2F%20B%3F.md'],
    ['an encoded address', FOLDER, `${FOLDER}/2025-01-01%20A%20%2F%20B%3F.md`],
  ])('addresses files in %s with the name percent-encoded', async (_case, folder, expected) => {
    await backend.writeFile(folder, '2025-01-01 A / B?.md', 'text');
    expect(await backend.readFile(folder, '2025-01-01 A / B?.md')).toBe('text');
    await backend.deleteFile(folder, '2025-01-01 A / B?.md');
    expect(picker.calls.map((call) => call.path)).toEqual([expected, expected, expected]);
  });

  it.each([
    ['an Error', new Error('Permission revoked'), 'Permission revoked'],
    ['an Error without a message', new Error(''), 'Failed to read folder'],
    ['an object with a message', { message: 'Folder gone', errorMessage: 'other' }, 'Folder gone'],
    ['an object with an errorMessage', { errorMessage: 'No access', code: 3 }, 'No access'],
    ['an object with neither', { code: 3 }, '{"code":3}'],
    ['a string', 'plain text', 'plain text'],
    ['a number', 404, '404'],
    ['an empty string', '', 'Failed to read folder'],
    ['undefined', undefined, 'Failed to read folder'],
    ['null', null, 'Failed to read folder'],
  ])('fails a listing rejected with %s with the right message', async (_case, rejection, message) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    picker.failures.readdir = rejection;
    const failure = await backend.listFiles(FOLDER).catch((caught: unknown) => caught);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe(message);
    expect(error).toHaveBeenCalledWith('[MobileStorage] readdir failed, message:', message);
  });

  it.each([
    ['readFile', () => backend.readFile('/n', 'a.md'), '[MobileStorage] Failed to read file: /n/a.md'],
    ['writeFile', () => backend.writeFile('/n', 'a.md', 'x'), '[MobileStorage] Failed to write file: /n/a.md'],
    ['deleteFile', () => backend.deleteFile('/n', 'a.md'), '[MobileStorage] Failed to delete file: /n/a.md'],
  ])('%s logs the path and raises the plugin error unchanged', async (method, call, line) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const rejection = { message: 'denied' };
    picker.failures[method as 'readFile'] = rejection;
    await expect(call()).rejects.toBe(rejection);
    expect(error).toHaveBeenCalledWith(line, rejection);
  });

  it('tests existence by the exact listed name, false when listing fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    picker.folder(FOLDER).set('2025-01-01 A.md', { name: '2025-01-01 A.md', type: 'file', mtime: 1, data: '' });
    expect(await backend.fileExists(FOLDER, '2025-01-01 A.md')).toBe(true);
    expect(await backend.fileExists(FOLDER, '2025-01-01 a.md')).toBe(false);
    expect(await backend.fileExists('/missing', '2025-01-01 A.md')).toBe(false);
  });

  it.each([
    ['content://tree/primary%3ADocuments%2FNotes', 'Notes'],
    ['/storage/emulated/0/Notes/', 'Notes'],
    ['C:\\Users\\me\\Notes', 'Notes'],
    ['%E0%A4%A', '%E0%A4%A'],
    ['///', '///'],
  ])('names %s as %s', (path, name) => {
    expect(backend.getFolderName(path)).toBe(name);
  });

  it('returns the picked path, none on any failure', async () => {
    picker.pickedPath = FOLDER;
    expect(await backend.selectFolder()).toBe(FOLDER);
    picker.failures.pickDirectory = new Error('User cancelled');
    expect(await backend.selectFolder()).toBeNull();
  });

  it('reports download counts and gives zeros when the plugin fails', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    picker.downloadCounts = { triggered: 3, alreadyDownloaded: 7, failed: 1 };
    expect(await backend.downloadAllFiles(FOLDER)).toEqual(picker.downloadCounts);
    expect(log).toHaveBeenCalledWith('[MobileStorage] Download triggered: 3 files, 7 already local, 1 failed');
    picker.failures.downloadAllFiles = new Error('offline');
    expect(await backend.downloadAllFiles(FOLDER)).toEqual({ triggered: 0, alreadyDownloaded: 0, failed: 0 });
  });

  it.each([
    ['listFiles', () => backend.listFiles(123 as unknown as string)],
    ['readFile', () => backend.readFile(123 as unknown as string, 'a.md')],
    ['fileExists', () => backend.fileExists(123 as unknown as string, 'a.md')],
  ])('%s refuses a folder value that is no path', async (_name, call) => {
    await expect(call()).rejects.toThrow('MobileStorageBackend requires path string');
  });
});
