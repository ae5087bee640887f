import { invoke } from './core';

/** The system's folder panel; the chosen path, or null when the user cancels. */
export function openFolderDialog(title: string): Promise<string | string[] | null> {
  return invoke('dialog', 'open', { options: { directory: true, multiple: false, title } });
}
