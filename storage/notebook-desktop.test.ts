import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BridgeHost } from '../tests/support/bridge-host';
import { Notebook } from './notebook';
import { getStorage } from './storage';

const DAY = new Date(2025, 2, 9, 10, 0);
let host: BridgeHost;
let notes: string;

function put(...names: string[]): void {
  for (const name of names) writeFileSync(join(notes, name), `text of ${name}`);
}

function onDisk(): string[] {
  return readdirSync(notes).sort();
}

beforeEach(async () => {
  host = BridgeHost.start();
  host.installInPage();
  notes = join(host.home, 'Notes');
  mkdirSync(notes);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  await getStorage();
});

afterEach(async () => {
  vi.restoreAllMocks();
  await host.dispose();
});

describe('Notebook over the desktop shell', () => {
  it('loads the note files of a folder and skips the rest', async () => {
    put('2025-01-02 B.md', '2025-01-01 A.md', 'readme.md', '.2025-01-01 Hidden.md', 'x.txt');
    const loaded = await new Notebook(notes).loadJotlings();
    expect(loaded.map((jotling) => `${jotling.date}|${jotling.title}`).sort()).toEqual(['2025-01-01|A', '2025-01-02|B']);
  });

  it('numbers new notes after the Untitled ones of the day and writes an empty file', async () => {
    put('2025-03-09 Untitled.md', '2025-03-09 Untitled 1.md', '2025-03-08 Untitled 2.md');
    const created = await new Notebook(notes).createJotling(DAY);
    expect(created).toMatchObject({ date: '2025-03-09', title: 'Untitled 2' });
    expect(readFileSync(join(notes, '2025-03-09 Untitled 2.md'))).toEqual(Buffer.alloc(0));
  });

  it.each([
    ['renaming onto a title of the same day', '2025-01-01', 'Other', 'Jotling "Other" already exists on 2025-01-01'],
    ['re-dating onto a day with the same title', '2025-01-05', 'Draft', 'Jotling "Draft" already exists on 2025-01-05'],
  ])('refuses %s and changes nothing', async (_case, date, title, message) => {
    put('2025-01-01 Draft.md', '2025-01-01 Other.md', '2025-01-05 Draft.md');
    const before = onDisk().map((name) => readFileSync(join(notes, name), 'utf8'));
    await expect(
      new Notebook(notes).renameJotling({ date: '2025-01-01', title: 'Draft', ts: 0 }, date, title),
    ).rejects.toThrow(message);
    expect(onDisk().map((name) => readFileSync(join(notes, name), 'utf8'))).toEqual(before);
  });

  it('renames with the text kept and the old file gone', async () => {
    put('2025-01-01 Draft.md');
    await new Notebook(notes).renameJotling({ date: '2025-01-01', title: 'Draft', ts: 0 }, '2025-02-01', 'Final');
    expect(onDisk()).toEqual(['2025-02-01 Final.md']);
    expect(readFileSync(join(notes, '2025-02-01 Final.md'), 'utf8')).toBe('text of 2025-01-01 Draft.md');
  });

  it('changes only the letter case into one file under the new spelling', async () => {
    put('2025-01-01 Draft.md');
    const renamed = await new Notebook(notes).renameJotling({ date: '2025-01-01', title: 'Draft', ts: 0 }, '2025-01-01', 'draft');
    expect(renamed.title).toBe('draft');
    expect(onDisk()).toEqual(['2025-01-01 draft.md']);
    expect(readFileSync(join(notes, '2025-01-01 draft.md'), 'utf8')).toBe('text of 2025-01-01 Draft.md');
  });
});
