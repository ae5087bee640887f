import { defineConfig } from 'vitest/config';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('.', import.meta.url));

// The application page is served by the desktop shell under "/app/", so every
// asset and on-demand module must resolve below that prefix.
export default defineConfig({
  root: `${root}ui`,
  base: '/app/',
  plugins: [svelte()],
  publicDir: false,
  resolve: {
    // The search engine's WebAssembly build (make engine-wasm).
    alias: { '@jotlings/search-engine': `${root}build/search-engine/engine.mjs` },
  },
  build: {
    outDir: `${root}build/web/app`,
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'es2022',
    sourcemap: false,
  },
  test: {
    root,
    include: ['{storage,search,ui,shell,scripts}/**/*.test.ts'],
    environment: 'node',
    testTimeout: 30000,
  },
});
