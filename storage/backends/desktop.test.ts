import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, unlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BridgeHost } from '../../tests/support/bridge-host';
import type { DirEntry } from '../bridge/fs';
import { DesktopStorageBackend } from './desktop';

const backend = new DesktopStorageBackend();
const BOM = Buffer.from([0xef, 0xbb, 0xbf]);
let host: BridgeHost;
let notes: string;

/** A file with this content whose modification time is the given second. */
function put(name: string, content: string | Buffer = '', second = 1_700_000_000): string {
  const path = join(notes, name);
  writeFileSync(path, content);
  utimesSync(path, second, second);
  return path;
}

describe('DesktopStorageBackend on real files', () => {
  beforeEach(() => {
    host = BridgeHost.start();
    host.installInPage();
    notes = join(host.home, 'Notes');
    mkdirSync(notes);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });

  afterEach(async () => {
    vi.restoreAllMocks();
    await host.dispose();
  });

  it('lists only files ending in ".md", each with its own modification time', async () => {
    put('2025-01-01 A.md', 'a', 1_700_000_001);
    put('readme.md', 'r', 1_700_000_002);
    put('.2025-01-01 Hidden.md', 'h', 1_700_000_003);
    put('notes.txt');
    put('2025-01-01 Shout.MD');
    mkdirSync(join(notes, '2025-01-01 Folder.md'));
    put('2025-01-01 Folder.md/2025-01-01 Inside.md');
    symlinkSync(join(notes, '2025-01-01 A.md'), join(notes, '2025-01-01 Link.md'));
    const listed = await backend.listFiles(notes);
    expect(listed.sort((a, b) => a.name.localeCompare(b.name))).toEqual([
      { name: '.2025-01-01 Hidden.md', lastModified: 1_700_000_003_000 },
      { name: '2025-01-01 A.md', lastModified: 1_700_000_001_000 },
      { name: 'readme.md', lastModified: 1_700_000_002_000 },
    ]);
  });

  it('asks for each time together when the listing carries none, and uses the current time when it cannot be read', async () => {
    put('2025-01-01 A.md', 'a', 1_700_000_001);
    const vanishing = put('2025-01-01 Gone.md');
    host.rewrite = (_group, command, answer) => {
      if (command !== 'read_dir') return answer;
      unlinkSync(vanishing);
      return (answer as DirEntry[]).map(({ mtime: _dropped, ...entry }) => entry);
    };
    vi.spyOn(Date, 'now').mockReturnValue(42);
    const listed = await backend.listFiles(notes);
    expect(listed.sort((a, b) => a.name.localeCompare(b.name))).toEqual([
      { name: '2025-01-01 A.md', lastModified: 1_700_000_001_000 },
      { name: '2025-01-01 Gone.md', lastModified: 42 },
    ]);
  });

  it('reads a byte-order mark away and does not write it back', async () => {
    const path = put('2025-01-01 Bom.md', Buffer.concat([BOM, Buffer.from('# Title\n')]));
    const text = await backend.readFile(notes, '2025-01-01 Bom.md');
    expect(text).toBe('# Title\n');
    await backend.writeFile(notes, '2025-01-01 Bom.md', text);
    expect(readFileSync(path)).toEqual(Buffer.from('# Title\n'));
  });

  it('reads malformed UTF-8 with U+FFFD in place of the bad bytes', async () => {
    put('2025-01-01 Bad.md', Buffer.from([0x61, 0xff, 0x62, 0xe2, 0x82]));
    expect(await backend.readFile(notes, '2025-01-01 Bad.md')).toBe('a\ufffdb\ufffd');
  });

  it('creates files and replaces their whole content, keeping odd names and any text', async () => {
    const name = '2025-01-01 Ünïcode | bar\ttab.md';
    await backend.writeFile(notes, name, 'a long first text that must not survive');
    await backend.writeFile(notes, name, 'short ✓ 𝄞');
    expect(readFileSync(join(notes, name), 'utf8')).toBe('short ✓ 𝄞');
    expect(await backend.readFile(notes, name)).toBe('short ✓ 𝄞');
    await backend.writeFile(notes, '2025-01-01 Empty.md', '');
    expect(readFileSync(join(notes, '2025-01-01 Empty.md'))).toEqual(Buffer.alloc(0));
  });

  it('deletes files and tests their existence', async () => {
    put('2025-01-01 A.md');
    expect(await backend.fileExists(notes, '2025-01-01 A.md')).toBe(true);
    await backend.deleteFile(notes, '2025-01-01 A.md');
    expect(await backend.fileExists(notes, '2025-01-01 A.md')).toBe(false);
  });

  it('raises the shell messages unchanged and logs failed reads and writes with the path', async () => {
    const missing = join(notes, '2025-01-01 Missing.md');
    const failure = await backend.readFile(notes, '2025-01-01 Missing.md').catch((caught: unknown) => caught);
    expect(failure).toEqual(expect.stringContaining(`failed to open file at path: ${missing} with error: `));
    expect(console.error).toHaveBeenCalledWith(`[DesktopStorage] Failed to read file: ${missing}`, failure);
    await expect(backend.writeFile(join(notes, 'absent'), 'a.md', 'x')).rejects.toEqual(expect.any(String));
    expect(console.error).toHaveBeenCalledWith(
      `[DesktopStorage] Failed to write file: ${join(notes, 'absent')}/a.md`,
      expect.any(String),
    );
    await expect(backend.listFiles(join(notes, 'absent'))).rejects.toMatch(/^failed to read directory at path: /);
    await expect(backend.deleteFile(notes, 'nothing.md')).rejects.toMatch(/^failed to remove path: /);
  });

  it('refuses hidden files and folders outside the home until the user chooses them', async () => {
    put('.hidden.md');
    await expect(backend.fileExists(notes, '.hidden.md')).rejects.toMatch(/^forbidden path: /);
    const outside = mkdtempSync(join(tmpdir(), 'jotlings-outside-'));
    try {
      writeFileSync(join(outside, '2025-01-01 Far.md'), 'far');
      await expect(backend.readFile(outside, '2025-01-01 Far.md')).rejects.toMatch(/^forbidden path: /);
      await host.chooseFolder(outside);
      expect(await backend.selectFolder()).toBe(outside);
      expect(await backend.readFile(outside, '2025-01-01 Far.md')).toBe('far');
    } finally {
      rmSync(outside, { recursive: true, force: true });
    }
  });

  it('gives none when the user cancels the folder dialog', async () => {
    await host.chooseFolder(null);
    expect(await backend.selectFolder()).toBeNull();
  });

  it('works on a folder path that ends with a separator', async () => {
    put('2025-01-01 A.md', 'a');
    expect(backend.getFolderName(`${notes}/`)).toBe(`${notes}/`);
    expect((await backend.listFiles(`${notes}/`)).map((entry) => entry.name)).toEqual(['2025-01-01 A.md']);
    expect(await backend.readFile(`${notes}/`, '2025-01-01 A.md')).toBe('a');
  });
});

describe('DesktopStorageBackend folder values', () => {
  it.each([
    ['/home/me/Notes', 'Notes'],
    ['/home/me/Notes/', '/home/me/Notes/'],
    ['C:\\Users\\me\\Notes', 'Notes'],
    ['Notes', 'Notes'],
  ])('names %s as %s', (path, name) => {
    expect(backend.getFolderName(path)).toBe(name);
  });

  it.each([
    ['listFiles', () => backend.listFiles({} as unknown as string)],
    ['readFile', () => backend.readFile({} as unknown as string, 'a.md')],
    ['fileExists', () => backend.fileExists({} as unknown as string, 'a.md')],
  ])('%s refuses a folder value that is no path', async (_name, call) => {
    await expect(call()).rejects.toThrow('DesktopStorageBackend requires path string');
  });
});
