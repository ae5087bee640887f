import { IDBFactory } from 'fake-indexeddb';
import { vi } from 'vitest';
import type { LocalStorageBackend } from '../../storage/backends/local-storage';
import type { Jotling } from '../../storage/jotling';
import type { Notebook } from '../../storage/notebook';

/** The in-page test folder, reached through the real backend and notebook. */
export interface NoteFolder {
  folder: string;
  backend: LocalStorageBackend;
  notebook: Notebook;
  write(date: string, title: string, text: string): Promise<void>;
  remove(date: string, title: string): Promise<void>;
  list(): Promise<Jotling[]>;
}

/**
 * Fresh modules (so every single-instance service starts anew), a fresh cache database, and an
 * empty test folder. Import the modules under test after this, so they share these instances.
 * Needs a DOM environment for localStorage and the page address.
 */
export async function freshNoteFolder(): Promise<NoteFolder> {
  vi.resetModules();
  globalThis.indexedDB = new IDBFactory();
  history.replaceState(null, '', '/?features=local-storage');
  localStorage.clear();
  localStorage.setItem('jotlings-ls-files', '{}');
  localStorage.setItem('jotlings-ls-meta', '{}');

  const { getStorage } = await import('../../storage/storage');
  const { LocalStorageBackend, VIRTUAL_FOLDER_HANDLE: folder } = await import('../../storage/backends/local-storage');
  const { Notebook } = await import('../../storage/notebook');
  const backend = await getStorage();
  if (!(backend instanceof LocalStorageBackend)) throw new Error('the test folder needs the localStorage backend');
  const notebook = new Notebook(folder);
  const fileName = (date: string, title: string) => `${date} ${title}.md`;
  return {
    folder,
    backend,
    notebook,
    write: (date, title, text) => backend.writeFile(folder, fileName(date, title), text),
    remove: (date, title) => backend.deleteFile(folder, fileName(date, title)),
    list: () => notebook.loadJotlings(),
  };
}
