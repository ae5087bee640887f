import { writable } from 'svelte/store';
import type { FolderValue } from '../../storage/backends/storage-backend';
import type { Jotling } from '../../storage/jotling';

/**
 * The values every screen shares. Each notifies its subscribers synchronously on every set; maps,
 * sets and lists always count as changed, so writers publish new copies (or set the same object
 * again after changing it in place).
 */

/** The open folder; null shows the folder-selection screen. */
export const currentFolder = writable<FolderValue | null>(null);
/** Display name of the open folder, or of the folder whose opening last failed. */
export const folderName = writable('');
/** Why the folder could not be opened or re-read; the content panel shows it while set. */
export const folderError = writable<string | null>(null);
/** Every note of the open folder, in no particular order. */
export const jotlings = writable<Jotling[]>([]);
/** Bodies read so far by note key; an absent key has not been read yet. */
export const jotlingContents = writable<Map<string, string>>(new Map());
/** Keys whose body the content panel is reading right now. */
export const loadingJotlings = writable<Set<string>>(new Set());
export const selectedJotlingId = writable<Jotling | null>(null);
/** The note open in the floating editor; the editor is shown exactly while this is set. */
export const editingJotlingId = writable<Jotling | null>(null);
/** The text in the editor, which may be ahead of the file. */
export const editorContent = writable('');
/** The editor's text or title changed since the note was last saved. */
export const isDirty = writable(false);
/** The search box's text exactly as typed. */
export const searchQuery = writable('');
/** The last search's results; null while the query is blank. */
export const searchResults = writable<Jotling[] | null>(null);
export const showShortcuts = writable(false);
export const mobileViewMode = writable<'content' | 'titles'>('content');
/** Every increase asks the content panel to read again every note whose read failed. */
export const retryAllFailedTrigger = writable(0);
