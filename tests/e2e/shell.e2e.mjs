import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import {
  APP_ROOT,
  freshHome,
  launchApp,
  removeHome,
  exitWithin,
  startProgram,
  typeKeysInto,
  waitFor,
  windowGeometry,
} from './harness.mjs';

// A HOME whose default browser only records the addresses it is asked to open.
async function homeWithRecordingBrowser() {
  const home = await freshHome();
  const applications = join(home, '.local/share/applications');
  await mkdir(applications, { recursive: true });
  await mkdir(join(home, '.config'), { recursive: true });
  await writeFile(
    join(applications, 'recording-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recording Browser\nExec=sh -c 'echo "$1" >> "${home}/opened.txt"' sh %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  );
  await writeFile(
    join(home, '.config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=recording-browser.desktop\nx-scheme-handler/https=recording-browser.desktop\n',
  );
  return home;
}
const PRODUCT_TITLE = 'Jotlings - A fast, local-first markdown editor';

describe('the product pages in the program', () => {
  let app;
  before(async () => {
    app = await launchApp({ home: await homeWithRecordingBrowser() });
  });
  after(async () => {
    await app.close();
    await removeHome(app.home);
  });

  it('opens on the product page', async () => {
    assert.equal(await app.session.url(), APP_ROOT);
    await waitFor(async () => (await app.session.title()) === PRODUCT_TITLE, { what: 'product title' });
    await app.screenshot('product-page');
  });

  it('"Open Web App" shows the application with its script from /app/assets/', async () => {
    await (await app.session.find('a.primary')).click();
    await app.waitForUrl((url) => url === `${APP_ROOT}app/`);
    await app.waitForSelector('#app .loading-screen .loading-spinner');
    assert.equal(await app.session.title(), 'Jotlings');
    const scripts = await app.session.execute(
      'return [...document.querySelectorAll("script[type=module]")].map((s) => s.src)',
    );
    assert.ok(scripts.length > 0 && scripts.every((src) => src.startsWith(`${APP_ROOT}app/assets/`)), scripts);
    await app.screenshot('app-loading-screen');
  });

  for (const page of ['privacy', 'support']) {
    it(`the ${page} page's back link returns to the product page`, async () => {
      await app.session.navigate(APP_ROOT);
      await (await app.session.find(`footer a[href="/${page}"]`)).click();
      await app.waitForUrl((url) => url === `${APP_ROOT}${page}`);
      await app.screenshot(`${page}-page`);
      await (await app.session.find('a.back')).click();
      await app.waitForUrl((url) => url === APP_ROOT);
      assert.equal(await app.session.title(), PRODUCT_TITLE);
    });
  }

  it('hands links that leave the app scheme to the system browser', async () => {
    await app.session.navigate(APP_ROOT);
    const link = await app.session.find('.platform[href^="https:"]');
    const address = await link.attribute('href');
    await link.click();
    const opened = await waitFor(() => readFile(join(app.home, 'opened.txt'), 'utf8').catch(() => ''), {
      what: 'the browser to be asked',
    });
    assert.equal(opened.trim(), address);
    assert.equal(await app.session.url(), APP_ROOT);
  });

  it('the website pages keep nothing in web storage and load no scripts', async () => {
    for (const path of ['', 'privacy', 'support', 'release-notes']) {
      await app.session.navigate(`${APP_ROOT}${path}`);
      const found = await app.evaluate(`
        const databases = await indexedDB.databases();
        return { scripts: document.scripts.length, local: localStorage.length,
                 session: sessionStorage.length, databases: databases.length, cookies: document.cookie };`);
      assert.deepEqual(found, { scripts: 0, local: 0, session: 0, databases: 0, cookies: '' }, path);
    }
  });
});

describe('the program process', () => {
  const endings = [
    ['closing the window', (child) => typeKeysInto(child.pid, 'ctrl+w')],
    ['choosing Quit', (child) => typeKeysInto(child.pid, 'ctrl+q')],
    ['a termination signal', (child) => child.kill('SIGTERM')],
  ];
  for (const [how, end] of endings) {
    it(`ends with status 0 after ${how}, with the window state written`, async () => {
      const home = await freshHome();
      const program = startProgram({ home });
      try {
        const { geometry } = await windowGeometry(program.child.pid);
        assert.match(geometry, /Geometry: 1200x800/);
        await end(program.child);
        const { code } = await exitWithin(program);
        assert.equal(code, 0);
        const state = JSON.parse(await readFile(join(home, '.config/app.jotlings.desktop/.window-state.json'), 'utf8'));
        assert.ok(state.main, JSON.stringify(state));
      } finally {
        program.child.kill('SIGKILL');
        await removeHome(home);
      }
    });
  }

  it('without a display exits with status 101 and says why', async () => {
    const home = await freshHome();
    const env = { ...process.env, HOME: home };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const { exited } = startProgram({ env });
    const { code, stderr } = await exited;
    assert.equal(code, 101);
    assert.match(stderr, /^error while running desktop application: /);
    await removeHome(home);
  });
});
