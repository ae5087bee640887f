import 'fake-indexeddb/auto';
import { mkdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { get } from 'svelte/store';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Notebook } from '../../storage/notebook';
import { getStorage } from '../../storage/storage';
import { BridgeHost } from '../../tests/support/bridge-host';
import * as state from '../state';
import { autoSave } from './auto-save';
import { resetKnownModTimes } from './known-mod-times';
import { resync } from './resync';

// The same routines over the desktop shell's real file services: times come from the file
// system and failures carry the shell's own messages.
let host: BridgeHost;
let folder: string;
const MINUTE = 60_000;
const START = Date.UTC(2025, 1, 1, 12, 0);

function writeNote(title: string, text: string, modifiedAt: number): void {
  const path = join(folder, `2025-02-01 ${title}.md`);
  writeFileSync(path, text);
  utimesSync(path, modifiedAt / 1000, modifiedAt / 1000);
}

const titles = () => get(state.jotlings).map((jotling) => jotling.title).sort();

beforeEach(async () => {
  host = BridgeHost.start();
  host.installInPage();
  folder = join(host.home, 'Notes');
  mkdirSync(folder);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  await getStorage();
  writeNote('Alpha', 'alpha', START);
  writeNote('Beta', 'beta', START + MINUTE);

  const listed = await new Notebook(folder).loadJotlings();
  state.searchIndex.clear();
  state.currentFolder.set(folder);
  state.folderName.set('Notes');
  state.folderError.set(null);
  state.jotlings.set(listed);
  state.jotlingContents.set(new Map([['2025-02-01|Alpha', 'alpha'], ['2025-02-01|Beta', 'beta']]));
  state.editingJotlingId.set(null);
  state.isDirty.set(false);
  resetKnownModTimes(listed);
});

afterEach(async () => {
  vi.restoreAllMocks();
  await host.dispose();
});

describe('resync over the desktop shell', () => {
  it('takes a newer file time for a change and an older copy for none', async () => {
    writeNote('Alpha', 'edited elsewhere', START + 10 * MINUTE);
    writeNote('Beta', 'older copy', START);
    const result = await resync();
    expect(result.changed.map((jotling) => jotling.title)).toEqual(['Alpha']);
    expect(get(state.jotlingContents).get('2025-02-01|Alpha')).toBe('edited elsewhere');
    expect(get(state.jotlingContents).get('2025-02-01|Beta')).toBe('beta');
  });

  it('sees notes created and deleted by other programs', async () => {
    writeNote('Gamma', 'new', START + 2 * MINUTE);
    rmSync(join(folder, '2025-02-01 Beta.md'));
    const result = await resync();
    expect([result.added.map((j) => j.title), result.removed.map((j) => j.title)]).toEqual([['Gamma'], ['Beta']]);
    expect(titles()).toEqual(['Alpha', 'Gamma']);
  });

  it("reports a folder removed while open with the shell's message", async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    rmSync(folder, { recursive: true });
    await resync();
    expect(get(state.folderError)).toMatch(/^Unable to read folder\. \S/);
    expect(titles()).toEqual(['Alpha', 'Beta']);
  });

  it('does not re-read a note that autoSave just wrote', async () => {
    state.editingJotlingId.set(get(state.jotlings).find((jotling) => jotling.title === 'Alpha') ?? null);
    state.editorContent.set('saved as the window lost focus');
    state.isDirty.set(true);
    await autoSave();
    const invoke = vi.spyOn(host.bridge, 'invoke');
    const result = await resync();
    expect(result.changed).toEqual([]);
    const commands = invoke.mock.calls.map(([, command]) => command);
    expect(commands).toContain('read_dir');
    expect(commands).not.toContain('read_text_file');
  });
});
