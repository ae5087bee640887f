/**
 * The persistent half of search: per folder, the exported index and one record per indexed note,
 * kept in the web view's IndexedDB. Losing it only costs a re-read of the notes.
 */

const DATABASE_NAME = 'jotlings-search';
const DATABASE_VERSION = 1;
const INDEX_STORE = 'search-index';
const FILE_META_STORE = 'file-meta';
const FOLDER_INDEX = 'folderId';

export interface IndexRecord {
  folderId: string;
  indexData: string;
  /** When the record was written; kept for inspection only. */
  timestamp: number;
}

/** What is known of one note at the moment it was added to the index. */
export interface FileMeta {
  /** The note key. */
  id: string;
  date: string;
  title: string;
  ts: number;
  indexed: boolean;
  /** The folder that wrote the record last. */
  folderId: string;
}

let connection: Promise<IDBDatabase> | null = null;

/** Opens the database once and shares the connection; a failed open is tried again next time. */
export function openSearchCache(): Promise<IDBDatabase> {
  if (!connection) {
    connection = openDatabase();
    connection.then(forgetWhenClosed, () => {
      connection = null;
    });
  }
  return connection;
}

function openDatabase(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE_NAME, DATABASE_VERSION);
    request.onupgradeneeded = () => createStores(request.result);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error(`${DATABASE_NAME} is blocked by another connection`));
  });
}

function createStores(database: IDBDatabase): void {
  if (!database.objectStoreNames.contains(INDEX_STORE)) {
    database.createObjectStore(INDEX_STORE, { keyPath: 'folderId' });
  }
  if (!database.objectStoreNames.contains(FILE_META_STORE)) {
    const store = database.createObjectStore(FILE_META_STORE, { keyPath: 'id' });
    store.createIndex(FOLDER_INDEX, 'folderId', { unique: false });
  }
}

/** The browser may close the connection (storage cleared, database deleted elsewhere). */
function forgetWhenClosed(database: IDBDatabase): void {
  const forget = () => {
    connection = null;
  };
  database.onclose = forget;
  database.onversionchange = () => {
    database.close();
    forget();
  };
}

function settle<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function store(name: string, mode: IDBTransactionMode): Promise<IDBObjectStore> {
  const database = await openSearchCache();
  return database.transaction(name, mode).objectStore(name);
}

export async function putIndexRecord(folderId: string, indexData: string): Promise<void> {
  const record: IndexRecord = { folderId, indexData, timestamp: Date.now() };
  await settle((await store(INDEX_STORE, 'readwrite')).put(record));
}

/** The folder's exported index, or null when it has none (or an empty one). */
export async function getIndexData(folderId: string): Promise<string | null> {
  const record = await settle<IndexRecord | undefined>((await store(INDEX_STORE, 'readonly')).get(folderId));
  return record?.indexData || null;
}

interface QueuedFileMeta {
  record: FileMeta;
  resolve(): void;
  reject(error: unknown): void;
}

let queuedFileMeta: QueuedFileMeta[] = [];
let fileMetaWrites: Promise<void> | null = null;

/**
 * Records are written one transaction at a time, each carrying every record queued meanwhile:
 * WebKit commits a transaction per indexed note far slower than the notes are indexed, and the
 * backlog would hold up every later read of the cache.
 */
export function putFileMeta(folderId: string, meta: Omit<FileMeta, 'folderId'>): Promise<void> {
  return new Promise((resolve, reject) => {
    queuedFileMeta.push({ record: { ...meta, folderId }, resolve, reject });
    fileMetaWrites ??= writeQueuedFileMeta();
  });
}

async function writeQueuedFileMeta(): Promise<void> {
  // Records put in the same task share the first transaction.
  await Promise.resolve();
  while (queuedFileMeta.length > 0) {
    const writes = queuedFileMeta;
    queuedFileMeta = [];
    await putEach(writes);
  }
  fileMetaWrites = null;
}

/** Settles each write by its own request; a failing record does not abort the others. */
async function putEach(writes: QueuedFileMeta[]): Promise<void> {
  let fileMeta: IDBObjectStore;
  try {
    fileMeta = await store(FILE_META_STORE, 'readwrite');
  } catch (error) {
    for (const write of writes) write.reject(error);
    return;
  }
  const finished = new Promise<void>((done) => {
    fileMeta.transaction.addEventListener('complete', () => done());
    fileMeta.transaction.addEventListener('abort', () => done());
  });
  for (const write of writes) {
    try {
      const request = fileMeta.put(write.record);
      request.onsuccess = () => write.resolve();
      request.onerror = (event) => {
        event.preventDefault();
        write.reject(request.error);
      };
    } catch (error) {
      write.reject(error);
    }
  }
  await finished;
}

/** Reads and deletions see every record put before them, as with one transaction per record. */
async function afterQueuedFileMeta(): Promise<void> {
  while (fileMetaWrites) await fileMetaWrites;
}

export async function getFileMetaForFolder(folderId: string): Promise<Map<string, FileMeta>> {
  await afterQueuedFileMeta();
  const folderIndex = (await store(FILE_META_STORE, 'readonly')).index(FOLDER_INDEX);
  const records = await settle<FileMeta[]>(folderIndex.getAll(folderId));
  return new Map(records.map((record) => [record.id, record]));
}

/** Deletes the folder's index record, then every file record it wrote last, in one transaction. */
export async function deleteFolderCache(folderId: string): Promise<void> {
  await settle((await store(INDEX_STORE, 'readwrite')).delete(folderId));
  await afterQueuedFileMeta();
  const fileMeta = await store(FILE_META_STORE, 'readwrite');
  const ids = fileMeta.index(FOLDER_INDEX).getAllKeys(folderId);
  // The deletions are issued from the success handler, while the transaction is surely active.
  await new Promise<void>((resolve, reject) => {
    ids.onerror = () => reject(ids.error);
    ids.onsuccess = () => {
      Promise.all(ids.result.map((id) => settle(fileMeta.delete(id)))).then(() => resolve(), reject);
    };
  });
}
