import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, stat, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import {
  APP_ROOT,
  findWindow,
  launchApp,
  removeHome,
  sleep,
  typeKeysInto,
  waitFor,
  windowGeometry,
} from './harness.mjs';

const run = promisify(execFile);

// Calls window.__JOTLINGS__.invoke in the page; raw bytes travel as base64 in
// both directions so the test can compare them exactly.
function bridgeCall(app, group, command, args) {
  return app.evaluate(
    `const [group, command, named] = args;
     const value = await window.__JOTLINGS__.invoke(group, command, named);
     return value instanceof ArrayBuffer
       ? { bytes: btoa(String.fromCharCode(...new Uint8Array(value))) }
       : { value };`,
    group,
    command,
    args,
  );
}

async function bridgeError(app, group, command, args) {
  return app.evaluate(
    `try { await window.__JOTLINGS__.invoke(args[0], args[1], args[2]); return { resolved: true }; }
     catch (error) { return { type: typeof error, text: error }; }`,
    group,
    command,
    args,
  );
}

function writeBytes(app, path, base64) {
  return app.evaluate(
    `const bytes = Uint8Array.from(atob(args[1]), (c) => c.charCodeAt(0));
     return await window.__JOTLINGS__.invoke('fs', 'write_text_file', bytes,
       { headers: { path: encodeURIComponent(args[0]), options: '{}' } });`,
    path,
    base64,
  );
}

// The program started by the WebDriver for this app (a child of the driver).
async function programPid(app) {
  const { stdout } = await run('pgrep', ['-P', String(app.driver.pid)]);
  return Number(stdout.trim().split('\n')[0]);
}

describe('the command bridge in the program', () => {
  let app;
  let notes;
  before(async () => {
    app = await launchApp();
    notes = join(app.home, 'notes');
    await mkdir(notes, { recursive: true });
  });
  after(async () => {
    await app.close();
    await removeHome(app.home);
  });

  it('answers each file command the interface uses', async () => {
    await writeFile(join(notes, '2024-05-01 Old.md'), Buffer.from([0xef, 0xbb, 0xbf, 0x68, 0xff, 0x0a]));
    await mkdir(join(notes, 'sub'));
    await symlink(join(notes, '2024-05-01 Old.md'), join(notes, 'link.md'));

    const { value: entries } = await bridgeCall(app, 'fs', 'read_dir', { path: notes });
    const byName = Object.fromEntries(entries.map((entry) => [entry.name, entry]));
    assert.deepEqual(Object.keys(byName).sort(), ['2024-05-01 Old.md', 'link.md', 'sub']);
    assert.equal(byName['2024-05-01 Old.md'].isFile, true);
    assert.equal(byName['link.md'].isSymlink, true);
    assert.equal(byName['link.md'].isFile, false);
    assert.equal(byName.sub.isDirectory, true);
    assert.equal(byName['2024-05-01 Old.md'].mtime, Math.floor((await stat(join(notes, '2024-05-01 Old.md'))).mtimeMs));

    const { bytes } = await bridgeCall(app, 'fs', 'read_text_file', { path: join(notes, '2024-05-01 Old.md') });
    assert.equal(bytes, Buffer.from([0xef, 0xbb, 0xbf, 0x68, 0xff, 0x0a]).toString('base64'), 'bytes untouched');

    const { value: info } = await bridgeCall(app, 'fs', 'stat', { path: join(notes, 'link.md') });
    assert.equal(info.isFile, true);
    assert.equal(info.size, 6);

    const created = join(notes, '2024-05-02 Été | new.md');
    assert.equal(await writeBytes(app, created, Buffer.from('x'.repeat(5000)).toString('base64')), null);
    assert.equal(await writeBytes(app, created, Buffer.from('short').toString('base64')), null);
    assert.equal(await readFile(created, 'utf8'), 'short', 'a longer old content is replaced whole');

    assert.deepEqual(await bridgeCall(app, 'fs', 'exists', { path: created }), { value: true });
    assert.deepEqual(await bridgeCall(app, 'fs', 'remove', { path: created }), { value: null });
    assert.deepEqual(await bridgeCall(app, 'fs', 'exists', { path: created }), { value: false });
  });

  it('rejects with plain message texts', async () => {
    const cases = [
      [['window-state', 'restore_state', {}], 'Command window-state|restore_state not allowed by ACL'],
      [['tray', 'new', {}], 'Command tray|new not found'],
      [['fs', 'exists', { path: join(notes, '.hidden.md') }], `forbidden path: ${join(notes, '.hidden.md')}`],
      [['fs', 'read_text_file', { path: '/etc/passwd' }], 'forbidden path: /etc/passwd'],
      [['fs', 'read_dir', { path: join(notes, 'gone') }],
        `failed to read directory at path: ${join(notes, 'gone')} with error: No such file or directory`],
      [['fs', 'read_dir', {}], 'missing required argument `path`'],
    ];
    for (const [call, text] of cases) {
      assert.deepEqual(await bridgeError(app, ...call), { type: 'string', text }, call.join(' '));
    }
    const traversal = await bridgeError(app, 'fs', 'stat', { path: `${notes}/../notes` });
    assert.match(traversal.text, /cannot traverse directory, rewrite the path without the use of `\.\.\/`$/);
  });

  it('answers many requests in flight, each with its own answer', async () => {
    const answers = await app.evaluate(
      `const calls = [];
       for (let i = 0; i < 200; i++) calls.push(window.__JOTLINGS__.invoke('fs', 'exists', { path: args[0] + (i % 2 ? '' : '/missing') }));
       return await Promise.all(calls);`,
      notes,
    );
    assert.deepEqual(answers, Array.from({ length: 200 }, (_, i) => i % 2 === 1));
  });

  it('writes config.json about 100 ms after the last store change', async () => {
    const config = join(app.home, '.config/app.jotlings.desktop/config.json');
    const written = await app.evaluate(
      `const b = window.__JOTLINGS__;
       const rid = await b.invoke('store', 'load', { path: 'config.json', options: { autoSave: true, defaults: {} } });
       await b.invoke('store', 'set', { rid, key: 'leftPanelWidth', value: 320 });
       await b.invoke('store', 'set', { rid, key: 'lastFolderPath', value: args[0] });
       return await b.invoke('store', 'get', { rid, key: 'lastFolderPath' });`,
      notes,
    );
    assert.deepEqual(written, [notes, true]);
    const text = await waitFor(() => readFile(config, 'utf8').catch(() => ''), { what: 'config.json' });
    assert.deepEqual(JSON.parse(text), { leftPanelWidth: 320, lastFolderPath: notes });
    assert.match(text, /^\{\n {2}"/);
  });
});

describe('the folder dialog', () => {
  let app;
  let outside;
  before(async () => {
    app = await launchApp();
    outside = await mkdtemp(join(tmpdir(), 'jotlings-outside-'));
    await mkdir(join(outside, 'sub'));
    await writeFile(join(outside, 'sub/deep.md'), 'deep');
    await writeFile(join(outside, '2024-01-01 Outside.md'), 'outside');
  });
  after(async () => {
    await app.close();
    await removeHome(app.home);
    await rm(outside, { recursive: true, force: true });
  });

  // Keys as a user types them into the focused dialog.
  async function press(dialog, ...keys) {
    await run('xdotool', ['windowfocus', '--sync', dialog]);
    await run('xdotool', ['key', ...keys]);
  }

  // Opens the dialog from the page without waiting; the answer is kept in the page.
  async function openDialog() {
    await app.session.execute(
      `window.__choice = window.__JOTLINGS__.invoke('dialog', 'open',
         { options: { directory: true, multiple: false, title: 'Select Notes Folder' } });`,
    );
    return findWindow({ title: 'Select Notes Folder' });
  }

  it('cancelled with Escape answers null and grants nothing', async () => {
    const dialog = await openDialog();
    await press(dialog, 'Escape');
    assert.equal(await app.evaluate('return await window.__choice;'), null);
    const denied = await bridgeError(app, 'fs', 'read_dir', { path: outside });
    assert.equal(denied.text, `forbidden path: ${outside}`);
  });

  // The location is typed as a user would: Ctrl+L, the path, Delete to drop
  // the chooser's inline completion, Return to choose.
  it('a folder typed into the chooser is answered and usable for this run, its subfolders not', async () => {
    const dialog = await openDialog();
    await app.screenshot('folder-dialog');
    await press(dialog, 'ctrl+l');
    await sleep(300);
    await run('xdotool', ['type', '--delay', '20', `${outside}/`]);
    await sleep(300);
    await press(dialog, 'Delete', 'Return');
    assert.equal(await app.evaluate('return await window.__choice;'), outside);

    const { value: entries } = await bridgeCall(app, 'fs', 'read_dir', { path: outside });
    assert.deepEqual(entries.map((entry) => entry.name).sort(), ['2024-01-01 Outside.md', 'sub']);
    const { bytes } = await bridgeCall(app, 'fs', 'read_text_file', { path: join(outside, '2024-01-01 Outside.md') });
    assert.equal(Buffer.from(bytes, 'base64').toString(), 'outside');
    const deep = await bridgeError(app, 'fs', 'read_text_file', { path: join(outside, 'sub/deep.md') });
    assert.equal(deep.text, `forbidden path: ${join(outside, 'sub/deep.md')}`);
  });
});

describe('saves that a crash interrupts', () => {
  it('never leave a truncated file (kill -9 while large files are written in a loop)', async () => {
    const big = { a: 'a'.repeat(3_000_000), b: 'b'.repeat(2_000_000) };
    for (let round = 0; round < 3; round++) {
      const app = await launchApp();
      const file = join(app.home, 'notes/2024-01-01 Big.md');
      try {
        await mkdir(join(app.home, 'notes'));
        await writeFile(file, big.a);
        await app.session.execute(
          `const [path, sizes] = arguments;
           const contents = sizes.map(([letter, size]) => new TextEncoder().encode(letter.repeat(size)));
           (async () => {
             for (let i = 0; ; i++) {
               await window.__JOTLINGS__.invoke('fs', 'write_text_file', contents[i % 2],
                 { headers: { path: encodeURIComponent(path) } });
               window.__writes = i + 1;
             }
           })();`,
          [file, [['b', big.b.length], ['a', big.a.length]]],
        );
        await waitFor(async () => (await app.session.execute('return window.__writes ?? 0')) >= 2 + round, {
          what: 'writes under way',
        });
        await sleep(37 * round);
        process.kill(await programPid(app), 'SIGKILL');
        const text = await readFile(file, 'utf8');
        assert.ok(text === big.a || text === big.b, `round ${round}: ${text.length} bytes of ${text[0]}`);
      } finally {
        await app.close();
        await removeHome(app.home);
      }
    }
  });
});

describe('settings and window state at exit', () => {
  it('Quit within the save delay still writes the store and the window state', async () => {
    const app = await launchApp();
    const folder = join(app.home, '.config/app.jotlings.desktop');
    try {
      await app.evaluate(
        `const b = window.__JOTLINGS__;
         const rid = await b.invoke('store', 'load', { path: 'config.json', options: { autoSave: 60000 } });
         await b.invoke('store', 'set', { rid, key: 'editorSize', value: { width: 640, height: 480 } });`,
      );
      const pid = await programPid(app);
      await typeKeysInto(pid, 'ctrl+q');
      await waitFor(async () => !(await run('kill', ['-0', String(pid)]).then(() => true, () => false)), {
        what: 'the program to end',
      });
      const config = JSON.parse(await readFile(join(folder, 'config.json'), 'utf8'));
      assert.deepEqual(config, { editorSize: { width: 640, height: 480 } });
      const state = JSON.parse(await readFile(join(folder, '.window-state.json'), 'utf8'));
      assert.equal(state.main.width, 1200);
      assert.equal(state.main.height, 800);
    } finally {
      await app.close();
      await removeHome(app.home);
    }
  });

  for (const [where, x, y, applied] of [
    ['on the screen', 120, 90, true],
    ['on no connected screen', 5000, 40, false],
  ]) {
    it(`a saved size is restored, and a position ${where} ${applied ? 'is' : 'is not'}`, async () => {
      const home = await mkdtemp(join(tmpdir(), 'jotlings-home-'));
      const folder = join(home, '.config/app.jotlings.desktop');
      await mkdir(folder, { recursive: true });
      const record = { width: 900, height: 650, x, y, prev_x: 0, prev_y: 0, maximized: false, visible: true,
        decorated: true, fullscreen: false };
      await writeFile(join(folder, '.window-state.json'), JSON.stringify({ main: record }));
      const app = await launchApp({ home });
      try {
        const { geometry: stdout } = await windowGeometry(await programPid(app));
        assert.match(stdout, /Geometry: 900x650/);
        const [, left, top] = stdout.match(/Position: (-?\d+),(-?\d+)/).map(Number);
        assert.equal(left === x && top === y, applied, stdout);
      } finally {
        await app.close();
        await removeHome(home);
      }
    });
  }

  it('shows the bridge only on the app pages', async () => {
    const app = await launchApp();
    try {
      await app.session.navigate(`${APP_ROOT}privacy`);
      assert.equal(await app.session.execute('return typeof window.__JOTLINGS__.invoke'), 'function');
      assert.equal(await app.session.execute('return window.__JOTLINGS__ === window.__JOTLINGS_INTERNALS__'), true);
      const inFrame = await app.evaluate(
        `const frame = document.createElement('iframe');
         frame.src = '/support';
         await new Promise((done) => { frame.onload = done; document.body.append(frame); });
         return typeof frame.contentWindow.__JOTLINGS__;`,
      );
      assert.equal(inFrame, 'undefined', 'nested frames get no bridge');
    } finally {
      await app.close();
      await removeHome(app.home);
    }
  });
});
