// The search services at 10,000 notes of the seeded corpus:
//  - one keystroke in a search box: `performSearch` plus the recomputed `displayedJotlings`
//    (goal: one frame, 16 ms);
//  - the stored index: export and write it to the cache, read it back and import it;
//  - a cold `indexFolder` run: CPU time, which leaves out the pauses between batches;
//  - reopening the unchanged folder: `indexFolder` restoring the stored index (its fast path).
// Measured in Node (V8; the cache there is fake-indexeddb, the notes come from the in-page test
// backend) and, when the program is built, in its web view (JavaScriptCore, the real IndexedDB,
// notes read through the real command bridge). The figures of the page are the ones that count.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { build } from 'vite';
import { generateCorpus } from '../../scripts/corpus.mjs';
import { launchApp, removeHome, waitFor } from '../e2e/harness.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const COUNT = 10_000;
const SEED = 1;
const FRAME_MS = 16;
const CACHE_RUNS = 5;
const REOPEN_GOAL_MS = 500;
/** Typed one letter at a time: common words, rare words, a prefix-only word, symbols, no hit. */
/** Lets the index's delayed save after the indexing run happen before anything is timed. */
const SETTLE_MS = 1500;
const settle = () => new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
const QUERIES = ['the water', 'zürich', 'people', 'c++', 'meeting notes', 'qqqqzz'];

const percentile = (samples, p) => [...samples].sort((a, b) => a - b)[Math.min(samples.length - 1, Math.floor(samples.length * p))];
const ms = (value) => `${value.toFixed(1)} ms`;
const spread = (samples) => `median ${ms(percentile(samples, 0.5))}, p95 ${ms(percentile(samples, 0.95))}, worst ${ms(Math.max(...samples))}`;

/** The entry module and everything it needs in one ES module file, built with the project's config. */
async function bundle() {
  const outDir = await mkdtemp(join(tmpdir(), 'jotlings-bench-bundle-'));
  await build({
    configFile: join(ROOT, 'vite.config.ts'),
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      lib: { entry: join(ROOT, 'tests/bench/search-services-entry.ts'), formats: ['es'], fileName: () => 'bundle.js' },
      rollupOptions: { external: [/^node:/], output: { codeSplitting: false } },
    },
  });
  return { path: join(outDir, 'bundle.js'), remove: () => rm(outDir, { recursive: true, force: true }) };
}

// The measuring steps, written once and run both in Node and in the page (as text).
async function measureKeystrokes(services, queries) {
  const { searchQuery, performSearch, displayedJotlings, get } = services;
  let shown = 0;
  const stop = displayedJotlings.subscribe((list) => (shown = list.length));
  const samples = [];
  const searchOnly = [];
  const typedTexts = [];
  const hits = {};
  for (const query of queries) {
    for (let length = 1; length <= query.length; length += 1) {
      const typed = query.slice(0, length);
      const started = performance.now();
      searchQuery.set(typed);
      performSearch(typed);
      samples.push(performance.now() - started);
      typedTexts.push(`${typed}→${shown}`);
      const searchStarted = performance.now();
      services.searchIndex.search(typed);
      searchOnly.push(performance.now() - searchStarted);
    }
    hits[query] = shown;
  }
  searchQuery.set('');
  performSearch('');
  stop();
  return { samples, searchOnly, typedTexts, hits, displayed: get(displayedJotlings).length };
}

async function measureCache(services, runs) {
  const { searchIndex, SearchIndex, createEngine, putIndexRecord, getIndexData } = services;
  const result = { exportMs: [], putMs: [], getMs: [], importMs: [], bytes: 0, restored: 0 };
  for (let run = 0; run < runs; run += 1) {
    let started = performance.now();
    const text = searchIndex.exportIndex();
    result.exportMs.push(performance.now() - started);
    started = performance.now();
    await putIndexRecord('Benchmark', text);
    result.putMs.push(performance.now() - started);
    started = performance.now();
    const stored = await getIndexData('Benchmark');
    result.getMs.push(performance.now() - started);
    const restored = new SearchIndex(await createEngine());
    started = performance.now();
    restored.importIndex(stored);
    result.importMs.push(performance.now() - started);
    result.bytes = text.length;
    result.restored = restored.documentCount;
  }
  return result;
}

async function measureReopen(services, folder, listed, runs) {
  const samples = [];
  for (let run = 0; run < runs; run += 1) {
    services.searchIndex.clear();
    const started = performance.now();
    await services.indexFolder(folder, listed);
    samples.push(performance.now() - started);
  }
  return { samples, indexed: services.searchIndex.documentCount };
}

function reportReopen(where, { samples, indexed }) {
  console.log(`  ${where}, reopening the unchanged folder until searchable (listing not included), ${indexed} notes:`);
  console.log(`    ${spread(samples)} (goal with the listing ≤ ${REOPEN_GOAL_MS} ms)`);
}

function reportKeystrokes(where, { samples, searchOnly, typedTexts, hits }) {
  const slowest = samples
    .map((sample, index) => [sample, typedTexts[index]])
    .sort((a, b) => b[0] - a[0])
    .slice(0, 3)
    .map(([sample, typed]) => `"${typed}" ${ms(sample)}`);
  const verdict = percentile(samples, 0.95) <= FRAME_MS ? 'within' : 'over';
  console.log(`  ${where}, keystroke (performSearch + displayedJotlings), ${samples.length} keystrokes:`);
  console.log(`    ${spread(samples)} — p95 ${verdict} one frame (${FRAME_MS} ms)`);
  console.log(`    of which the index query alone: ${spread(searchOnly)}`);
  console.log(`    slowest (typed text→notes shown): ${slowest.join(', ')}`);
  console.log(`    notes shown after each query: ${Object.entries(hits).map(([q, n]) => `"${q}" ${n}`).join(', ')}`);
}

function reportCache(where, cache) {
  const median = (samples) => ms(percentile(samples, 0.5));
  console.log(`  ${where}, stored index (${(cache.bytes / 1e6).toFixed(1)} M characters, median of ${cache.exportMs.length}):`);
  console.log(`    save: export ${median(cache.exportMs)} + cache write ${median(cache.putMs)}`);
  console.log(`    load: cache read ${median(cache.getMs)} + import ${median(cache.importMs)} (${cache.restored} notes restored)`);
}

async function inNode(bundlePath) {
  const notes = generateCorpus({ seed: SEED, count: COUNT });
  const files = Object.fromEntries(notes.map((note) => [`${note.date} ${note.title}.md`, note.body]));
  const meta = Object.fromEntries(notes.map((note) => [`${note.date} ${note.title}.md`, { lastModified: note.ts }]));
  const storage = new Map([
    ['jotlings-ls-files', JSON.stringify(files)],
    ['jotlings-ls-meta', JSON.stringify(meta)],
  ]);
  globalThis.localStorage = {
    getItem: (key) => storage.get(key) ?? null,
    setItem: (key, value) => storage.set(key, String(value)),
    removeItem: (key) => storage.delete(key),
  };
  globalThis.location = { search: '?features=local-storage' };
  await import('fake-indexeddb/auto');
  const services = await import(pathToFileURL(bundlePath).href);

  await services.getStorage();
  const folder = 'localstorage://notes';
  const listed = await new services.Notebook(folder).loadJotlings();
  const log = console.log;
  console.log = () => {};
  const cpuBefore = process.cpuUsage();
  const started = performance.now();
  await services.indexFolder(folder, listed);
  const wall = performance.now() - started;
  const cpu = process.cpuUsage(cpuBefore);
  console.log = log;
  await settle();

  console.log(`Node (V8), ${listed.length} notes:`);
  console.log(`  cold indexFolder: CPU ${ms((cpu.user + cpu.system) / 1000)} (wall ${ms(wall)}, pauses included); cache = fake-indexeddb`);
  services.jotlings.set(listed);
  reportReopen('Node, fake-indexeddb', await measureReopen(services, folder, listed, CACHE_RUNS));
  reportKeystrokes('Node', await measureKeystrokes(services, QUERIES));
  reportCache('Node, fake-indexeddb', await measureCache(services, CACHE_RUNS));
}

async function inProgram(bundlePath) {
  if (!existsSync(join(ROOT, 'build/jotlings'))) {
    console.log('program: build/jotlings is not built; no figures from the web view');
    return;
  }
  const home = await mkdtemp(join(tmpdir(), 'jotlings-bench-'));
  const folder = join(home, 'Notes');
  await promisify(execFile)('node', [join(ROOT, 'scripts/corpus.mjs'), '--count', String(COUNT), '--seed', String(SEED), '--out', folder]);
  const app = await launchApp({ home });
  try {
    if (!(await app.session.execute('return Boolean(window.__JOTLINGS__)'))) {
      console.log('program: the page has no command bridge; no figures from the web view');
      return;
    }
    const code = await readFile(bundlePath, 'utf8');
    await app.evaluate(
      `const url = URL.createObjectURL(new Blob([args[0]], { type: 'text/javascript' }));
       window.SearchServices = await import(url);`,
      code,
    );
    // The run outlasts one script call (its pauses alone take ten seconds): start it, then poll.
    await app.evaluate(
      `const [folder, queries, cacheRuns, keystrokeSource, cacheSource, settleMs, reopenSource] = args;
       const services = window.SearchServices;
       const measureKeystrokes = eval('(' + keystrokeSource + ')');
       const measureCache = eval('(' + cacheSource + ')');
       const measureReopen = eval('(' + reopenSource + ')');
       const measure = async () => {
         await services.getStorage();
         const listed = await new services.Notebook(folder).loadJotlings();
         // The indexer times its own batches; their sum is the run without its pauses.
         let busy = 0;
         const log = console.log;
         console.log = (line) => {
           const batch = typeof line === 'string' && /^\\[Indexer\\] Batch of \\d+ files: (\\d+)ms total$/.exec(line);
           if (batch) busy += Number(batch[1]);
         };
         const started = performance.now();
         await services.indexFolder(folder, listed);
         const wall = performance.now() - started;
         console.log = log;
         await new Promise((resolve) => setTimeout(resolve, settleMs));
         services.jotlings.set(listed);
         return {
           count: listed.length,
           indexed: services.searchIndex.documentCount,
           wall,
           busy,
           reopen: await measureReopen(services, folder, listed, cacheRuns),
           keystrokes: await measureKeystrokes(services, queries),
           cache: await measureCache(services, cacheRuns),
         };
       };
       window.SearchServicesFigures = measure().then(
         (figures) => (window.SearchServicesFigures = { figures }),
         (error) => (window.SearchServicesFigures = { error: String(error) }),
       );`,
      folder,
      QUERIES,
      CACHE_RUNS,
      measureKeystrokes.toString(),
      measureCache.toString(),
      SETTLE_MS,
      measureReopen.toString(),
    );
    const answer = await waitFor(
      () => app.session.execute('const v = window.SearchServicesFigures; return v && !(v instanceof Promise) ? v : null;'),
      { timeout: 600_000, interval: 1000, what: 'the measurements in the page' },
    );
    if (answer.error) throw new Error(`in the page: ${answer.error}`);
    const { figures } = answer;
    console.log(`program web view (JavaScriptCore), ${figures.count} notes read through the command bridge:`);
    console.log(`  cold indexFolder: ${ms(figures.busy)} in its batches (reads awaited included, pauses left out); wall ${ms(figures.wall)}; ${figures.indexed} notes indexed`);
    reportReopen('program, IndexedDB', figures.reopen);
    reportKeystrokes('program', figures.keystrokes);
    reportCache('program, IndexedDB', figures.cache);
  } finally {
    await app.close();
    await removeHome(home);
  }
}

const bundled = await bundle();
try {
  await inNode(bundled.path);
  await inProgram(bundled.path);
} finally {
  await bundled.remove();
}
