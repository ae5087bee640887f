import { writable } from 'svelte/store';
import { getJotlingFilename, type Jotling } from '../../storage/jotling';

export type ConflictChoice = 'disk' | 'local';

/** What the conflict dialog shows: a note changed on disk while the editor holds unsaved edits. */
export interface ConflictState {
  show: boolean;
  sid: Jotling | null;
  diskContent: string;
  localContent: string;
  filename: string;
}

function restingState(): ConflictState {
  return { show: false, sid: null, diskContent: '', localContent: '', filename: '' };
}

export const conflictStore = writable<ConflictState>(restingState());

let pendingAnswer: ((choice: ConflictChoice) => void) | null = null;

/** Shows the dialog and waits, as long as it takes, for the user's choice. */
export function promptConflict(jotling: Jotling, diskContent: string, localContent: string): Promise<ConflictChoice> {
  // Only one dialog exists; a prompt it replaces keeps the user's text, the choice that loses nothing.
  pendingAnswer?.('local');
  return new Promise((resolve) => {
    pendingAnswer = resolve;
    conflictStore.set({ show: true, sid: jotling, diskContent, localContent, filename: getJotlingFilename(jotling) });
  });
}

export function resolveConflict(choice: ConflictChoice): void {
  const answer = pendingAnswer;
  pendingAnswer = null;
  conflictStore.set(restingState());
  answer?.(choice);
}
