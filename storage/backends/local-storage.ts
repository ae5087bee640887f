import { SAMPLE_NOTES } from './sample-notes';
import { NOTE_EXTENSION, type FileEntry, type FolderValue, type StorageBackend } from './storage-backend';

export const VIRTUAL_FOLDER_HANDLE = 'localstorage://notes';
export const VIRTUAL_FOLDER_NAME = 'Test Notes';

const FILES_KEY = 'jotlings-ls-files';
const META_KEY = 'jotlings-ls-meta';
const LOG_TAG = '[LocalStorage]';

interface FileMeta {
  lastModified: number;
}

function pageStorage(): Storage | undefined {
  return (globalThis as { localStorage?: Storage }).localStorage;
}

/** A stored JSON object; anything else counts as damaged. */
function parseStoredObject(text: string): Record<string, unknown> {
  const value: unknown = JSON.parse(text);
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new Error('stored value is not an object');
  }
  return value as Record<string, unknown>;
}

function storedTime(meta: FileMeta | undefined): number {
  return typeof meta?.lastModified === 'number' ? meta.lastModified : Date.now();
}

function requireVirtualFolder(folder: FolderValue): void {
  if (folder !== VIRTUAL_FOLDER_HANDLE) throw new Error('Invalid folder handle for LocalStorage backend');
}

/** An in-memory folder kept in the page's localStorage, for tests of the interface. */
export class LocalStorageBackend implements StorageBackend {
  private files = new Map<string, string>();
  private meta = new Map<string, FileMeta>();
  private initialized = false;

  isSupported(): boolean {
    return pageStorage() !== undefined;
  }

  async selectFolder(): Promise<string> {
    this.ensureInitialized();
    return VIRTUAL_FOLDER_HANDLE;
  }

  getFolderName(folder: FolderValue): string {
    return folder === VIRTUAL_FOLDER_HANDLE ? VIRTUAL_FOLDER_NAME : 'Unknown Folder';
  }

  async listFiles(folder: FolderValue): Promise<FileEntry[]> {
    this.ensureInitialized();
    requireVirtualFolder(folder);
    return [...this.files.keys()]
      .filter((name) => name.endsWith(NOTE_EXTENSION))
      .map((name) => ({ name, lastModified: storedTime(this.meta.get(name)) }));
  }

  async readFile(folder: FolderValue, name: string): Promise<string> {
    this.ensureInitialized();
    requireVirtualFolder(folder);
    const text = this.files.get(name);
    if (text === undefined) throw new Error(`File not found: ${name}`);
    return text;
  }

  async writeFile(folder: FolderValue, name: string, text: string): Promise<void> {
    this.ensureInitialized();
    requireVirtualFolder(folder);
    this.files.set(name, text);
    this.meta.set(name, { lastModified: Date.now() });
    this.save();
  }

  async deleteFile(folder: FolderValue, name: string): Promise<void> {
    this.ensureInitialized();
    requireVirtualFolder(folder);
    this.files.delete(name);
    this.meta.delete(name);
    this.save();
  }

  async fileExists(folder: FolderValue, name: string): Promise<boolean> {
    this.ensureInitialized();
    return folder === VIRTUAL_FOLDER_HANDLE && this.files.has(name);
  }

  /** Empties the folder and forgets it was ever loaded. */
  clear(): void {
    this.files.clear();
    this.meta.clear();
    pageStorage()?.removeItem(FILES_KEY);
    pageStorage()?.removeItem(META_KEY);
    this.initialized = false;
  }

  /** Back to the three sample notes. */
  reset(): void {
    this.clear();
    this.seed();
    this.initialized = true;
  }

  private ensureInitialized(): void {
    if (this.initialized) return;
    this.load();
    this.initialized = true;
    console.log(`${LOG_TAG} Initialized with`, this.files.size, 'files');
  }

  private load(): void {
    try {
      const storage = pageStorage();
      const files = storage?.getItem(FILES_KEY);
      const meta = storage?.getItem(META_KEY);
      if (files == null || meta == null) {
        this.seed();
        return;
      }
      const texts = Object.entries(parseStoredObject(files)).filter(
        (entry): entry is [string, string] => typeof entry[1] === 'string',
      );
      this.files = new Map(texts);
      this.meta = new Map(Object.entries(parseStoredObject(meta) as Record<string, FileMeta>));
    } catch (error) {
      console.warn(`${LOG_TAG} Failed to load, initializing with samples:`, error);
      this.seed();
    }
  }

  private seed(): void {
    const now = Date.now();
    this.files = new Map(SAMPLE_NOTES.map(({ name, text }) => [name, text]));
    this.meta = new Map(SAMPLE_NOTES.map(({ name }, index) => [name, { lastModified: now - index * 1000 }]));
    this.save();
  }

  private save(): void {
    try {
      const storage = pageStorage();
      if (!storage) throw new Error('localStorage is not available');
      storage.setItem(FILES_KEY, JSON.stringify(Object.fromEntries(this.files)));
      storage.setItem(META_KEY, JSON.stringify(Object.fromEntries(this.meta)));
    } catch (error) {
      console.error(`${LOG_TAG} Failed to save:`, error);
    }
  }
}

export const localStorageBackend = new LocalStorageBackend();
