import { writable, type Writable } from 'svelte/store';

/** Layout sizes carried between starts in the web view's localStorage, in pixels. */
export const leftPanelWidth = persistedSize('jotlings-leftPanelWidth', 300);
export const editorWidth = persistedSize('jotlings-editorWidth', 500);
export const editorHeight = persistedSize('jotlings-editorHeight', 400);

/**
 * A stored text counts by its leading integer ("612.5" is 612); one that holds no number at all
 * falls back to the default rather than carrying NaN into the layout.
 */
export function parseStoredSize(stored: string | null, fallback: number): number {
  if (!stored) return fallback;
  const parsed = parseInt(stored, 10);
  return Number.isNaN(parsed) ? fallback : parsed;
}

function persistedSize(key: string, fallback: number): Writable<number> {
  const storage = webStorage();
  const size = writable(parseStoredSize(storage?.getItem(key) ?? null, fallback));
  // Subscribing writes the parsed value back at once, then every change (each step of a drag).
  size.subscribe((value) => {
    try {
      storage?.setItem(key, String(value));
    } catch (error) {
      console.warn('[State] Failed to store', key, error);
    }
  });
  return size;
}

function webStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    // Reading localStorage throws where the page may not use storage.
    return null;
  }
}
