import type { SearchEngine } from '@jotlings/search-engine';
import { getJotlingKey, type Jotling } from '../storage/jotling';
import { getFileMetaForFolder, getIndexData, putFileMeta, putIndexRecord } from './search-cache';

export interface StoredFileMeta {
  ts: number;
  indexed: boolean;
}

export const SAVE_DELAY_MS = 1000;

/**
 * The in-memory full-text index of the open folder's notes. It keeps no note text, answers queries
 * synchronously, and writes itself whole to the cache a second after its last change.
 */
export class SearchIndex {
  /** The folder whose notes the index holds; empty when none is set. */
  folderId = '';
  private saveTimeout: ReturnType<typeof setTimeout> | null = null;
  /** Bumped by every load and clear, so a load that finishes late cannot import over newer state. */
  private loadGeneration = 0;
  private loadsInFlight = 0;
  private saveAfterLoad = false;

  constructor(private readonly engine: SearchEngine) {}

  setFolderId(folderId: string): void {
    this.folderId = folderId;
  }

  /** Adds the note, replacing its earlier document, and records it in the folder's file records. */
  addDocument(jotling: Jotling, body: string): void {
    const id = getJotlingKey(jotling);
    if (this.engine.has(id)) this.engine.remove(id);
    this.engine.add({ id, date: jotling.date, title: jotling.title, body, ts: jotling.ts || 0 });
    this.scheduleSave();
    if (this.folderId === '') return;
    const meta = { id, date: jotling.date, title: jotling.title, ts: jotling.ts || Date.now(), indexed: true };
    putFileMeta(this.folderId, meta).catch((error: unknown) => console.error(error));
  }

  updateDocument(jotling: Jotling, body: string): void {
    this.addDocument(jotling, body);
  }

  removeDocument(jotling: Pick<Jotling, 'date' | 'title'>): void {
    const id = getJotlingKey(jotling);
    if (!this.engine.has(id)) return;
    this.engine.remove(id);
    this.scheduleSave();
  }

  hasDocument(jotling: Pick<Jotling, 'date' | 'title'>): boolean {
    return this.engine.has(getJotlingKey(jotling));
  }

  get documentCount(): number {
    return this.engine.documentCount;
  }

  /** Matching notes in descending relevance, with `ts` as of each note's last addition. */
  search(query: string): Jotling[] {
    if (query.trim() === '') return [];
    return this.engine.search(query).map(({ date, title, ts }) => ({ date, title, ts }));
  }

  /** Empties the index for another folder; a pending save then finds no folder and does nothing. */
  clear(): void {
    this.engine.clear();
    this.folderId = '';
    this.loadGeneration += 1;
  }

  exportIndex(): string {
    return this.engine.exportIndex();
  }

  /** Replaces the index by a stored one; an unreadable text leaves it empty and gives false. */
  importIndex(text: string): boolean {
    try {
      this.engine.importIndex(text);
      return true;
    } catch (error) {
      console.error('Failed to import search index:', error);
      this.engine.clear();
      return false;
    }
  }

  scheduleSave(): void {
    if (this.saveTimeout !== null) clearTimeout(this.saveTimeout);
    this.saveTimeout = setTimeout(() => {
      this.saveTimeout = null;
      void this.saveToIndexedDB();
    }, SAVE_DELAY_MS);
  }

  async saveToIndexedDB(): Promise<void> {
    if (this.folderId === '') return;
    // Written now, a partial index would land over the stored one that is being read.
    if (this.loadsInFlight > 0) {
      this.saveAfterLoad = true;
      return;
    }
    try {
      await putIndexRecord(this.folderId, this.exportIndex());
    } catch (error) {
      console.error('Failed to save search index:', error);
    }
  }

  /**
   * Sets the folder and imports its stored index. True only when a stored index is now in memory:
   * a missing, unreadable or superseded one gives false, so the caller reads the notes instead.
   */
  async loadFromIndexedDB(folderId: string): Promise<boolean> {
    this.folderId = folderId;
    const generation = ++this.loadGeneration;
    this.loadsInFlight += 1;
    try {
      const stored = await getIndexData(folderId);
      return stored !== null && generation === this.loadGeneration && this.importIndex(stored);
    } catch (error) {
      console.error('Failed to load search index:', error);
      return false;
    } finally {
      this.loadsInFlight -= 1;
      if (this.loadsInFlight === 0 && this.saveAfterLoad) {
        this.saveAfterLoad = false;
        this.scheduleSave();
      }
    }
  }

  /** The folder's file records by note key; empty when they cannot be read, so every note is read. */
  async getStoredFileMeta(folderId: string): Promise<Map<string, StoredFileMeta>> {
    try {
      const records = await getFileMetaForFolder(folderId);
      return new Map([...records].map(([id, { ts, indexed }]) => [id, { ts, indexed }]));
    } catch (error) {
      console.error('Failed to get file meta:', error);
      return new Map();
    }
  }
}
