/** A directory handle of the File System Access API, as far as the web backend uses it. */
export interface DirectoryHandle {
  readonly kind: 'directory';
  readonly name: string;
  getFileHandle(name: string, options?: { create?: boolean }): Promise<FileHandle>;
  removeEntry(name: string): Promise<void>;
  values(): AsyncIterable<FileHandle | { readonly kind: 'directory'; readonly name: string }>;
}

export interface FileHandle {
  readonly kind: 'file';
  readonly name: string;
  getFile(): Promise<File>;
  createWritable(): Promise<WritableFile>;
}

export interface WritableFile {
  write(data: Uint8Array | string): Promise<void>;
  close(): Promise<void>;
  abort(): Promise<void>;
}

/**
 * What identifies the open folder: a path on the desktop and mobile hosts (the test backend uses
 * a fixed virtual path), a directory handle in a browser.
 */
export type FolderValue = string | DirectoryHandle;

export interface FileEntry {
  name: string;
  /** ms since the epoch; the current time when the host cannot tell. */
  lastModified: number;
}

export interface StorageBackend {
  isSupported(): boolean;
  /** The folder the user chose, or null when they cancelled. */
  selectFolder(): Promise<FolderValue | null>;
  getFolderName(folder: FolderValue): string;
  /** The folder's markdown files in the host's order; subfolders are not visited. */
  listFiles(folder: FolderValue): Promise<FileEntry[]>;
  readFile(folder: FolderValue, name: string): Promise<string>;
  /** Creates the file or replaces its whole content. */
  writeFile(folder: FolderValue, name: string, text: string): Promise<void>;
  deleteFile(folder: FolderValue, name: string): Promise<void>;
  fileExists(folder: FolderValue, name: string): Promise<boolean>;
}

export const NOTE_EXTENSION = '.md';
