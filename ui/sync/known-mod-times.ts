import { getJotlingKey, type Jotling } from '../../storage/jotling';

/**
 * For each note of the open folder, the latest modification time this app has seen or caused;
 * a listed time beyond it means another program changed the file.
 */
export const knownModTimes = new Map<string, number>();

/** Starts over from a freshly loaded note list; a note without a time counts as seen now. */
export function resetKnownModTimes(list: readonly Jotling[]): void {
  knownModTimes.clear();
  const now = Date.now();
  for (const jotling of list) knownModTimes.set(getJotlingKey(jotling), jotling.ts || now);
}
