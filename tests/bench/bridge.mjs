// The command bridge of the real program, measured in its page: round trips
// awaited one by one and 10,000 in flight at once, for a command answered on
// the event loop (store get) and one answered by the file worker (fs exists);
// then stat of 10,000 files through the bridge, with read_dir of the same
// folder (one request that also carries every modification time) for scale.
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { launchApp, removeHome } from '../e2e/harness.mjs';

const SEQUENTIAL = 2000;
const IN_FLIGHT = 10_000;
const FILES = 10_000;

const app = await launchApp();
try {
  const notes = join(app.home, 'notes');
  await mkdir(notes);
  for (let i = 0; i < FILES; i += 500) {
    await Promise.all(
      Array.from({ length: 500 }, (_, k) => writeFile(join(notes, `2024-01-01 Note ${i + k}.md`), `body ${i + k}`)),
    );
  }

  const figures = await app.evaluate(
    `const [notes, sequential, inFlight, files] = args;
     const b = window.__JOTLINGS__;
     const rid = await b.invoke('store', 'load', { path: 'bench.json', options: { autoSave: false } });
     const calls = {
       'store get': () => b.invoke('store', 'get', { rid, key: 'k' }),
       'fs exists': () => b.invoke('fs', 'exists', { path: notes }),
     };
     const out = {};
     for (const [name, call] of Object.entries(calls)) {
       for (let i = 0; i < 100; i++) await call();
       let started = performance.now();
       for (let i = 0; i < sequential; i++) await call();
       out[name + ', awaited one by one'] = (performance.now() - started) / sequential;
       started = performance.now();
       await Promise.all(Array.from({ length: inFlight }, call));
       out[name + ', ' + inFlight + ' in flight'] = (performance.now() - started) / inFlight;
     }
     let started = performance.now();
     const entries = await b.invoke('fs', 'read_dir', { path: notes });
     out.readDir = performance.now() - started;
     out.entries = entries.length;
     const names = Array.from({ length: files }, (_, i) => notes + '/2024-01-01 Note ' + i + '.md');
     started = performance.now();
     await Promise.all(names.map((path) => b.invoke('fs', 'stat', { path })));
     out.statAll = performance.now() - started;
     return out;`,
    notes,
    SEQUENTIAL,
    IN_FLIGHT,
    FILES,
  );

  console.log('command bridge round trip in the program (ms per call):');
  for (const [name, value] of Object.entries(figures)) {
    if (name.includes(',')) console.log(`  ${name.padEnd(32)} ${value.toFixed(3)}`);
  }
  console.log(`stat of ${FILES} files through the bridge, all in flight: ${figures.statAll.toFixed(0)} ms`);
  console.log(`read_dir of the same folder (${figures.entries} entries with mtime): ${figures.readDir.toFixed(1)} ms`);
} finally {
  await app.close();
  await removeHome(app.home);
}
