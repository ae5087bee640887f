import { DEFAULT_CONFIG, type Config, type ConfigKey, type RecentFolder } from './settings';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function asRecentFolder(value: unknown): RecentFolder | null {
  if (!isRecord(value) || typeof value.name !== 'string' || typeof value.path !== 'string') return null;
  return { name: value.name, path: value.path, lastOpened: isFiniteNumber(value.lastOpened) ? value.lastOpened : 0 };
}

/** Each key's value as stored, or undefined when it does not have that key's shape. */
const readers: { [Key in ConfigKey]: (value: unknown) => Config[Key] | undefined } = {
  recentFolders: (value) =>
    Array.isArray(value)
      ? value.map(asRecentFolder).filter((folder): folder is RecentFolder => folder !== null)
      : undefined,
  lastFolderPath: (value) => (value === null || typeof value === 'string' ? value : undefined),
  leftPanelWidth: (value) => (isFiniteNumber(value) ? value : undefined),
  editorSize: (value) =>
    isRecord(value) && isFiniteNumber(value.width) && isFiniteNumber(value.height)
      ? { width: value.width, height: value.height }
      : undefined,
};

export function isConfigKey(key: string): key is ConfigKey {
  return Object.hasOwn(DEFAULT_CONFIG, key);
}

/**
 * A value read back from a settings file. Settings files are edited by hand and by other
 * versions, so a value of the wrong shape (a list that is no list, a width that is text) gives
 * the key's default instead of failing later in whatever reads it.
 */
export function storedValue<Key extends ConfigKey>(key: Key, value: unknown, tag: string): Config[Key] {
  const read = readers[key](value) as Config[Key] | undefined;
  if (read !== undefined) return read;
  console.warn(`${tag} Ignoring stored ${key} of the wrong type:`, value);
  return structuredClone(DEFAULT_CONFIG[key]) as Config[Key];
}
