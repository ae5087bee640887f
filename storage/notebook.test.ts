import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeDirectoryHandle } from '../tests/support/fake-directory-handle';
import type { DirectoryHandle } from './backends/storage-backend';
import { Notebook } from './notebook';
import { getStorage } from './storage';

const DAY = new Date(2025, 2, 9, 10, 0);
const TODAY = '2025-03-09';

function folderWith(names: string[], options: { caseInsensitive?: boolean } = {}): FakeDirectoryHandle {
  const folder = new FakeDirectoryHandle('Notes', options);
  for (const name of names) folder.put(name, `text of ${name}`, 1);
  return folder;
}

function untitledNames(count: number, date = TODAY): string[] {
  return Array.from({ length: count }, (_, index) => `${date} Untitled${index ? ` ${index}` : ''}.md`);
}

beforeAll(async () => {
  // Outside a page the browser backend is selected; the in-memory handle stands in for the folder.
  await getStorage();
});

beforeEach(() => {
  vi.restoreAllMocks();
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('loadJotlings', () => {
  it('keeps note names in listing order and skips the rest', async () => {
    const folder = folderWith(['2025-01-02 B.md', 'readme.md', '2025-01-01\tA.md', '2025-01-01 C.txt']);
    const notebook = new Notebook(folder);
    expect(await notebook.loadJotlings()).toEqual([
      { date: '2025-01-02', title: 'B', ts: 1 },
      { date: '2025-01-01', title: 'A', ts: 1 },
    ]);
    expect(console.log).toHaveBeenCalledWith('[Notebook] loadJotlings called for:', folder);
    expect(console.log).toHaveBeenCalledWith('[Notebook] listFiles returned', 3, 'files');
  });

  it('loads an empty folder as an empty list', async () => {
    expect(await new Notebook(folderWith([])).loadJotlings()).toEqual([]);
  });

  it.each([
    ['an error', new Error('folder removed'), 'folder removed'],
    ['a plain message text', 'failed to read directory at path: /x with error: gone', 'failed to read directory at path: /x with error: gone'],
  ])('raises a failure thrown as %s as an error with its message', async (_case, thrown, message) => {
    const broken: DirectoryHandle = {
      ...folderWith([]),
      kind: 'directory',
      name: 'Broken',
      getFileHandle: vi.fn(),
      removeEntry: vi.fn(),
      values: () => ({
        [Symbol.asyncIterator]: () => ({ next: () => Promise.reject(thrown) }),
      }),
    };
    const failure = await new Notebook(broken).loadJotlings().catch((caught: unknown) => caught);
    expect(failure).toEqual(new Error(message));
    expect(console.error).toHaveBeenCalledWith('[Notebook] loadJotlings error:', message, thrown);
  });
});

describe('note files', () => {
  it('addresses a note by its recomputed name, whatever name it was listed under', async () => {
    const folder = folderWith(['2025-01-01  A.md']);
    const notebook = new Notebook(folder);
    const [listed] = await notebook.loadJotlings();
    expect(await notebook.jotlingExists(listed)).toBe(false);
    await notebook.writeJotling(listed, 'new');
    expect(folder.names()).toEqual(['2025-01-01  A.md', '2025-01-01 A.md']);
    expect(await notebook.readJotling(listed)).toBe('new');
    await notebook.deleteJotling(listed);
    expect(folder.names()).toEqual(['2025-01-01  A.md']);
  });

  it('names the notebook after its folder', () => {
    expect(new Notebook(folderWith([])).name).toBe('Notes');
  });
});

describe('createJotling', () => {
  it.each([
    ['an empty folder', 'Untitled', []],
    ['Untitled and Untitled 1 taken', 'Untitled 2', untitledNames(2)],
    ['only Untitled 1 taken', 'Untitled', [`${TODAY} Untitled 1.md`]],
    ['a gap at Untitled 3', 'Untitled 3', [...untitledNames(3), `${TODAY} Untitled 4.md`]],
    ['forty taken, across several probe batches', 'Untitled 40', untitledNames(40)],
    ['Untitled taken on another day', 'Untitled', untitledNames(3, '2025-03-08')],
  ])('in %s picks %s', async (_case, title, names) => {
    const folder = folderWith(names);
    const created = await new Notebook(folder).createJotling(DAY);
    expect(created).toMatchObject({ date: TODAY, title });
    expect(folder.bytes(`${TODAY} ${title}.md`)).toEqual(new Uint8Array());
  });

  it('counts a lower-case untitled as taken where the file system ignores case', async () => {
    const folder = folderWith([`${TODAY} untitled.md`], { caseInsensitive: true });
    expect((await new Notebook(folder).createJotling(DAY)).title).toBe('Untitled 1');
  });

  it('stamps the new note with the moment of creation and dates it by the local day', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(123_456);
    const created = await new Notebook(folderWith([])).createJotling(new Date(2025, 0, 1, 23, 59));
    expect(created).toEqual({ date: '2025-01-01', title: 'Untitled', ts: 123_456 });
  });

  it('gives creations started together different titles', async () => {
    const folder = folderWith([]);
    const titles = await Promise.all([1, 2, 3].map(() => new Notebook(folder).createJotling(DAY)));
    expect(titles.map((created) => created.title)).toEqual(['Untitled', 'Untitled 1', 'Untitled 2']);
  });

  it('keeps creating after a failed creation', async () => {
    const folder = folderWith([]);
    const lookUp = folder.getFileHandle.bind(folder);
    let failed = false;
    vi.spyOn(folder, 'getFileHandle').mockImplementation(async (name, options) => {
      if (options?.create && !failed) {
        failed = true;
        throw new Error('disk error');
      }
      return lookUp(name, options);
    });
    await expect(new Notebook(folder).createJotling(DAY)).rejects.toThrow('disk error');
    expect((await new Notebook(folder).createJotling(DAY)).title).toBe('Untitled');
  });
});

describe('renameJotling', () => {
  const old = { date: '2025-01-01', title: 'Draft', ts: 1 };
  const oldName = '2025-01-01 Draft.md';

  it('moves the text to the new name, stamps the rename and removes the old file', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(5_000);
    const folder = folderWith([oldName]);
    const renamed = await new Notebook(folder).renameJotling(old, '2025-02-02', 'Final');
    expect(renamed).toEqual({ date: '2025-02-02', title: 'Final', ts: 5_000 });
    expect(folder.names()).toEqual(['2025-02-02 Final.md']);
    expect(new TextDecoder().decode(folder.bytes('2025-02-02 Final.md'))).toBe(`text of ${oldName}`);
  });

  it.each([
    ['a title taken on the same day', '2025-01-01', 'Other', 'Jotling "Other" already exists on 2025-01-01'],
    ['a day on which the title is taken', '2025-01-05', 'Draft', 'Jotling "Draft" already exists on 2025-01-05'],
  ])('refuses %s and changes nothing', async (_case, date, title, message) => {
    const names = [oldName, '2025-01-01 Other.md', '2025-01-05 Draft.md'];
    const folder = folderWith(names);
    await expect(new Notebook(folder).renameJotling(old, date, title)).rejects.toThrow(message);
    expect(folder.names()).toEqual(names);
    expect(new TextDecoder().decode(folder.bytes(`${date} ${title}.md`))).toBe(`text of ${date} ${title}.md`);
  });

  it.each([
    ['an empty title', '2025-01-01', ''],
    ['a title of spaces only', '2025-01-01', '   '],
    ['a title starting with a space', '2025-01-01', ' Draft'],
    ['a line break in the title', '2025-01-01', 'a\nb'],
    ['a slash in the title', '2025-01-01', 'a/b'],
    ['a date that is not YYYY-MM-DD', '2025-1-01', 'Draft'],
    ['an empty date', '', 'Draft'],
  ])('refuses %s, which would hide the note, and keeps the old file', async (_case, date, title) => {
    const folder = folderWith([oldName]);
    await expect(new Notebook(folder).renameJotling(old, date, title)).rejects.toThrow(
      `Invalid name for a jotling: "${title}" on ${date}`,
    );
    expect(folder.names()).toEqual([oldName]);
  });

  it('writes nothing when the old note cannot be read', async () => {
    const folder = folderWith([]);
    await expect(new Notebook(folder).renameJotling(old, '2025-01-01', 'New')).rejects.toMatchObject({
      name: 'NotFoundError',
    });
    expect(folder.names()).toEqual([]);
  });

  it('leaves both files when the old one cannot be removed', async () => {
    const folder = folderWith([oldName]);
    vi.spyOn(folder, 'removeEntry').mockRejectedValueOnce(new Error('busy'));
    await expect(new Notebook(folder).renameJotling(old, '2025-01-01', 'New')).rejects.toThrow('busy');
    expect(folder.names()).toEqual([oldName, '2025-01-01 New.md']);
  });

  describe('changing only letter case', () => {
    it.each([
      ['case-sensitive', false],
      ['case-insensitive', true],
    ])('on a %s file system leaves one file under the new spelling with the text', async (_case, caseInsensitive) => {
      const folder = folderWith([oldName, '2025-01-01 Other.md'], { caseInsensitive });
      const renamed = await new Notebook(folder).renameJotling(old, '2025-01-01', 'DRAFT');
      expect(renamed.title).toBe('DRAFT');
      expect(folder.names().sort()).toEqual(['2025-01-01 DRAFT.md', '2025-01-01 Other.md']);
      expect(new TextDecoder().decode(folder.bytes('2025-01-01 DRAFT.md'))).toBe(`text of ${oldName}`);
    });

    it('never overwrites a separate note that already has the new spelling', async () => {
      const folder = folderWith([oldName, '2025-01-01 draft.md']);
      await expect(new Notebook(folder).renameJotling(old, '2025-01-01', 'draft')).rejects.toThrow(
        'Jotling "draft" already exists on 2025-01-01',
      );
      expect(new TextDecoder().decode(folder.bytes('2025-01-01 draft.md'))).toBe('text of 2025-01-01 draft.md');
      expect(folder.names()).toEqual([oldName, '2025-01-01 draft.md']);
    });

    it('keeps an unchanged name as it is', async () => {
      const folder = folderWith([oldName]);
      const renamed = await new Notebook(folder).renameJotling(old, '2025-01-01', 'Draft');
      expect(renamed).toMatchObject({ date: '2025-01-01', title: 'Draft' });
      expect(folder.names()).toEqual([oldName]);
      expect(new TextDecoder().decode(folder.bytes(oldName))).toBe(`text of ${oldName}`);
    });
  });
});
