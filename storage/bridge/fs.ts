import { invoke, invokeWithPayload, resultBytes } from './core';

/** One entry of `fs`/`read_dir`; `mtime` is the entry's own modification time when the shell could read it. */
export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
  mtime?: number | null;
}

/** The part of `fs`/`stat`'s record the interface uses. */
export interface FileStat {
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
  size: number;
  mtime: number | null;
}

export function readDir(path: string): Promise<DirEntry[]> {
  return invoke('fs', 'read_dir', { path });
}

export function stat(path: string): Promise<FileStat> {
  return invoke('fs', 'stat', { path });
}

export async function readTextFile(path: string): Promise<Uint8Array> {
  return resultBytes(await invoke('fs', 'read_text_file', { path }));
}

export async function writeTextFile(path: string, bytes: Uint8Array): Promise<void> {
  await invokeWithPayload('fs', 'write_text_file', bytes, {
    path: encodeURIComponent(path),
    options: '{}',
  });
}

export async function remove(path: string): Promise<void> {
  await invoke('fs', 'remove', { path });
}

export function exists(path: string): Promise<boolean> {
  return invoke('fs', 'exists', { path });
}
