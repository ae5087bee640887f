import { loadStore, storeGet, storeSet } from '../bridge/store';
import { CONFIG_KEYS, defaultConfig, type Config, type ConfigKey, type ConfigService } from './settings';
import { storedValue } from './stored-values';

const LOG_TAG = '[DesktopConfig]';
const STORE_FILE = 'config.json';

/** Settings kept as top-level entries of the shell's key-value store file "config.json". */
export class DesktopConfig implements ConfigService {
  private config: Config = defaultConfig();
  private rid: number | undefined;

  async init(): Promise<void> {
    try {
      // The store saves itself shortly after each change and at exit; this service never asks.
      this.rid = await loadStore(STORE_FILE, { autoSave: true, defaults: {} });
      this.config = await this.readStoredConfig(this.rid);
    } catch (error) {
      console.warn(`${LOG_TAG} Failed to load config:`, error);
      this.config = defaultConfig();
    }
  }

  get<Key extends ConfigKey>(key: Key): Config[Key] {
    return structuredClone(this.config[key]);
  }

  /** A failed store write reaches the caller, which reports it as a failure of its own step. */
  async set<Key extends ConfigKey>(key: Key, value: Config[Key]): Promise<void> {
    this.config[key] = structuredClone(value);
    if (this.rid !== undefined) await storeSet(this.rid, key, value);
  }

  getAll(): Config {
    return structuredClone(this.config);
  }

  private async readStoredConfig(rid: number): Promise<Config> {
    const config = defaultConfig();
    const stored = await Promise.all(CONFIG_KEYS.map((key) => storeGet(rid, key)));
    CONFIG_KEYS.forEach(<Key extends ConfigKey>(key: Key, index: number) => {
      const [value] = stored[index];
      if (value !== null && value !== undefined) config[key] = storedValue(key, value, LOG_TAG);
    });
    return config;
  }
}
