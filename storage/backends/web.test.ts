import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeDirectoryHandle } from '../../tests/support/fake-directory-handle';
import { WebStorageBackend } from './web';

const backend = new WebStorageBackend();
const BOM = [0xef, 0xbb, 0xbf];

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('WebStorageBackend', () => {
  it('lists only files ending in ".md", in folder order, with their modification times', async () => {
    const folder = new FakeDirectoryHandle('notes')
      .addFolder('2025-01-01 Folder.md')
      .put('2025-01-02 B.md', 'b', 20)
      .put('readme.txt', 'x', 30)
      .put('2025-01-01 Shout.MD', 'x', 40)
      .put('2025-01-01 A.md', 'a', 10);
    expect(await backend.listFiles(folder)).toEqual([
      { name: '2025-01-02 B.md', lastModified: 20 },
      { name: '2025-01-01 A.md', lastModified: 10 },
    ]);
  });

  it('reads UTF-8 without a leading byte-order mark and with malformed bytes replaced', async () => {
    const folder = new FakeDirectoryHandle('notes')
      .put('bom.md', new Uint8Array([...BOM, 0x68, 0x69]))
      .put('bad.md', new Uint8Array([0x61, 0xff, 0x62]));
    expect(await backend.readFile(folder, 'bom.md')).toBe('hi');
    expect(await backend.readFile(folder, 'bad.md')).toBe('a\ufffdb');
  });

  it('replaces the whole file on write, without a byte-order mark', async () => {
    const folder = new FakeDirectoryHandle('notes').put('a.md', 'a much longer old text');
    await backend.writeFile(folder, 'a.md', '\ufeffnew');
    expect(folder.bytes('a.md')).toEqual(new TextEncoder().encode('new'));
    await backend.writeFile(folder, 'created.md', 'é');
    expect(await backend.readFile(folder, 'created.md')).toBe('é');
  });

  it('deletes files and tests their existence', async () => {
    const folder = new FakeDirectoryHandle('notes').put('a.md', 'a');
    expect(await backend.fileExists(folder, 'a.md')).toBe(true);
    await backend.deleteFile(folder, 'a.md');
    expect(await backend.fileExists(folder, 'a.md')).toBe(false);
    await expect(backend.deleteFile(folder, 'a.md')).rejects.toMatchObject({ name: 'NotFoundError' });
    await expect(backend.readFile(folder, 'a.md')).rejects.toMatchObject({ name: 'NotFoundError' });
  });

  it('names the folder by its handle', () => {
    expect(backend.getFolderName(new FakeDirectoryHandle('My Notes'))).toBe('My Notes');
  });

  it.each([
    ['listFiles', () => backend.listFiles('/a/path')],
    ['readFile', () => backend.readFile('/a/path', 'a.md')],
    ['writeFile', () => backend.writeFile('/a/path', 'a.md', '')],
    ['deleteFile', () => backend.deleteFile('/a/path', 'a.md')],
    ['fileExists', () => backend.fileExists('/a/path', 'a.md')],
  ])('%s refuses a folder value that is no directory handle', async (_name, call) => {
    await expect(call()).rejects.toThrow('WebStorageBackend requires FileSystemDirectoryHandle');
  });

  describe('picking a folder', () => {
    function stubPicker(picker: () => Promise<unknown>) {
      vi.stubGlobal('window', { showDirectoryPicker: vi.fn(picker) });
      return (globalThis as unknown as { window: { showDirectoryPicker: ReturnType<typeof vi.fn> } }).window;
    }

    it('asks for read-write access and returns the handle', async () => {
      const folder = new FakeDirectoryHandle('notes');
      const page = stubPicker(async () => folder);
      expect(backend.isSupported()).toBe(true);
      expect(await backend.selectFolder()).toBe(folder);
      expect(page.showDirectoryPicker).toHaveBeenCalledWith({ mode: 'readwrite' });
    });

    it('gives none when the user cancels and raises a refusal', async () => {
      stubPicker(async () => {
        throw new DOMException('The user aborted a request.', 'AbortError');
      });
      expect(await backend.selectFolder()).toBeNull();
      stubPicker(async () => {
        throw new DOMException('Permission denied', 'NotAllowedError');
      });
      await expect(backend.selectFolder()).rejects.toMatchObject({ name: 'NotAllowedError' });
    });

    it('is unsupported without the picker', () => {
      vi.stubGlobal('window', {});
      expect(backend.isSupported()).toBe(false);
    });
  });
});
