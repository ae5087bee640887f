import type { Jotling } from '../../storage/jotling';

/**
 * Newest date first, then the most recently saved first; ties keep their input order
 * (Array.prototype.sort is stable), so relevance never decides what comes first within equals.
 */
export function sortForDisplay(list: readonly Jotling[]): Jotling[] {
  return [...list].sort(compareForDisplay);
}

function compareForDisplay(a: Jotling, b: Jotling): number {
  if (a.date !== b.date) return a.date < b.date ? 1 : -1;
  return (b.ts || 0) - (a.ts || 0);
}
