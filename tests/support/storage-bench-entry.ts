// What the storage benchmarks run in a page of the program, bundled by tests/support/bundle.mjs.
export { DesktopStorageBackend } from '../../storage/backends/desktop';
export { Notebook } from '../../storage/notebook';
export { getStorage } from '../../storage/storage';
