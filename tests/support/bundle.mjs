// Bundles TypeScript modules of the interface layer with the project's own build tool, so that
// Node benchmarks and pages driven over WebDriver run exactly the code the program ships.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build } from 'vite';

const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));

async function bundle(entry, format, outDir) {
  await build({
    configFile: false,
    root: ROOT,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      target: 'es2022',
      lib: { entry: resolve(ROOT, entry), formats: [format], name: 'JotlingsBundle', fileName: () => 'bundle.js' },
      // One file: modules loaded on demand in the program are inlined here.
      rollupOptions: { external: [/^node:/], output: format === 'es' ? { codeSplitting: false } : {} },
    },
  });
  return join(outDir, 'bundle.js');
}

/** Loads a module of the project in Node. */
export async function importBundled(entry) {
  const outDir = await mkdtemp(join(tmpdir(), 'jotlings-bundle-'));
  try {
    return await import(pathToFileURL(await bundle(entry, 'es', outDir)).href);
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

/** A script text that defines `window.JotlingsBundle` with the module's exports, for a page. */
export async function scriptBundle(entry) {
  const outDir = await mkdtemp(join(tmpdir(), 'jotlings-bundle-'));
  try {
    return await readFile(await bundle(entry, 'iife', outDir), 'utf8');
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}
