import { requireMobilePlugin, type DownloadCounts, type FolderPickerPlugin } from '../mobile-host';
import { withLoggedFailure } from './logged-failure';
import { NOTE_EXTENSION, type FileEntry, type FolderValue, type StorageBackend } from './storage-backend';

const LOG_TAG = '[MobileStorage]';

function requirePath(folder: FolderValue): string {
  if (typeof folder !== 'string') throw new Error('MobileStorageBackend requires path string');
  return folder;
}

/** The folder path without one trailing "/", then the name encoded as one address component. */
function filePath(folder: FolderValue, name: string): string {
  const path = requirePath(folder);
  const base = path.endsWith('/') ? path.slice(0, -1) : path;
  return `${base}/${encodeURIComponent(name)}`;
}

function plugin(): FolderPickerPlugin {
  return requireMobilePlugin('FolderPicker');
}

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** Plugins reject with errors, plain objects or bare values; find the most useful text in each. */
export function describeFailure(error: unknown): string {
  if (error instanceof Error) return nonEmptyText(error.message) ?? 'Failed to read folder';
  if (typeof error === 'object' && error !== null) {
    const fields = error as { message?: unknown; errorMessage?: unknown };
    return nonEmptyText(fields.message) ?? nonEmptyText(fields.errorMessage) ?? JSON.stringify(error);
  }
  return nonEmptyText(error === undefined || error === null ? '' : String(error)) ?? 'Failed to read folder';
}

function decodedOrRaw(path: string): string {
  try {
    return decodeURIComponent(path);
  } catch {
    return path;
  }
}

/** Note files of a folder on a phone or tablet, through the mobile host's folder plugin. */
export class MobileStorageBackend implements StorageBackend {
  isSupported(): boolean {
    return true;
  }

  async selectFolder(): Promise<string | null> {
    try {
      const { path } = await plugin().pickDirectory();
      return path || null;
    } catch {
      return null;
    }
  }

  getFolderName(folder: FolderValue): string {
    const path = requirePath(folder);
    const pieces = decodedOrRaw(path).replaceAll('\\', '/').split('/').filter(Boolean);
    return pieces.at(-1) ?? path;
  }

  async listFiles(folder: FolderValue): Promise<FileEntry[]> {
    const path = requirePath(folder);
    let files;
    try {
      ({ files } = await plugin().readdir({ path }));
    } catch (error) {
      const message = describeFailure(error);
      console.error(`${LOG_TAG} readdir failed, message:`, message);
      throw new Error(message);
    }
    return files
      .filter((entry) => entry.type === 'file' && entry.name.endsWith(NOTE_EXTENSION))
      .map((entry) => ({ name: entry.name, lastModified: entry.mtime || Date.now() }));
  }

  async readFile(folder: FolderValue, name: string): Promise<string> {
    const path = filePath(folder, name);
    const { data } = await withLoggedFailure(`${LOG_TAG} Failed to read file: ${path}`, () => plugin().readFile({ path }));
    return data;
  }

  async writeFile(folder: FolderValue, name: string, text: string): Promise<void> {
    const path = filePath(folder, name);
    await withLoggedFailure(`${LOG_TAG} Failed to write file: ${path}`, () => plugin().writeFile({ path, data: text }));
  }

  async deleteFile(folder: FolderValue, name: string): Promise<void> {
    const path = filePath(folder, name);
    await withLoggedFailure(`${LOG_TAG} Failed to delete file: ${path}`, () => plugin().deleteFile({ path }));
  }

  async fileExists(folder: FolderValue, name: string): Promise<boolean> {
    requirePath(folder);
    try {
      return (await this.listFiles(folder)).some((entry) => entry.name === name);
    } catch {
      return false;
    }
  }

  /** Asks the host to bring every file of the folder from its cloud store onto the device. */
  async downloadAllFiles(folder: FolderValue): Promise<DownloadCounts> {
    try {
      const counts = await plugin().downloadAllFiles({ path: requirePath(folder) });
      console.log(
        `${LOG_TAG} Download triggered: ${counts.triggered} files, ${counts.alreadyDownloaded} already local, ${counts.failed} failed`,
      );
      return counts;
    } catch (error) {
      console.error(`${LOG_TAG} Failed to trigger downloads:`, error);
      return { triggered: 0, alreadyDownloaded: 0, failed: 0 };
    }
  }
}
