import { get } from 'svelte/store';
import type { FolderValue } from '../../storage/backends/storage-backend';
import { getJotlingKey, isSameJotling, type Jotling } from '../../storage/jotling';
import { Notebook } from '../../storage/notebook';
import { searchIndex } from '../state/search';
import {
  currentFolder,
  editingJotlingId,
  editorContent,
  folderError,
  folderName,
  isDirty,
  jotlingContents,
  jotlings,
} from '../state/stores';
import { promptConflict } from './conflict';
import { knownModTimes } from './known-mod-times';

export interface ResyncResult {
  added: Jotling[];
  removed: Jotling[];
  changed: Jotling[];
}

/** The shared state as it stood right after the folder was listed. */
interface Snapshot {
  byKey: Map<string, Jotling>;
  editing: Jotling | null;
  dirty: boolean;
}

/** Another folder was opened while the resync waited; its results belong to nobody now. */
class FolderSwitched extends Error {}

/**
 * Reconciles the note list with the folder on disk (the window regained focus): notes added,
 * removed and changed by other programs. A changed note with unsaved edits asks the user first.
 */
export async function resync(): Promise<ResyncResult> {
  const result: ResyncResult = { added: [], removed: [], changed: [] };
  const folder = get(currentFolder);
  if (!folder) return result;
  const notebook = new Notebook(folder);
  const shownBeforeListing = new Set(get(jotlings).map(getJotlingKey));
  try {
    const listed = await notebook.loadJotlings();
    requireSameFolder(folder);
    const snapshot = takeSnapshot();
    detectChanges(listed, snapshot, shownBeforeListing, result);
    recordAdded(result.added);
    forgetRemoved(result.removed);
    const reloads = await reloadChanged(notebook, folder, result.changed, snapshot);
    if (result.added.length + result.removed.length + result.changed.length > 0) {
      publish(result, reloads);
    }
  } catch (error) {
    if (!(error instanceof FolderSwitched)) reportFailure(error);
  }
  return result;
}

function requireSameFolder(folder: FolderValue): void {
  if (get(currentFolder) !== folder) throw new FolderSwitched();
}

function takeSnapshot(): Snapshot {
  return {
    byKey: new Map(get(jotlings).map((jotling) => [getJotlingKey(jotling), jotling])),
    editing: get(editingJotlingId),
    dirty: get(isDirty),
  };
}

/**
 * Notes that came or went in this app while the folder was being listed (created, deleted,
 * renamed) are not mistaken for notes added or removed on disk.
 */
function detectChanges(listed: Jotling[], snapshot: Snapshot, shownBeforeListing: Set<string>, result: ResyncResult): void {
  const listedKeys = new Set(listed.map(getJotlingKey));
  for (const jotling of listed) {
    const key = getJotlingKey(jotling);
    const current = snapshot.byKey.get(key);
    if (!current) {
      if (!shownBeforeListing.has(key)) result.added.push(jotling);
    } else if ((jotling.ts || 0) > (knownModTimes.get(key) ?? (current.ts || 0))) {
      result.changed.push(jotling);
    }
  }
  for (const [key, jotling] of snapshot.byKey) {
    if (!listedKeys.has(key) && shownBeforeListing.has(key)) result.removed.push(jotling);
  }
}

/** Added notes are read and indexed when their cards come into view. */
function recordAdded(added: Jotling[]): void {
  const now = Date.now();
  for (const jotling of added) knownModTimes.set(getJotlingKey(jotling), jotling.ts || now);
}

/** A note deleted on disk closes the editor if it is open there; its unsaved text has no file left. */
function forgetRemoved(removed: Jotling[]): void {
  for (const jotling of removed) {
    knownModTimes.delete(getJotlingKey(jotling));
    searchIndex.removeDocument(jotling);
    if (isSameJotling(get(editingJotlingId), jotling)) {
      editingJotlingId.set(null);
      isDirty.set(false);
    }
  }
}

/** What became of one changed note. */
interface Reload {
  jotling: Jotling;
  /** The disk text taken into the contents; absent when the user kept their unsaved text. */
  diskText?: string;
}

/**
 * Reads the changed notes one after the other. A note that this app saved again while its disk
 * text was being read keeps the app's version and entry.
 */
async function reloadChanged(notebook: Notebook, folder: FolderValue, changed: Jotling[], snapshot: Snapshot): Promise<Reload[]> {
  const reloads: Reload[] = [];
  for (const jotling of changed) {
    const editedWithUnsavedText = snapshot.dirty && isSameJotling(snapshot.editing, jotling);
    const diskText = await notebook.readJotling(jotling);
    requireSameFolder(folder);
    knownModTimes.set(getJotlingKey(jotling), jotling.ts || Date.now());
    if (editedWithUnsavedText || hasUnsavedEdits(jotling)) {
      const useDisk = await askUser(jotling, diskText, folder);
      reloads.push(useDisk ? { jotling, diskText } : { jotling });
    } else if (!savedMeanwhile(jotling, snapshot)) {
      takeDiskText(jotling, diskText);
      reloads.push({ jotling, diskText });
    }
  }
  return reloads;
}

function hasUnsavedEdits(jotling: Jotling): boolean {
  return get(isDirty) && isSameJotling(get(editingJotlingId), jotling);
}

/** The editor's own save gives the note a new time in the list. */
function savedMeanwhile(jotling: Jotling, snapshot: Snapshot): boolean {
  const key = getJotlingKey(jotling);
  const now = get(jotlings).find((entry) => getJotlingKey(entry) === key);
  return now?.ts !== snapshot.byKey.get(key)?.ts;
}

/** Loads a disk text that meets no unsaved edits; the editor shows it if the note is open. */
function takeDiskText(jotling: Jotling, diskText: string): void {
  searchIndex.updateDocument(jotling, diskText);
  if (isSameJotling(get(editingJotlingId), jotling)) editorContent.set(diskText);
}

/** True when the user chose the disk version, which then replaces the editor's text. */
async function askUser(jotling: Jotling, diskText: string, folder: FolderValue): Promise<boolean> {
  const choice = await promptConflict(jotling, diskText, get(editorContent));
  requireSameFolder(folder);
  if (choice !== 'disk') return false;
  if (isSameJotling(get(editingJotlingId), jotling)) {
    editorContent.set(diskText);
    isDirty.set(false);
  }
  searchIndex.updateDocument(jotling, diskText);
  return true;
}

/**
 * Applies the differences to the list and contents as they are now, so what other screens did
 * while the resync waited (a note created, a save, a deletion) is kept rather than overwritten.
 */
function publish(result: ResyncResult, reloads: Reload[]): void {
  const removedKeys = new Set(result.removed.map(getJotlingKey));
  const reloadedByKey = new Map(reloads.map((reload) => [getJotlingKey(reload.jotling), reload.jotling]));
  const list = get(jotlings)
    .filter((jotling) => !removedKeys.has(getJotlingKey(jotling)))
    .map((jotling) => reloadedByKey.get(getJotlingKey(jotling)) ?? jotling);
  const present = new Set(list.map(getJotlingKey));
  list.push(...result.added.filter((jotling) => !present.has(getJotlingKey(jotling))));

  const contents = new Map(get(jotlingContents));
  for (const key of removedKeys) contents.delete(key);
  for (const { jotling, diskText } of reloads) {
    if (diskText !== undefined) contents.set(getJotlingKey(jotling), diskText);
  }

  jotlings.set(list);
  jotlingContents.set(contents);
}

function reportFailure(error: unknown): void {
  console.error('[Sync] Failed to resync:', error);
  if (get(folderName) === '') return;
  const reason = error instanceof Error ? error.message : 'The folder may be unavailable.';
  folderError.set(`Unable to read folder. ${reason}`);
}
