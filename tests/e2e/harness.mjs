// Runs the real program for end-to-end tests: a virtual display when there is
// none, WebKit's own WebDriver launching build/jotlings with a fresh HOME, and
// screenshots of every checked screen under build/e2e-screens/.

import { spawn, execFile } from 'node:child_process';
import { mkdtemp, mkdir, writeFile, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { Session } from './webdriver.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const PROGRAM = join(ROOT, 'build/jotlings');
export const SCREENS = join(ROOT, 'build/e2e-screens');
export const APP_ROOT = 'jotlings://localhost/';

const run = promisify(execFile);

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

export async function waitFor(check, { timeout = 10000, interval = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
    }
    await sleep(interval);
  }
}

// Starts Xvfb when the process has no display; the display lives as long as the process.
export async function ensureDisplay() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise((done, fail) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(text.trim());
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)));
  });
  xvfb.unref();
  process.on('exit', () => xvfb.kill());
  process.env.DISPLAY = `:${number}`;
  return process.env.DISPLAY;
}

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
    server.on('error', fail);
  });
}

export async function freshHome() {
  return mkdtemp(join(tmpdir(), 'jotlings-home-'));
}

// The environment of a program run: its own HOME, and the per-user folders
// derived from it rather than inherited from the test machine.
export function programEnvironment(home) {
  const env = { ...process.env, HOME: home };
  for (const name of ['XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_STATE_HOME']) delete env[name];
  return env;
}

export async function saveScreenshot(name, png) {
  await mkdir(SCREENS, { recursive: true });
  const path = join(SCREENS, `${name}.png`);
  await writeFile(path, png);
  return path;
}

export class RunningApp {
  constructor(driver, session, home) {
    this.driver = driver;
    this.session = session;
    this.home = home;
  }

  async screenshot(name) {
    return saveScreenshot(name, await this.session.screenshot());
  }

  async waitForUrl(predicate, what = 'the address') {
    return waitFor(async () => predicate(await this.session.url()), { what });
  }

  async waitForSelector(css, options = {}) {
    return waitFor(async () => (await this.session.findAll(css))[0], { what: css, ...options });
  }

  // Awaits a promise made in the page; `body` is an async function's body.
  async evaluate(body, ...args) {
    const answer = await this.session.executeAsync(
      `const done = arguments[arguments.length - 1];
       const run = async (...args) => { ${body} };
       run(...Array.from(arguments).slice(0, -1)).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error: error instanceof Error ? error.message : error }));`,
      args,
    );
    if (!answer.ok) throw Object.assign(new Error(String(answer.error)), { pageValue: answer.error });
    return answer.value;
  }

  async close() {
    try {
      await this.session.delete();
    } catch {
      // the program may already be gone
    }
    await stopProcess(this.driver);
  }
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((done) => child.once('exit', done));
  child.kill('SIGTERM');
  await Promise.race([exited, sleep(3000)]);
  if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
}

// Launches build/jotlings through WebKitWebDriver; the program opens its window
// with an automation-controlled view on the root of the app scheme.
export async function launchApp({ home } = {}) {
  await ensureDisplay();
  const appHome = home ?? (await freshHome());
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: programEnvironment(appHome),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driver.stderr.on('data', (chunk) => (driverLog += chunk));
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitFor(async () => (await fetch(`${base}/status`)).ok, { what: 'WebKitWebDriver' });
    const session = await Session.create(base, {
      'webkitgtk:browserOptions': { binary: PROGRAM, args: [] },
    });
    const app = new RunningApp(driver, session, appHome);
    await app.waitForUrl((url) => url.startsWith(APP_ROOT), 'the app scheme');
    return app;
  } catch (error) {
    await stopProcess(driver);
    throw new Error(`cannot start the program: ${error.message}\n${driverLog}`);
  }
}

// Runs build/jotlings directly (no automation) and resolves with its exit status and output.
export function startProgram({ home, env } = {}) {
  const child = spawn(PROGRAM, [], { env: env ?? programEnvironment(home), stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const exited = new Promise((done) => child.on('exit', (code, signal) => done({ code, signal, stderr })));
  return { child, exited };
}

// A visible top-level X window: the one of a process (`pid`), or one with the
// given title.
export async function findWindow({ pid, title = '.' }) {
  const byProcess = pid === undefined ? [] : ['--pid', String(pid)];
  const name = title === '.' ? title : `^${title}$`;
  return waitFor(
    async () => {
      const { stdout } = await run('xdotool', ['search', '--onlyvisible', ...byProcess, '--name', name]);
      return stdout.trim().split('\n')[0];
    },
    { what: `window ${pid ?? ''} ${title}` },
  );
}

// The window of a process with its geometry as xdotool reports it; asked again
// when the window found is replaced before it can be measured.
export async function windowGeometry(pid) {
  return waitFor(
    async () => {
      const window = await findWindow({ pid });
      const { stdout } = await run('xdotool', ['getwindowgeometry', window]);
      return { window, geometry: stdout };
    },
    { what: `the geometry of the window of process ${pid}` },
  );
}

// Keys typed into the window of a process, found afresh for each try.
export async function typeKeysInto(pid, ...keys) {
  await waitFor(
    async () => {
      await typeKeys(await findWindow({ pid }), ...keys);
      return true;
    },
    { what: `keys ${keys.join(' ')} typed into process ${pid}` },
  );
}

// Keys typed as a user would, into the given window. There is no window manager
// on the virtual display, so the window is given the keyboard focus explicitly:
// an earlier test may have left it on a window that is gone.
export async function typeKeys(window, ...keys) {
  await run('xdotool', ['mousemove', '--window', window, '200', '200']);
  await run('xdotool', ['windowfocus', '--sync', window]);
  await run('xdotool', ['key', '--clearmodifiers', ...keys]);
}

// Resolves with the program's end, or fails after `timeout` ms.
export async function exitWithin(program, timeout = 15000) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`the program did not end within ${timeout} ms`)), timeout);
  });
  try {
    return await Promise.race([program.exited, late]);
  } finally {
    clearTimeout(timer);
  }
}

export async function removeHome(home) {
  await rm(home, { recursive: true, force: true });
}
