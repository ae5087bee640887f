import {
  NOTE_EXTENSION,
  type DirectoryHandle,
  type FileEntry,
  type FileHandle,
  type FolderValue,
  type StorageBackend,
} from './storage-backend';
import { decodeUtf8, encodeUtf8 } from './utf8';

interface DirectoryPickerWindow {
  showDirectoryPicker?: (options: { mode: 'read' | 'readwrite' }) => Promise<DirectoryHandle>;
}

function pickerWindow(): DirectoryPickerWindow | undefined {
  return (globalThis as { window?: DirectoryPickerWindow }).window;
}

function isDirectoryHandle(folder: unknown): folder is DirectoryHandle {
  return (
    typeof folder === 'object' &&
    folder !== null &&
    typeof (folder as Partial<DirectoryHandle>).getFileHandle === 'function'
  );
}

function requireHandle(folder: FolderValue): DirectoryHandle {
  if (!isDirectoryHandle(folder)) throw new Error('WebStorageBackend requires FileSystemDirectoryHandle');
  return folder;
}

function isAbortError(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'AbortError';
}

/** Note files of a folder the browser gave access to through the File System Access API. */
export class WebStorageBackend implements StorageBackend {
  isSupported(): boolean {
    return typeof pickerWindow()?.showDirectoryPicker === 'function';
  }

  async selectFolder(): Promise<DirectoryHandle | null> {
    const picker = pickerWindow()?.showDirectoryPicker;
    if (!picker) throw new Error('This browser cannot open folders');
    try {
      return await picker({ mode: 'readwrite' });
    } catch (error) {
      if (isAbortError(error)) return null;
      throw error;
    }
  }

  getFolderName(folder: FolderValue): string {
    return requireHandle(folder).name;
  }

  async listFiles(folder: FolderValue): Promise<FileEntry[]> {
    const notes: FileHandle[] = [];
    for await (const entry of requireHandle(folder).values()) {
      if (entry.kind === 'file' && entry.name.endsWith(NOTE_EXTENSION)) notes.push(entry);
    }
    // Opened together; the browser answers each independently and the order stays the listing's.
    const files = await Promise.all(notes.map((handle) => handle.getFile()));
    return notes.map((handle, index) => ({ name: handle.name, lastModified: files[index].lastModified }));
  }

  async readFile(folder: FolderValue, name: string): Promise<string> {
    const file = await (await requireHandle(folder).getFileHandle(name)).getFile();
    return decodeUtf8(new Uint8Array(await file.arrayBuffer()));
  }

  async writeFile(folder: FolderValue, name: string, text: string): Promise<void> {
    const handle = await requireHandle(folder).getFileHandle(name, { create: true });
    // The stream starts empty and its content replaces the file only when it is closed.
    const writable = await handle.createWritable();
    try {
      await writable.write(encodeUtf8(text));
    } catch (error) {
      await writable.abort().catch(() => undefined);
      throw error;
    }
    await writable.close();
  }

  async deleteFile(folder: FolderValue, name: string): Promise<void> {
    await requireHandle(folder).removeEntry(name);
  }

  async fileExists(folder: FolderValue, name: string): Promise<boolean> {
    const handle = requireHandle(folder);
    try {
      await handle.getFileHandle(name);
      return true;
    } catch {
      return false;
    }
  }
}
