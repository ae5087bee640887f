import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { mkdir, readdir, readFile, symlink, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { launchApp, removeHome, waitFor } from './harness.mjs';
import { scriptBundle } from '../support/bundle.mjs';

const script = await scriptBundle('tests/support/storage-e2e-entry.ts');

// The storage modules, built from their sources as the program ships them, loaded into the page.
async function launchWithStorage(home) {
  const app = await launchApp({ home });
  await app.session.execute(`${script}\nwindow.JotlingsBundle = JotlingsBundle; return true;`);
  return app;
}

async function storedSettings(home) {
  const configHome = join(home, '.config');
  for (const folder of await readdir(configHome)) {
    const text = await readFile(join(configHome, folder, 'config.json'), 'utf8').catch(() => null);
    if (text !== null) return JSON.parse(text);
  }
  return {};
}

describe('note storage in the program', () => {
  let app;
  let notes;
  before(async () => {
    app = await launchWithStorage();
    notes = join(app.home, 'Notes');
    await mkdir(join(notes, '2025-01-03 Folder.md'), { recursive: true });
    await writeFile(join(notes, '2025-01-01 Bom.md'), Buffer.from([0xef, 0xbb, 0xbf, 0x68, 0xc3, 0xa9, 0xff]));
    await writeFile(join(notes, '2025-01-02 Untitled.md'), '');
    await symlink(join(notes, '2025-01-01 Bom.md'), join(notes, '2025-01-04 Link.md'));
  });
  after(async () => {
    await app.close();
    await removeHome(app.home);
  });

  it('loads, reads, creates and renames notes through the page bridge', async () => {
    const result = await app.evaluate(
      `const [folder] = args;
       const { Notebook, getStorage } = window.JotlingsBundle;
       await getStorage();
       const notebook = new Notebook(folder);
       const loaded = (await notebook.loadJotlings()).map((note) => note.date + '|' + note.title).sort();
       const bom = await notebook.readJotling({ date: '2025-01-01', title: 'Bom' });
       const created = await notebook.createJotling(new Date(2025, 0, 2, 12));
       await notebook.writeJotling(created, 'ünïcode ✓ 𝄞');
       const renamed = await notebook.renameJotling(created, '2025-01-05', 'Odd | name');
       const collision = await notebook.renameJotling(renamed, '2025-01-02', 'Untitled').catch((error) => error.message);
       return { loaded, bom, created: created.title, renamed: renamed.title, collision, name: notebook.name };`,
      notes,
    );
    assert.deepEqual(result.loaded, ['2025-01-01|Bom', '2025-01-02|Untitled']);
    assert.equal(result.bom, 'hé\ufffd');
    assert.equal(result.created, 'Untitled 1');
    assert.equal(result.renamed, 'Odd | name');
    assert.equal(result.collision, 'Jotling "Untitled" already exists on 2025-01-02');
    assert.equal(result.name, 'Notes');
    assert.equal(await readFile(join(notes, '2025-01-05 Odd | name.md'), 'utf8'), 'ünïcode ✓ 𝄞');
  });

  it('keeps settings in "config.json" across a restart', async () => {
    await app.evaluate(
      `const { getConfig, addRecentFolder, setLeftPanelWidth } = window.JotlingsBundle;
       await getConfig();
       await addRecentFolder({ name: 'Notes', path: args[0], lastOpened: 1 });
       await setLeftPanelWidth(333);`,
      notes,
    );
    // The store writes the file shortly after the last change; the next start reads it.
    await waitFor(async () => (await storedSettings(app.home)).leftPanelWidth === 333, { what: 'config.json' });
    await app.close();
    app = await launchWithStorage(app.home);
    const settings = await app.evaluate(
      `const { getRecentFolders, getLastFolderPath, getLeftPanelWidth } = window.JotlingsBundle;
       return { recent: await getRecentFolders(), last: await getLastFolderPath(), width: await getLeftPanelWidth() };`,
    );
    assert.deepEqual(settings, {
      recent: [{ name: 'Notes', path: notes, lastOpened: 1 }],
      last: notes,
      width: 333,
    });
  });
});
