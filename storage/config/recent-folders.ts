import { getConfig } from './get-config';
import type { RecentFolder } from './settings';

const MAX_RECENT_FOLDERS = 10;

/** Puts the folder first (replacing any entry of the same name), keeps ten, then remembers it as the last one. */
export async function addRecentFolder(folder: RecentFolder): Promise<void> {
  const config = await getConfig();
  const others = config.get('recentFolders').filter((entry) => entry.name !== folder.name);
  await config.set('recentFolders', [folder, ...others].slice(0, MAX_RECENT_FOLDERS));
  await config.set('lastFolderPath', folder.path);
}

/** The list with later entries of an already listed name dropped; a cleaned list is written back. */
export async function getRecentFolders(): Promise<RecentFolder[]> {
  const config = await getConfig();
  const stored = config.get('recentFolders');
  const seen = new Set<string>();
  const unique = stored.filter((entry) => !seen.has(entry.name) && seen.add(entry.name));
  if (unique.length < stored.length) await config.set('recentFolders', unique);
  return unique;
}

/** Drops every entry of that name; the last folder stays remembered. */
export async function removeRecentFolder(name: string): Promise<void> {
  const config = await getConfig();
  await config.set(
    'recentFolders',
    config.get('recentFolders').filter((entry) => entry.name !== name),
  );
}

export async function getLastFolderPath(): Promise<string | null> {
  return (await getConfig()).get('lastFolderPath');
}
