// Creating a note in a folder that already holds many "Untitled" notes of today, through the
// bridge's test transport and in the program's page; beside it, the same search for a free
// title made with one awaited existence test per title.
import { unlink } from 'node:fs/promises';
import { join } from 'node:path';
import {
  figure,
  print,
  freshHome,
  removeHome,
  storage,
  timed,
  withBridgeHost,
  withProgram,
  writeNotes,
} from '../support/storage-bench.mjs';

const COUNTS = [100, 1_000];
const RUNS = 7;

function localDay(moment = new Date()) {
  const pad = (value) => String(value).padStart(2, '0');
  return `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`;
}

function untitledNames(count) {
  const day = localDay();
  return Array.from({ length: count }, (_, index) => `${day} Untitled${index ? ` ${index}` : ''}.md`);
}

async function titleByAwaitedProbes(notebook, date) {
  for (let count = 0; ; count += 1) {
    const title = count ? `Untitled ${count}` : 'Untitled';
    if (!(await notebook.jotlingExists({ date, title }))) return title;
  }
}

for (const count of COUNTS) {
  const home = await freshHome();
  const folder = join(home, 'Notes');
  const created = join(folder, `${localDay()} Untitled ${count}.md`);
  try {
    await writeNotes(folder, untitledNames(count));
    print(`creating a note beside ${count} Untitled notes of today`);

    await withBridgeHost(home, async () => {
      const notebook = new storage.Notebook(folder);
      const samples = await timed(RUNS, async () => {
        const note = await notebook.createJotling();
        if (note.title !== `Untitled ${count}`) throw new Error(`created "${note.title}"`);
        await unlink(created);
      });
      print(`  test transport, createJotling:        ${figure(samples)}`);
      const probes = await timed(3, () => titleByAwaitedProbes(notebook, localDay()));
      print(`  test transport, one probe at a time:  ${figure(probes)}`);
    });

    const inProgram = await withProgram(home, (app) =>
      app.evaluate(
        `const [folder, runs] = args;
         const { Notebook, getStorage } = window.JotlingsBundle;
         await getStorage();
         const notebook = new Notebook(folder);
         const samples = [];
         for (let run = 0; run < runs; run += 1) {
           const started = performance.now();
           const note = await notebook.createJotling();
           samples.push(performance.now() - started);
           await notebook.deleteJotling(note);
         }
         const probes = [];
         const date = new Date().toLocaleDateString('sv');
         for (let run = 0; run < 3; run += 1) {
           const started = performance.now();
           for (let count = 0; await notebook.jotlingExists({ date, title: count ? 'Untitled ' + count : 'Untitled' }); count += 1);
           probes.push(performance.now() - started);
         }
         return { samples, probes };`,
        folder,
        RUNS,
      ),
    );
    if (inProgram) {
      print(`  program, createJotling:               ${figure(inProgram.samples)}`);
      print(`  program, one probe at a time:         ${figure(inProgram.probes)}`);
    } else {
      print('  program: the page has no command bridge yet; no figure');
    }
  } finally {
    await removeHome(home);
  }
}
