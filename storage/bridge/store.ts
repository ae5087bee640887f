import { invoke } from './core';

export interface StoreLoadOptions {
  autoSave: boolean | number;
  defaults: Record<string, unknown>;
}

/** Opens a key-value store file of the shell; the answer is its resource id. */
export function loadStore(path: string, options: StoreLoadOptions): Promise<number> {
  return invoke('store', 'load', { path, options });
}

/** The stored value (null when absent) and whether the key is present. */
export function storeGet(rid: number, key: string): Promise<[unknown, boolean]> {
  return invoke('store', 'get', { rid, key });
}

export async function storeSet(rid: number, key: string, value: unknown): Promise<void> {
  await invoke('store', 'set', { rid, key, value });
}
