import type { FolderValue, StorageBackend } from './backends/storage-backend';
import { getJotlingFilename, parseJotlingFilename, type Jotling } from './jotling';
import { formatLocalDate } from './local-date';
import { collisionError, renameCaseOnly } from './case-only-rename';
import { requireStorage } from './storage';

const LOG_TAG = '[Notebook]';
const NEW_TITLE = 'Untitled';

/** Creations in one folder run one after another, so two quick ones never pick the same title. */
const creationQueues = new Map<FolderValue, Promise<unknown>>();

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function untitled(count: number): string {
  return count === 0 ? NEW_TITLE : `${NEW_TITLE} ${count}`;
}

/**
 * A new name must list again as the same note: an empty title, leading white space, a line break
 * or a malformed date would give a file the folder listing never shows, and a "/" would put the
 * file into another folder. Either way the note would vanish after its old file is removed.
 */
function requireListableName(date: string, title: string): void {
  const listed = parseJotlingFilename(getJotlingFilename({ date, title }), 0);
  if (title.includes('/') || listed?.date !== date || listed.title !== title) {
    throw new Error(`Invalid name for a jotling: "${title}" on ${date}`);
  }
}

function isCaseOnlyChange(old: Jotling, date: string, title: string): boolean {
  return old.date === date && old.title.toLowerCase() === title.toLowerCase();
}

/** The note-level operations on one folder; holds nothing but the folder value. */
export class Notebook {
  constructor(readonly folderHandle: FolderValue) {}

  get name(): string {
    return requireStorage().getFolderName(this.folderHandle);
  }

  private get backend(): StorageBackend {
    return requireStorage();
  }

  /** The folder's notes in listing order; files whose names are not note names are skipped. */
  async loadJotlings(): Promise<Jotling[]> {
    console.log(`${LOG_TAG} loadJotlings called for:`, this.folderHandle);
    try {
      const entries = await this.backend.listFiles(this.folderHandle);
      console.log(`${LOG_TAG} listFiles returned`, entries.length, 'files');
      return entries
        .map((entry) => parseJotlingFilename(entry.name, entry.lastModified))
        .filter((jotling): jotling is Jotling => jotling !== null);
    } catch (error) {
      const message = messageOf(error);
      console.error(`${LOG_TAG} loadJotlings error:`, message, error);
      throw new Error(message);
    }
  }

  readJotling(jotling: Jotling): Promise<string> {
    return this.backend.readFile(this.folderHandle, getJotlingFilename(jotling));
  }

  writeJotling(jotling: Jotling, text: string): Promise<void> {
    return this.backend.writeFile(this.folderHandle, getJotlingFilename(jotling), text);
  }

  deleteJotling(jotling: Jotling): Promise<void> {
    return this.backend.deleteFile(this.folderHandle, getJotlingFilename(jotling));
  }

  jotlingExists(jotling: Pick<Jotling, 'date' | 'title'>): Promise<boolean> {
    return this.backend.fileExists(this.folderHandle, getJotlingFilename(jotling));
  }

  /** A new empty note of the moment's local day, titled "Untitled", else "Untitled 1", 2, ... */
  createJotling(moment: Date = new Date()): Promise<Jotling> {
    const previous = creationQueues.get(this.folderHandle) ?? Promise.resolve();
    const creation = previous.catch(() => undefined).then(() => this.createAfterPrevious(moment));
    creationQueues.set(this.folderHandle, creation);
    const forget = () => {
      if (creationQueues.get(this.folderHandle) === creation) creationQueues.delete(this.folderHandle);
    };
    creation.then(forget, forget);
    return creation;
  }

  /** Moves a note to a new date and title, keeping its text; refuses to replace another note. */
  async renameJotling(old: Jotling, date: string, title: string): Promise<Jotling> {
    requireListableName(date, title);
    const text = await this.readJotling(old);
    const renamed: Jotling = { date, title, ts: Date.now() };
    if (isCaseOnlyChange(old, date, title)) {
      await renameCaseOnly(this.backend, this.folderHandle, old, renamed, text);
      return renamed;
    }
    if (await this.jotlingExists(renamed)) {
      throw collisionError(renamed);
    }
    await this.writeJotling(renamed, text);
    await this.deleteJotling(old);
    return renamed;
  }

  private async createAfterPrevious(moment: Date): Promise<Jotling> {
    const date = formatLocalDate(moment);
    const title = await this.firstFreeTitle(date);
    const created: Jotling = { date, title, ts: Date.now() };
    await this.writeJotling(created, '');
    return created;
  }

  /**
   * The first of "Untitled", "Untitled 1", ... that no file takes. The probes go out in growing
   * batches that are awaited together, so a day with hundreds of new notes costs a few round
   * trips; the answer is the same as testing one title after the other.
   */
  private async firstFreeTitle(date: string): Promise<string> {
    let next = 0;
    for (let batch = 1; ; batch = Math.min(batch * 2, 256)) {
      const titles = Array.from({ length: batch }, (_, index) => untitled(next + index));
      const taken = await Promise.all(titles.map((title) => this.jotlingExists({ date, title })));
      const free = taken.indexOf(false);
      if (free >= 0) return titles[free];
      next += batch;
    }
  }
}
