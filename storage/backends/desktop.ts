import { openFolderDialog } from '../bridge/dialog';
import { exists, readDir, readTextFile, remove, stat, writeTextFile, type DirEntry } from '../bridge/fs';
import { NOTE_EXTENSION, type FileEntry, type FolderValue, type StorageBackend } from './storage-backend';
import { withLoggedFailure } from './logged-failure';
import { decodeUtf8, encodeUtf8 } from './utf8';

const LOG_TAG = '[DesktopStorage]';

function requirePath(folder: FolderValue): string {
  if (typeof folder !== 'string') throw new Error('DesktopStorageBackend requires path string');
  return folder;
}

/** Joined as text: the shell resolves the path, so nothing is normalised or encoded here. */
function filePath(folder: FolderValue, name: string): string {
  return `${requirePath(folder)}/${name}`;
}

function isNoteFile(entry: DirEntry): boolean {
  return entry.isFile && entry.name.endsWith(NOTE_EXTENSION);
}

async function statModifiedTime(path: string): Promise<number> {
  try {
    const { mtime } = await stat(path);
    return typeof mtime === 'number' ? mtime : Date.now();
  } catch {
    return Date.now();
  }
}

/** Note files of a folder on this machine, through the desktop shell's command bridge. */
export class DesktopStorageBackend implements StorageBackend {
  isSupported(): boolean {
    return true;
  }

  async selectFolder(): Promise<string | null> {
    const chosen = await openFolderDialog('Select Notes Folder');
    return typeof chosen === 'string' && chosen !== '' ? chosen : null;
  }

  getFolderName(folder: FolderValue): string {
    const path = requirePath(folder);
    const last = path.replaceAll('\\', '/').split('/').pop();
    return last ? last : path;
  }

  async listFiles(folder: FolderValue): Promise<FileEntry[]> {
    const path = requirePath(folder);
    const notes = (await readDir(path)).filter(isNoteFile);
    const listed = notes.map((entry) => ({ name: entry.name, lastModified: entry.mtime ?? Number.NaN }));
    // The shell sends each entry's own time with the listing. Only entries without one cost a
    // `stat`, and those go out together, so even a large folder costs one round trip.
    const timeless = listed.filter((entry) => Number.isNaN(entry.lastModified));
    await Promise.all(
      timeless.map(async (entry) => {
        entry.lastModified = await statModifiedTime(filePath(path, entry.name));
      }),
    );
    return listed;
  }

  async readFile(folder: FolderValue, name: string): Promise<string> {
    const path = filePath(folder, name);
    const bytes = await withLoggedFailure(`${LOG_TAG} Failed to read file: ${path}`, () => readTextFile(path));
    return decodeUtf8(bytes);
  }

  async writeFile(folder: FolderValue, name: string, text: string): Promise<void> {
    const path = filePath(folder, name);
    await withLoggedFailure(`${LOG_TAG} Failed to write file: ${path}`, () => writeTextFile(path, encodeUtf8(text)));
  }

  async deleteFile(folder: FolderValue, name: string): Promise<void> {
    await remove(filePath(folder, name));
  }

  async fileExists(folder: FolderValue, name: string): Promise<boolean> {
    return exists(filePath(folder, name));
  }
}
