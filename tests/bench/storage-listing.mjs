// Listing a folder of 1,000 and 10,000 notes through the real command bridge: in the program's
// page (the figure the 250 ms goal applies to), through the bridge's test transport, and by
// `find` on the same folder as the anchor. One awaited `stat` per file, the way the listing is
// not done, is measured on the smaller folder for comparison.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import {
  figure,
  freshHome,
  removeHome,
  storage,
  timed,
  withBridgeHost,
  withProgram,
  writeNotes,
} from '../support/storage-bench.mjs';

const run = promisify(execFile);
const SIZES = [1_000, 10_000];
const RUNS = 7;
const GOAL_MS = 250;

function noteNames(count) {
  return Array.from({ length: count }, (_, index) => {
    const day = new Date(Date.UTC(2020, 0, 1) + (index % 1500) * 86_400_000).toISOString().slice(0, 10);
    return `${day} Meeting notes ${index} – ünïcode.md`;
  });
}

async function awaitedStatPerFile(folder) {
  const entries = await window.__JOTLINGS__.invoke('fs', 'read_dir', { path: folder });
  for (const entry of entries) {
    if (entry.isFile && entry.name.endsWith('.md')) await window.__JOTLINGS__.invoke('fs', 'stat', { path: `${folder}/${entry.name}` });
  }
}

for (const size of SIZES) {
  const home = await freshHome();
  const folder = join(home, 'Notes');
  try {
    await writeNotes(folder, noteNames(size));
    console.log(`listing ${size} notes`);

    const find = await timed(RUNS, () => run('find', [folder, '-maxdepth', '1', '-printf', '%T@ %f\\n'], { maxBuffer: 1 << 26 }));
    console.log(`  find -printf (anchor):          ${figure(find)}`);

    await withBridgeHost(home, async () => {
      const backend = new storage.DesktopStorageBackend();
      const notebook = new storage.Notebook(folder);
      const listed = await backend.listFiles(folder);
      if (listed.length !== size) throw new Error(`listed ${listed.length} of ${size} notes`);
      console.log(`  test transport, listFiles:      ${figure(await timed(RUNS, () => backend.listFiles(folder)))}`);
      console.log(`  test transport, loadJotlings:   ${figure(await timed(RUNS, () => notebook.loadJotlings()))}`);
      if (size <= 1_000) {
        console.log(`  test transport, stat per file:  ${figure(await timed(3, () => awaitedStatPerFile(folder)))}`);
      }
    });

    const inProgram = await withProgram(home, (app) =>
      app.evaluate(
        `const [folder, runs] = args;
         const { DesktopStorageBackend, Notebook, getStorage } = window.JotlingsBundle;
         await getStorage();
         const backend = new DesktopStorageBackend();
         const notebook = new Notebook(folder);
         const time = async (step) => {
           const samples = [];
           await step();
           for (let run = 0; run < runs; run += 1) {
             const started = performance.now();
             await step();
             samples.push(performance.now() - started);
           }
           return samples;
         };
         const count = (await backend.listFiles(folder)).length;
         return { count, list: await time(() => backend.listFiles(folder)), load: await time(() => notebook.loadJotlings()) };`,
        folder,
        RUNS,
      ),
    );
    if (!inProgram) {
      console.log('  program: the page has no command bridge yet; no figure');
    } else {
      if (inProgram.count !== size) throw new Error(`the program listed ${inProgram.count} of ${size} notes`);
      console.log(`  program, listFiles:             ${figure(inProgram.list)}  (goal ≤ ${GOAL_MS} ms)`);
      console.log(`  program, loadJotlings:          ${figure(inProgram.load)}`);
    }
  } finally {
    await removeHome(home);
  }
}
