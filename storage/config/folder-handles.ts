import type { DirectoryHandle } from '../backends/storage-backend';

const DATABASE = 'jotlings-handles';
const VERSION = 1;
const STORE = 'handles';

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function openDatabase(): Promise<IDBDatabase> {
  const request = indexedDB.open(DATABASE, VERSION);
  request.onupgradeneeded = () => {
    if (!request.result.objectStoreNames.contains(STORE)) request.result.createObjectStore(STORE);
  };
  return requestResult(request);
}

/** One request in its own transaction; the connection closes when the transaction is over. */
async function withStore<T>(mode: IDBTransactionMode, run: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
  const database = await openDatabase();
  try {
    const transaction = database.transaction(STORE, mode);
    const request = run(transaction.objectStore(STORE));
    const done = new Promise<void>((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error ?? new Error('The folder handle transaction was aborted'));
    });
    const [result] = await Promise.all([requestResult(request), done]);
    return result;
  } finally {
    database.close();
  }
}

/** The key under which a folder opened at that moment is remembered: it goes into the recent list as the folder's path. */
export function folderHandleKey(name: string, openedAt: number): string {
  return `fsa:${name}:${openedAt}`;
}

/** Keeps a browser folder handle under its "fsa:" key so the folder can be reopened in a later run. */
export async function saveFolderHandle(key: string, handle: DirectoryHandle): Promise<void> {
  await withStore('readwrite', (store) => store.put(handle, key));
}

export async function loadFolderHandle(key: string): Promise<DirectoryHandle | null> {
  const handle = await withStore<DirectoryHandle | undefined>('readonly', (store) => store.get(key));
  return handle ?? null;
}
