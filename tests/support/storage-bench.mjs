// Shared steps of the storage benchmarks: the storage code bundled for Node and for the
// program's page, the test transport and the real program started on one home, and figures.
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, utimes, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { launchApp } from '../e2e/harness.mjs';
import { importBundled, scriptBundle } from './bundle.mjs';

export const ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const BRIDGE_HOST = join(ROOT, 'build/bridge-host');

/** Figures go here; the storage code's own log lines would bury them, so console.log is muted. */
export const print = console.log.bind(console);
console.log = () => undefined;

export const storage = await importBundled('tests/support/storage-bench-node-entry.ts');

export function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

export function figure(samples) {
  return `median ${median(samples).toFixed(1)} ms, worst ${Math.max(...samples).toFixed(1)} ms (${samples.length} runs)`;
}

export async function timed(runs, step) {
  const samples = [];
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    await step(run);
    samples.push(performance.now() - started);
  }
  return samples;
}

export async function freshHome() {
  return mkdtemp(join(tmpdir(), 'jotlings-bench-'));
}

/** The project's seeded corpus of notes, the one every benchmark measures on. */
export async function writeCorpus(folder, count) {
  await promisify(execFile)(process.execPath, [join(ROOT, 'scripts/corpus.mjs'), '--count', String(count), '--out', folder]);
}

/** Small note files with these names, modification times one minute apart. */
export async function writeNotes(folder, names) {
  await mkdir(folder, { recursive: true });
  const base = Date.UTC(2024, 0, 1) / 1000;
  for (let index = 0; index < names.length; index += 1) {
    const path = join(folder, names[index]);
    await writeFile(path, `# ${names[index]}\n\nNote number ${index} of the benchmark folder.\n`);
    await utimes(path, base + index * 60, base + index * 60);
  }
}

/** The bridge's test transport on a home, its bridge in a page of this process. */
export async function withBridgeHost(home, work) {
  const host = storage.BridgeHost.start({ home, program: BRIDGE_HOST });
  host.installInPage();
  try {
    await storage.getStorage();
    return await work(host);
  } finally {
    await host.exit();
    delete globalThis.window;
  }
}

/**
 * The program on a home, the storage code loaded into its page as `window.JotlingsBundle`. Gives
 * null when the page has no command bridge yet (the program's transport is not built).
 */
export async function withProgram(home, work) {
  const app = await launchApp({ home });
  try {
    if (!(await app.session.execute('return Boolean(window.__JOTLINGS__)'))) return null;
    const script = await scriptBundle('tests/support/storage-bench-entry.ts');
    await app.session.execute(`${script}\nwindow.JotlingsBundle = JotlingsBundle; return true;`);
    return await work(app);
  } finally {
    await app.close();
  }
}

export async function removeHome(home) {
  await rm(home, { recursive: true, force: true });
}
