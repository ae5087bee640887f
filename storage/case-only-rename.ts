import type { FolderValue, StorageBackend } from './backends/storage-backend';
import { getJotlingFilename, type Jotling } from './jotling';

export function collisionError(jotling: Pick<Jotling, 'date' | 'title'>): Error {
  return new Error(`Jotling "${jotling.title}" already exists on ${jotling.date}`);
}

async function listedNames(backend: StorageBackend, folder: FolderValue): Promise<Set<string>> {
  return new Set((await backend.listFiles(folder)).map((entry) => entry.name));
}

/**
 * Gives the one file of both spellings the new one on a file system that ignores letter case,
 * where writing under the new spelling kept the old name. The text waits in a file that is no
 * note while the old name is removed, so no step leaves it without a copy on disk.
 */
async function respell(backend: StorageBackend, folder: FolderValue, oldName: string, newName: string, text: string) {
  const holding = `${newName}.renaming`;
  await backend.writeFile(folder, holding, text);
  await backend.deleteFile(folder, oldName);
  try {
    await backend.writeFile(folder, newName, text);
  } catch (error) {
    await backend.writeFile(folder, oldName, text).catch(() => undefined);
    throw error;
  }
  await backend.deleteFile(folder, holding);
}

/**
 * A rename that changes only letter case. Whether the two spellings name one file depends on the
 * file system, so the listing decides: a separate file under the new spelling is another note and
 * is never overwritten; after the write, two listed spellings are two files and the old one goes;
 * one listed old spelling is one file that still needs its new name.
 */
export async function renameCaseOnly(
  backend: StorageBackend,
  folder: FolderValue,
  old: Jotling,
  renamed: Jotling,
  text: string,
): Promise<void> {
  const oldName = getJotlingFilename(old);
  const newName = getJotlingFilename(renamed);
  if (oldName === newName) {
    await backend.writeFile(folder, newName, text);
    return;
  }
  if ((await listedNames(backend, folder)).has(newName)) throw collisionError(renamed);
  await backend.writeFile(folder, newName, text);
  const listed = await listedNames(backend, folder);
  if (!listed.has(oldName)) return;
  if (listed.has(newName)) await backend.deleteFile(folder, oldName);
  else await respell(backend, folder, oldName, newName, text);
}
