import { get } from 'svelte/store';
import { currentFolder } from '../state/stores';
import { autoSave } from './auto-save';
import { resync } from './resync';

let resyncRunning = false;

/** A resync when a folder is open and none is still running (a conflict prompt may hold one open). */
export async function resyncUnlessRunning(): Promise<void> {
  if (resyncRunning || !get(currentFolder)) return;
  resyncRunning = true;
  try {
    await resync();
  } finally {
    resyncRunning = false;
  }
}

/**
 * Reconciles with the disk when the window gains focus and writes the edited note when it loses
 * it. Gives the function that removes both triggers.
 */
export function installFocusTriggers(target: Pick<Window, 'addEventListener' | 'removeEventListener'>): () => void {
  const onFocus = () => void resyncUnlessRunning();
  const onBlur = () => void autoSave();
  target.addEventListener('focus', onFocus);
  target.addEventListener('blur', onBlur);
  return () => {
    target.removeEventListener('focus', onFocus);
    target.removeEventListener('blur', onBlur);
  };
}
