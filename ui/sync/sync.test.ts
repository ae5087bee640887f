// @vitest-environment jsdom
import { get } from 'svelte/store';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshNoteFolder, type NoteFolder } from '../../search/test-support/note-folder';
import type { Jotling } from '../../storage/jotling';

let notes: NoteFolder;
let state: typeof import('../state');
let sync: {
  resync: typeof import('./resync').resync;
  autoSave: typeof import('./auto-save').autoSave;
  resolveConflict: typeof import('./conflict').resolveConflict;
  conflictStore: typeof import('./conflict').conflictStore;
  knownModTimes: typeof import('./known-mod-times').knownModTimes;
  installFocusTriggers: typeof import('./focus-triggers').installFocusTriggers;
};

const titles = (list: readonly Jotling[]) => list.map((jotling) => jotling.title).sort();
const key = (title: string) => `2025-02-01|${title}`;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2025-03-01T10:00:00Z'));
  vi.spyOn(console, 'log').mockImplementation(() => {});
  notes = await freshNoteFolder();
  state = await import('../state');
  const { resetKnownModTimes, knownModTimes } = await import('./known-mod-times');
  const { resync } = await import('./resync');
  const { autoSave } = await import('./auto-save');
  const { resolveConflict, conflictStore } = await import('./conflict');
  const { installFocusTriggers } = await import('./focus-triggers');
  sync = { resync, autoSave, resolveConflict, conflictStore, knownModTimes, installFocusTriggers };

  for (const title of ['Alpha', 'Beta', 'Gamma']) await writeLater(title, `${title} text`);
  const listed = await notes.list();
  state.currentFolder.set(notes.folder);
  state.folderName.set('Test Notes');
  state.jotlings.set(listed);
  state.jotlingContents.set(new Map(listed.map((jotling) => [state.getJotlingKey(jotling), `${jotling.title} text`])));
  for (const jotling of listed) state.updateSearchIndex(jotling, `${jotling.title} text`);
  resetKnownModTimes(listed);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Writes a note a second after the last write, as another program would. */
async function writeLater(title: string, text: string): Promise<void> {
  vi.advanceTimersByTime(1000);
  await notes.write('2025-02-01', title, text);
}

function entry(title: string): Jotling {
  const found = get(state.jotlings).find((jotling) => jotling.title === title);
  if (!found) throw new Error(`${title} is not listed`);
  return found;
}

function openEditor(title: string, text: string, dirty: boolean): void {
  state.editingJotlingId.set(entry(title));
  state.editorContent.set(text);
  state.isDirty.set(dirty);
}

/** Resolves once the conflict dialog is shown. */
function conflictShown(): Promise<void> {
  return vi.waitFor(() => expect(get(sync.conflictStore).show).toBe(true));
}

describe('resync finds what other programs did', () => {
  it('adds new notes, drops deleted ones with their search entry, and sees a rename as both', async () => {
    await writeLater('Delta', 'delta text');
    await notes.remove('2025-02-01', 'Beta');
    await notes.remove('2025-02-01', 'Gamma');
    await writeLater('Gamma renamed', 'Gamma text');

    const result = await sync.resync();

    expect(titles(result.added)).toEqual(['Delta', 'Gamma renamed']);
    expect(titles(result.removed)).toEqual(['Beta', 'Gamma']);
    expect(result.changed).toEqual([]);
    expect(titles(get(state.jotlings))).toEqual(['Alpha', 'Delta', 'Gamma renamed']);
    expect([...get(state.jotlingContents).keys()].sort()).toEqual([key('Alpha')]);
    expect(state.searchIndex.search('beta')).toEqual([]);
    expect(sync.knownModTimes.has(key('Beta'))).toBe(false);
    expect(sync.knownModTimes.get(key('Delta'))).toBe(entry('Delta').ts);
  });

  it('loads a changed note silently, into the editor too when it has no unsaved edits', async () => {
    openEditor('Alpha', 'Alpha text', false);
    await writeLater('Alpha', 'changed on another device');

    const result = await sync.resync();

    expect(titles(result.changed)).toEqual(['Alpha']);
    expect(get(state.editorContent)).toBe('changed on another device');
    expect(get(state.jotlingContents).get(key('Alpha'))).toBe('changed on another device');
    expect(state.searchIndex.search('device')).toHaveLength(1);
    expect(get(sync.conflictStore).show).toBe(false);
  });

  it('does not take a copy with an older time for a change', async () => {
    vi.setSystemTime(new Date('2025-01-01T00:00:00Z'));
    await notes.write('2025-02-01', 'Beta', 'an older copy');
    expect((await sync.resync()).changed).toEqual([]);
    expect(get(state.jotlingContents).get(key('Beta'))).toBe('Beta text');
  });

  it('reads again at every resync a note whose time cannot be read', async () => {
    const files = localStorage.getItem('jotlings-ls-files') ?? '{}';
    const meta = JSON.parse(localStorage.getItem('jotlings-ls-meta') ?? '{}') as Record<string, unknown>;
    delete meta['2025-02-01 Beta.md'];
    notes.backend.clear();
    localStorage.setItem('jotlings-ls-files', files);
    localStorage.setItem('jotlings-ls-meta', JSON.stringify(meta));

    for (let round = 0; round < 2; round += 1) {
      vi.advanceTimersByTime(1000);
      expect(titles((await sync.resync()).changed)).toEqual(['Beta']);
    }
  });
});

describe('a change that meets unsaved edits', () => {
  it.each([
    ['disk', 'on disk', false],
    ['local', 'my edits', true],
  ] as const)('answered %s leaves the editor with %j, unsaved: %s', async (choice, editorText, dirty) => {
    openEditor('Alpha', 'my edits', true);
    await writeLater('Alpha', 'on disk');

    const resyncing = sync.resync();
    await conflictShown();
    expect(get(sync.conflictStore)).toEqual({
      show: true,
      sid: expect.objectContaining({ title: 'Alpha' }),
      diskContent: 'on disk',
      localContent: 'my edits',
      filename: '2025-02-01 Alpha.md',
    });
    sync.resolveConflict(choice);
    await resyncing;

    expect(get(state.editorContent)).toBe(editorText);
    expect(get(state.isDirty)).toBe(dirty);
    expect(state.searchIndex.search('disk')).toHaveLength(choice === 'disk' ? 1 : 0);
    expect(get(sync.conflictStore).show).toBe(false);
    expect((await sync.resync()).changed).toEqual([]);
  });

  it('typed while the disk text was being read is not overwritten without asking', async () => {
    openEditor('Alpha', 'Alpha text', false);
    await writeLater('Alpha', 'on disk');
    const readFile = notes.backend.readFile.bind(notes.backend);
    vi.spyOn(notes.backend, 'readFile').mockImplementation(async (folder, name) => {
      const text = await readFile(folder, name);
      state.editorContent.set('typed meanwhile');
      state.isDirty.set(true);
      return text;
    });

    const resyncing = sync.resync();
    await conflictShown();
    sync.resolveConflict('local');
    await resyncing;
    expect(get(state.editorContent)).toBe('typed meanwhile');
  });
});

it('closes the editor and drops its unsaved text when its note is deleted on disk', async () => {
  openEditor('Beta', 'unsaved', true);
  await notes.remove('2025-02-01', 'Beta');
  await sync.resync();
  expect(get(state.editingJotlingId)).toBeNull();
  expect(get(state.isDirty)).toBe(false);
  expect(get(sync.conflictStore).show).toBe(false);
});

describe('what the app does while a resync waits is kept', () => {
  it('a note created during the listing', async () => {
    const listFiles = notes.backend.listFiles.bind(notes.backend);
    vi.spyOn(notes.backend, 'listFiles').mockImplementationOnce(async (folder) => {
      const listing = await listFiles(folder);
      const created = await notes.notebook.createJotling();
      state.jotlings.update((list) => [...list, created]);
      return listing;
    });
    await sync.resync();
    expect(titles(get(state.jotlings))).toEqual(['Alpha', 'Beta', 'Gamma', 'Untitled']);
  });

  it('a note created and an editor save made while the conflict dialog is open', async () => {
    openEditor('Alpha', 'my edits', true);
    await writeLater('Alpha', 'on disk');
    await writeLater('Gamma', 'gamma on disk');

    const resyncing = sync.resync();
    await conflictShown();
    const created = await notes.notebook.createJotling();
    state.jotlings.update((list) => [...list, created]);
    vi.advanceTimersByTime(1000);
    const saved = { ...entry('Beta'), ts: Date.now() };
    state.jotlings.update((list) => list.map((jotling) => (jotling.title === 'Beta' ? saved : jotling)));
    state.jotlingContents.update((contents) => new Map(contents).set(key('Beta'), 'saved by the editor'));
    sync.resolveConflict('local');
    await resyncing;

    expect(titles(get(state.jotlings))).toEqual(['Alpha', 'Beta', 'Gamma', 'Untitled']);
    expect(get(state.jotlingContents).get(key('Beta'))).toBe('saved by the editor');
    expect(get(state.jotlingContents).get(key('Gamma'))).toBe('gamma on disk');
  });

  it('an editor save of a changed note made while its disk text was read', async () => {
    openEditor('Gamma', 'Gamma text', false);
    await writeLater('Gamma', 'gamma on disk');
    const readFile = notes.backend.readFile.bind(notes.backend);
    vi.spyOn(notes.backend, 'readFile').mockImplementationOnce(async (folder, name) => {
      const text = await readFile(folder, name);
      vi.advanceTimersByTime(1000);
      const saved = { ...entry('Gamma'), ts: Date.now() };
      state.jotlings.update((list) => list.map((jotling) => (jotling.title === 'Gamma' ? saved : jotling)));
      state.jotlingContents.update((contents) => new Map(contents).set(key('Gamma'), 'saved by the editor'));
      state.editorContent.set('saved by the editor');
      return text;
    });

    await sync.resync();
    expect(get(state.editorContent)).toBe('saved by the editor');
    expect(get(state.jotlingContents).get(key('Gamma'))).toBe('saved by the editor');
    expect(entry('Gamma').ts).toBe(Date.now());
  });
});

describe('resync failures', () => {
  it.each([
    ['with a folder name shown, the error is set', 'Test Notes', 'Unable to read folder. Invalid folder handle for LocalStorage backend'],
    ['without a folder name, nothing is shown', '', null],
  ])('%s', async (_case, name, expected) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    state.folderName.set(name);
    state.currentFolder.set('localstorage://gone');
    await sync.resync();
    expect(get(state.folderError)).toBe(expected);
    expect(console.error).toHaveBeenCalledWith('[Sync] Failed to resync:', expect.any(Error));
  });

  it('of a changed note that cannot be read publish nothing', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await writeLater('Delta', 'new');
    await writeLater('Alpha', 'changed');
    vi.spyOn(notes.backend, 'readFile').mockRejectedValue(new Error('Permission denied'));
    const result = await sync.resync();
    expect(titles(result.added)).toEqual(['Delta']);
    expect(titles(get(state.jotlings))).toEqual(['Alpha', 'Beta', 'Gamma']);
    expect(get(state.folderError)).toBe('Unable to read folder. Permission denied');
  });

  it('returns nothing without an open folder', async () => {
    state.currentFolder.set(null);
    expect(await sync.resync()).toEqual({ added: [], removed: [], changed: [] });
  });
});

describe('autoSave', () => {
  it('writes unsaved edits, which the next resync does not take for a change', async () => {
    openEditor('Alpha', 'saved on blur', true);
    vi.advanceTimersByTime(5000);
    await sync.autoSave();

    expect(await notes.notebook.readJotling(entry('Alpha'))).toBe('saved on blur');
    expect(get(state.isDirty)).toBe(false);
    expect(entry('Alpha').ts).toBe(Date.now());
    expect(get(state.jotlingContents).get(key('Alpha'))).toBe('saved on blur');
    expect(state.searchIndex.search('blur')).toHaveLength(1);
    const readFile = vi.spyOn(notes.backend, 'readFile');
    expect((await sync.resync()).changed).toEqual([]);
    expect(readFile).not.toHaveBeenCalled();
  });

  it('keeps text typed during the write unsaved', async () => {
    openEditor('Alpha', 'first', true);
    const writeFile = notes.backend.writeFile.bind(notes.backend);
    vi.spyOn(notes.backend, 'writeFile').mockImplementationOnce(async (folder, name, text) => {
      await writeFile(folder, name, text);
      state.editorContent.set('first and more');
    });
    await sync.autoSave();
    expect(get(state.isDirty)).toBe(true);
    expect(get(state.jotlingContents).get(key('Alpha'))).toBe('first');
  });

  it.each([
    ['no unsaved changes', () => openEditor('Alpha', 'x', false)],
    ['no note open', () => state.isDirty.set(true)],
  ])('does nothing with %s', async (_case, setUp) => {
    const writeFile = vi.spyOn(notes.backend, 'writeFile');
    setUp();
    await sync.autoSave();
    expect(writeFile).not.toHaveBeenCalled();
  });

  it('logs a failed write and leaves the note unsaved', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openEditor('Alpha', 'edits', true);
    state.currentFolder.set('localstorage://gone');
    await sync.autoSave();
    expect(console.error).toHaveBeenCalledWith('[Sync] Failed to auto-save:', expect.any(Error));
    expect(get(state.isDirty)).toBe(true);
  });
});

describe('window focus triggers', () => {
  it('start no second resync while a conflict prompt holds the first, and stop when removed', async () => {
    const remove = sync.installFocusTriggers(window);
    const listFiles = vi.spyOn(notes.backend, 'listFiles');
    openEditor('Alpha', 'my edits', true);
    await writeLater('Alpha', 'on disk');
    const writtenAt = Date.now();

    window.dispatchEvent(new FocusEvent('focus'));
    await conflictShown();
    window.dispatchEvent(new FocusEvent('focus'));
    expect(listFiles).toHaveBeenCalledTimes(1);
    sync.resolveConflict('local');
    await vi.waitFor(() => expect(get(state.jotlings).find((jotling) => jotling.title === 'Alpha')?.ts).toBe(writtenAt));

    window.dispatchEvent(new FocusEvent('focus'));
    await vi.waitFor(() => expect(listFiles).toHaveBeenCalledTimes(2));
    remove();
    window.dispatchEvent(new FocusEvent('focus'));
    expect(listFiles).toHaveBeenCalledTimes(2);
  });

  it('write the edited note when the window loses focus', async () => {
    const remove = sync.installFocusTriggers(window);
    openEditor('Beta', 'written on blur', true);
    window.dispatchEvent(new FocusEvent('blur'));
    await vi.waitFor(() => expect(get(state.isDirty)).toBe(false));
    expect(await notes.notebook.readJotling(entry('Beta'))).toBe('written on blur');
    remove();
  });
});
