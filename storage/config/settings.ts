export interface RecentFolder {
  /** The folder's display name; the identity of the entry. */
  name: string;
  /** How to find the folder again: its path, or on the web the key of its stored handle. */
  path: string;
  lastOpened: number;
}

export interface EditorSize {
  width: number;
  height: number;
}

export interface Config {
  recentFolders: RecentFolder[];
  lastFolderPath: string | null;
  leftPanelWidth: number;
  editorSize: EditorSize;
}

export type ConfigKey = keyof Config;

export const DEFAULT_CONFIG: Readonly<Config> = Object.freeze({
  recentFolders: [],
  lastFolderPath: null,
  leftPanelWidth: 280,
  editorSize: { width: 700, height: 500 },
});

export const CONFIG_KEYS = Object.keys(DEFAULT_CONFIG) as ConfigKey[];

/** The settings service of one kind of host. Reads come from memory; writes update memory, then persist. */
export interface ConfigService {
  init(): Promise<void>;
  get<Key extends ConfigKey>(key: Key): Config[Key];
  set<Key extends ConfigKey>(key: Key, value: Config[Key]): Promise<void>;
  getAll(): Config;
}

export function defaultConfig(): Config {
  return structuredClone(DEFAULT_CONFIG) as Config;
}
