import { get } from 'svelte/store';
import { getJotlingKey, isSameJotling } from '../../storage/jotling';
import { Notebook } from '../../storage/notebook';
import { searchIndex } from '../state/search';
import { currentFolder, editingJotlingId, editorContent, isDirty, jotlingContents, jotlings } from '../state/stores';
import { knownModTimes } from './known-mod-times';

/** Writes the note being edited when it has unsaved changes (the window is losing focus). */
export async function autoSave(): Promise<void> {
  const folder = get(currentFolder);
  const editing = get(editingJotlingId);
  if (!folder || !editing || !get(isDirty)) return;
  const text = get(editorContent);
  try {
    await new Notebook(folder).writeJotling(editing, text);
  } catch (error) {
    console.error('[Sync] Failed to auto-save:', error);
    return;
  }
  // Taken after the write, so it is never older than the file's new time and the next resync
  // does not mistake this save for a change on disk.
  const savedAt = Date.now();
  const key = getJotlingKey(editing);
  jotlingContents.update((contents) => new Map(contents).set(key, text));
  jotlings.update((list) => list.map((jotling) => (isSameJotling(jotling, editing) ? { ...jotling, ts: savedAt } : jotling)));
  knownModTimes.set(key, savedAt);
  searchIndex.updateDocument({ ...editing, ts: savedAt }, text);
  // Typing during the write, or another note opened meanwhile, is not covered by this save.
  if (isSameJotling(get(editingJotlingId), editing) && get(editorContent) === text) isDirty.set(false);
}
