import { defaultConfig, type Config, type ConfigKey, type ConfigService } from './settings';
import { isConfigKey, storedValue } from './stored-values';

export const CONFIG_ENTRY_KEY = 'jotlings-config';

/** Where a host keeps the whole settings record as one JSON text. */
export interface TextEntry {
  read(): Promise<string | null>;
  write(text: string): Promise<void>;
}

/**
 * Settings kept as the JSON text of the whole record: stored keys replace the defaults and keys
 * this version does not know are kept, so an older or newer version's settings survive a save.
 */
export class JsonTextConfig implements ConfigService {
  private config: Config = defaultConfig();

  constructor(
    private readonly entry: TextEntry,
    private readonly tag: string,
  ) {}

  async init(): Promise<void> {
    try {
      const text = await this.entry.read();
      this.config = text ? this.overDefaults(JSON.parse(text)) : defaultConfig();
    } catch (error) {
      console.warn(`${this.tag} Failed to load config:`, error);
      this.config = defaultConfig();
    }
  }

  get<Key extends ConfigKey>(key: Key): Config[Key] {
    return structuredClone(this.config[key]);
  }

  /** Saving failures are logged and otherwise ignored; the value stays in memory for this run. */
  async set<Key extends ConfigKey>(key: Key, value: Config[Key]): Promise<void> {
    this.config[key] = structuredClone(value);
    try {
      await this.entry.write(JSON.stringify(this.config));
    } catch (error) {
      console.error(`${this.tag} Failed to save config:`, error);
    }
  }

  getAll(): Config {
    return structuredClone(this.config);
  }

  private overDefaults(stored: unknown): Config {
    if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) {
      throw new Error('the stored settings are not a JSON object');
    }
    const config: Record<string, unknown> = { ...defaultConfig() };
    for (const [key, value] of Object.entries(stored)) {
      config[key] = isConfigKey(key) ? storedValue(key, value, this.tag) : value;
    }
    return config as unknown as Config;
  }
}
