// Listing a folder of 1,000 and 10,000 notes through the real command bridge: in the program's
// page (the figure the 250 ms goal applies to), through the bridge's test transport, and by
// `find` on the same folder as the anchor. One awaited `stat` per file, the way the listing is
// not done, is measured on the smaller folder for comparison.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import {
  figure,
  print,
  freshHome,
  removeHome,
  storage,
  timed,
  withBridgeHost,
  withProgram,
  writeCorpus,
} from '../support/storage-bench.mjs';

const run = promisify(execFile);
const SIZES = [1_000, 10_000];
const RUNS = 7;
const GOAL_MS = 250;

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
    await writeCorpus(folder, size);
    print(`listing ${size} notes`);

    const find = await timed(RUNS, () => run('find', [folder, '-maxdepth', '1', '-printf', '%T@ %f\\n'], { maxBuffer: 1 << 26 }));
    print(`  find -printf (anchor):          ${figure(find)}`);

    await withBridgeHost(home, async () => {
      const backend = new storage.DesktopStorageBackend();
      const notebook = new storage.Notebook(folder);
      const listed = await backend.listFiles(folder);
      if (listed.length !== size) throw new Error(`listed ${listed.length} of ${size} notes`);
      print(`  test transport, listFiles:      ${figure(await timed(RUNS, () => backend.listFiles(folder)))}`);
      print(`  test transport, loadJotlings:   ${figure(await timed(RUNS, () => notebook.loadJotlings()))}`);
      if (size <= 1_000) {
        print(`  test transport, stat per file:  ${figure(await timed(3, () => awaitedStatPerFile(folder)))}`);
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
      print('  program: the page has no command bridge yet; no figure');
    } else {
      if (inProgram.count !== size) throw new Error(`the program listed ${inProgram.count} of ${size} notes`);
      print(`  program, listFiles:             ${figure(inProgram.list)}  (goal ≤ ${GOAL_MS} ms)`);
      print(`  program, loadJotlings:          ${figure(inProgram.load)}`);
    }
  } finally {
    await removeHome(home);
  }
}
